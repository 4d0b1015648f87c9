// Opening body parts and saving them through the main frame's File commands, with the prompter
// double answering every question and a window-less 3D window: what a failed or cancelled import
// leaves, what a save writes and refuses, the status texts, the recent files and the
// unsaved-changes question.
#include "app/CEditModeCommands.h"
#include "app/CMainFrame.h"
#include "kit/C3dOffscreenWnd.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"

#include "CMapSettings.h"
#include "CScriptedPrompter.h"
#include "CStringStatusSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Four vertices in two triangle groups with a material each.
const char* const kTwoGroups = "v 0 0 0\n"
                               "v 10 0 0\n"
                               "v 0 10 0\n"
                               "v 0 0 10\n"
                               "g front\n"
                               "usemtl skin\n"
                               "f 1 2 3\n"
                               "g side\n"
                               "usemtl cloth\n"
                               "f 1 3 4\n";

// Three vertices, one triangle: the work that failed imports must leave alone.
const char* const kPrevious = "v 1 1 1\nv 2 1 1\nv 1 2 1\nf 1 2 3\n";

// Reads in binary mode so that two files can be compared byte for byte, without any translation of
// line ends. A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines whose first word is the keyword.
int CountStatements(const std::string& text, const std::string& keyword) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The keyword counts only when a blank or tab follows it. Looking for "v" therefore skips
        // "vn 0 0 1", where the next character is 'n', and a keyword that ends the text is not
        // counted because nothing is left to inspect.
        std::size_t after = start + keyword.size();
        if (text.compare(start, keyword.size(), keyword) == 0 && after < text.size() &&
            (text[after] == ' ' || text[after] == '\t')) {
            ++count;
        }
        // The last line may lack a line end. find() then returns npos, and adding one to that
        // would wrap round to 0 and scan the text again without end, so the start is moved to the
        // end of the text instead.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return count;
}

// Leaves ok at its default and sets only the text, which serves file dialogs and name prompts
// alike. What an answer means therefore depends on its place in the queue.
ScriptedAnswer Text(const std::string& text) {
    ScriptedAnswer answer;
    answer.text = text;
    return answer;
}

ScriptedAnswer Cancel() {
    ScriptedAnswer answer;
    answer.ok = false;
    return answer;
}

// The scripted prompter that also runs a check of the frame while the save dialog is open.
class WatchingPrompter : public CScriptedPrompter {
public:
    std::optional<std::string> AskSaveFile(const FileRequest& request) override {
        // The hook runs before the scripted answer is taken, so it sees the frame as it stands in
        // the middle of a save, whether that dialog is then answered or cancelled. The test for an
        // empty hook is needed because calling an empty std::function throws.
        if (m_onSave) {
            m_onSave();
        }
        return CScriptedPrompter::AskSaveFile(request);
    }
    std::function<void()> m_onSave;
};

// Holds one frame built on test doubles, with a folder of its own for each test. A test queues
// answers in the order the questions will come, runs a command through m_frame->m_commands, and
// then inspects the frame, the recorded questions, the status history and the files on disk. The
// derived fixtures below add only parameters or selection helpers to this.
class ImportSaveTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterized tests contain slashes, which would otherwise become nested
        // folders. "Cases/FailedImportTest" followed by a test and case name is thus turned into
        // one folder name with underscores.
        std::replace(name.begin(), name.end(), '/', '_');
        m_folder = fs::path(testing::TempDir()) / "quorvane-app" / name;
        // Files from an earlier run have to go first, because many tests conclude from a file's
        // presence or absence whether a save wrote it.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_frame = std::make_unique<CMainFrame>(m_prompter, m_settings, m_status, m_wnd);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use m_frame
        // without checking it.
        ASSERT_TRUE(m_frame->Create());
    }

    std::string Write(const std::string& name, const std::string& text) {
        fs::path path = m_folder / name;
        // The stream is a temporary that is closed at the end of this statement, so the contents
        // are on disk before the path is handed to a reader. Binary mode keeps the line ends as
        // given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Only builds the path. Tests use it for files that a save is to create and for files that
    // must be missing.
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // Opens a file through the command line's way in, naming the mesh.
    void OpenNamed(const std::string& path, const std::string& meshName) {
        m_prompter.Queue(Text(meshName));
        // A fatal assertion leaves just this helper, not the test that called it, so the test goes
        // on after a failure here. The status text is added because it carries the reason of a
        // refused file.
        ASSERT_TRUE(m_frame->OpenDocumentFile(path)) << m_status.m_text;
    }

    // Runs "&Body Parts..." answering the file dialog with path and the name prompt with
    // meshName.
    void ImportThroughCommand(const std::string& path, const std::string& meshName = "mesh") {
        // The file dialog comes before the name prompt, so the answers are queued in that order.
        // Run() returning true means that the command was handled, not that the import worked: the
        // failing imports below get true as well.
        m_prompter.Queue(Text(path));
        m_prompter.Queue(Text(meshName));
        ASSERT_TRUE(m_frame->m_commands.Run(ID_IMPORT_BODY_PARTS));
    }

    // Reduces the recorded questions to their kinds, in the order they were asked, so that a whole
    // dialogue can be compared with one list. The record covers everything since the fixture was
    // set up, so a test that opened a file first has to drop those entries.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const PromptRecord& record : m_prompter.Questions()) {
            kinds.push_back(record.kind);
        }
        return kinds;
    }

    // Reads an OBJ file the way the program does, for checking what a save wrote.
    static void ReadBack(const std::string& path, CMesh& mesh) {
        // Uses a prompter of its own and goes round the frame, so checking a file neither adds to
        // the questions recorded in m_prompter nor touches the model, the recent files or the
        // status line. One answer is queued, for the mesh name.
        CScriptedPrompter prompter;
        prompter.Queue(Text("check"));
        MeshIoFailure failure;
        ASSERT_TRUE(ImportMesh(mesh, path, prompter, failure)) << failure.reason;
    }

    // A root joint "hip" and its child "knee" made through the Skeleton menu.
    void MakeSkeleton() {
        // Each creation asks for one name. The second joint hangs below the first, which also
        // yields the bone that the marker tests look up as "knee_b".
        m_prompter.Queue(Text("hip"));
        ASSERT_TRUE(m_frame->m_commands.Run(ID_JOINTS_CREATE));
        m_prompter.Queue(Text("knee"));
        ASSERT_TRUE(m_frame->m_commands.Run(ID_JOINTS_CREATE));
        // The marker tests depend on this: they check that the markers vanish during a save and
        // return after it, which would prove nothing if there were none to begin with.
        ASSERT_NE(m_frame->m_skeletonAnim.Skeleton().MarkerRoot(), nullptr);
    }

    fs::path m_folder;
    WatchingPrompter m_prompter;
    CMapSettings m_settings;
    CStringStatusSink m_status;
    C3dOffscreenWnd m_wnd;
    // Declared last so that it is destroyed first, while the prompter, settings, status sink and
    // window it was built with still exist.
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(ImportSaveTest, BodyPartsImportShowsSelectsAndRemembersTheModel) {
    // The space in the file name checks that the path passes through the dialog answer, the source
    // path and the recent files unbroken.
    std::string path = Write("two groups.obj", kTwoGroups);
    ImportThroughCommand(path, "hero");
    CMainFrame& frame = *m_frame;

    EXPECT_EQ(Kinds(), (std::vector<std::string>{"AskOpenFile", "AskName"}));
    // The combined entry comes first and ends in a bar, after which the separate entries for each
    // type are appended. The string must match exactly, so a new readable type has to be added
    // here too.
    EXPECT_EQ(m_prompter.Questions()[0].extra,
              "All supported files|*.3ds;*.bvh;*.fm;*.md2;*.obj;*.kvr;*.scm;*.u;*.ums;*.x|" +
                  BuildModelFilter());
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Please enter a name for this mesh:");
    EXPECT_EQ(m_prompter.Questions()[1].extra, "mesh");

    EXPECT_EQ(frame.m_model.VertexCount(), 4);
    EXPECT_EQ(frame.m_model.TriangleCount(), 2);
    EXPECT_EQ(frame.m_model.TriGroupCount(), 2);
    EXPECT_EQ(frame.m_model.MeshName(), "hero");
    EXPECT_EQ(frame.m_model.SourcePath(), fs::absolute(path).string());

    // The model shape stands in the scene, owned by it, selected, and shows both triangles.
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pModelShape->GetParent(), frame.m_pScene.get());
    EXPECT_TRUE(frame.m_pScene->GetOwned().Contains(frame.m_pModelShape));
    EXPECT_EQ(frame.m_pModelShape->FaceCount(), 2);
    EXPECT_EQ(frame.m_pModelShape->GetName(), "hero");
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
    EXPECT_TRUE(frame.m_redrawNeeded);

    // The shape is selected first, then the command says what it opened.
    const std::vector<std::string>& shown = m_status.m_history;
    // The size is unsigned, so with fewer than two entries size() - 2 would wrap to a huge index.
    // The fatal assertion stops the test before that.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Selected: hero");
    EXPECT_EQ(shown.back(), "Opened: " + frame.m_model.SourcePath());
    EXPECT_EQ(frame.m_recentFiles.Paths().front(), frame.m_model.SourcePath());
    // A freshly imported model counts as unchanged, since it is what its file holds. The
    // unsaved-changes question below relies on this.
    EXPECT_FALSE(frame.IsModified());
    EXPECT_FALSE(frame.m_undoAvailable);
}

// One way for an import to end without a new model. When file is null nothing is written, and the
// path used is that of "missing.obj". contents is then ignored, as it is when the dialog is
// cancelled.
struct FailedImportCase {
    const char* name;
    const char* file;     // written into the test's folder; none: not created
    const char* contents; // of the file
    bool answerFile;      // false cancels the file dialog
    bool answerName;      // false cancels the name prompt
    const char* status;   // the status line after the command; none: left as it was
};

class FailedImportTest : public ImportSaveTest,
                         public testing::WithParamInterface<FailedImportCase> {};

TEST_P(FailedImportTest, LeavesThePreviousWorkExactlyAsItWas) {
    const FailedImportCase& c = GetParam();
    std::string previous = Write("previous.obj", kPrevious);
    OpenNamed(previous, "old");
    CMainFrame& frame = *m_frame;
    frame.m_projectPath = PathOf("project.obj");
    // The scene's id and the shape's pointer are kept besides the counts and names, because a
    // frame that tore everything down and rebuilt an equal model would pass a comparison of
    // contents alone.
    std::uint64_t scene = frame.m_pScene->GetId();
    CBodyShape* shape = frame.m_pModelShape;
    std::string statusBefore = m_status.m_text;
    std::vector<std::string> recentBefore = frame.m_recentFiles.Paths();

    std::string path = c.file != nullptr ? Write(c.file, c.contents) : PathOf("missing.obj");
    m_prompter.Queue(c.answerFile ? Text(path) : Cancel());
    // The name is queued in every case. An import that stops before its name prompt leaves this
    // answer unused, which does no harm because the test runs no further command.
    m_prompter.Queue(c.answerName ? Text("new") : Cancel());
    ASSERT_TRUE(frame.m_commands.Run(ID_IMPORT_BODY_PARTS));

    EXPECT_EQ(frame.m_model.VertexCount(), 3);
    EXPECT_EQ(frame.m_model.TriangleCount(), 1);
    EXPECT_EQ(frame.m_model.MeshName(), "old");
    EXPECT_EQ(frame.m_model.SourcePath(), fs::absolute(previous).string());
    EXPECT_EQ(frame.m_pScene->GetId(), scene);
    EXPECT_EQ(frame.m_pModelShape, shape);
    EXPECT_EQ(frame.m_pSelected, shape);
    EXPECT_EQ(frame.m_projectPath, PathOf("project.obj"));
    EXPECT_EQ(frame.m_recentFiles.Paths(), recentBefore);
    if (c.status == nullptr) {
        EXPECT_EQ(m_status.m_text, statusBefore);
    } else {
        // rfind() with position 0 can only match at the very start, so a result of 0 means that
        // the text begins with the expected words, and anything else gives npos.
        EXPECT_EQ(m_status.m_text.rfind(c.status, 0), 0u) << m_status.m_text;
        // A reason follows the file name.
        EXPECT_GT(m_status.m_text.size(), std::string(c.status).size()) << m_status.m_text;
    }
}

// The two cancelled cases have no status because cancelling is not reported. In the others the
// expected text stops after the colon, leaving the wording of the reason open.
// "index_beyond_the_vertices" names vertex 9 in a file with two vertices. The case names become
// part of the test names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedImportTest,
    testing::Values(
        FailedImportCase{"file_dialog_cancelled", nullptr, "", false, true, nullptr},
        FailedImportCase{"missing_file", nullptr, "", true, true, "Could not read 'missing.obj': "},
        FailedImportCase{"index_beyond_the_vertices", "broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n",
                         true, true, "Could not read 'broken.obj': "},
        FailedImportCase{"no_vertices", "empty.obj", "", true, true,
                         "Could not read 'empty.obj': "},
        FailedImportCase{"type_not_read", "model.dxf", "0\nSECTION\n", true, true,
                         "Could not read 'model.dxf': "},
        FailedImportCase{"md2_cut_short", "model.md2", "IDP2", true, true,
                         "Could not read 'model.md2': "},
        FailedImportCase{"name_prompt_cancelled", "good.obj", kTwoGroups, true, false, nullptr}),
    [](const testing::TestParamInfo<FailedImportCase>& info) { return info.param.name; });

TEST_F(ImportSaveTest, ReasonOfARefusedFileIsTheReadersOwn) {
    std::string path = Write("broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n");
    MeshIoFailure failure;
    m_prompter.Queue(Text("mesh"));
    // Called directly instead of through the command, because only this way is the failure record
    // handed back. Cancelled() separates a refused file from one the user gave up on, and only a
    // refusal has a reason to compare with the status line.
    EXPECT_FALSE(m_frame->ImportBodyParts(path, &failure));
    EXPECT_FALSE(failure.Cancelled());
    EXPECT_EQ(m_status.m_text, "Could not read 'broken.obj': " + failure.reason);
}

// One save command with the project path it starts from. asksFile and becomesProject are
// independent: "&Save" with a known path writes without asking yet still counts as saving the
// project, while the trivial mesh export asks and does not.
struct SaveCase {
    const char* name;
    CommandId command;
    const char* projectPath; // before the command, in the test's folder; "" for none
    bool asksFile;
    const char* message;
    bool becomesProject; // m_projectPath is then the written path
};

class SaveCommandTest : public ImportSaveTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCommandTest, WritesReportsAndRemembersThePathAsTheCommandSays) {
    const SaveCase& c = GetParam();
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    CMainFrame& frame = *m_frame;
    // The import left the work unchanged, so it is marked here. Otherwise the flag would be clear
    // afterwards whether or not the command cleared it.
    frame.MarkModified();
    std::string before = *c.projectPath != '\0' ? PathOf(c.projectPath) : std::string();
    frame.m_projectPath = before;
    // The file the command has to write: the one typed into the dialog, or the project path
    // already known when no dialog is expected.
    std::string target = c.asksFile ? PathOf("written.obj") : before;
    if (c.asksFile) {
        m_prompter.Queue(Text(target));
    }
    // Opening the source file has already asked for a name, so the count is taken here and the
    // earlier questions are cut from the list after the command.
    std::size_t questions = m_prompter.Questions().size();

    ASSERT_TRUE(frame.m_commands.Run(c.command));

    std::vector<std::string> asked = Kinds();
    asked.erase(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(questions));
    EXPECT_EQ(asked,
              c.asksFile ? std::vector<std::string>{"AskSaveFile"} : std::vector<std::string>{});
    std::string written = fs::absolute(target).string();
    EXPECT_EQ(m_status.m_text, std::string(c.message) + written);
    EXPECT_EQ(frame.m_recentFiles.Paths().front(), written);
    EXPECT_EQ(frame.m_projectPath, c.becomesProject ? written : before);
    // The modified flag falls only when the written file becomes the project. An export leaves the
    // project on disk behind the work in memory, so the user must still be asked before that work
    // is thrown away.
    EXPECT_EQ(frame.IsModified(), !c.becomesProject);

    CMesh saved;
    ReadBack(target, saved);
    EXPECT_EQ(saved.VertexCount(), 4);
    EXPECT_EQ(saved.TriangleCount(), 2);
    // Groups are looked up by name, so the check does not depend on their order in the file. The
    // fatal assertion on side guards the next line, which uses it as an index.
    int side = saved.FindTriGroup("side");
    EXPECT_NE(saved.FindTriGroup("front"), MESH_NONE);
    ASSERT_NE(side, MESH_NONE);
    EXPECT_EQ(saved.MaterialName(saved.TriGroupMaterial(side)), "cloth");
    // A finished save leaves no file with ".part" added to the target's name beside it.
    EXPECT_FALSE(fs::exists(target + ".part"));
}

// In "save_as_always_asks" the work belongs to project.obj but goes to written.obj, which then
// becomes the project path. "trivial_mesh_keeps_the_project" also writes written.obj, yet the path
// stays project.obj and the work stays modified.
INSTANTIATE_TEST_SUITE_P(
    Commands, SaveCommandTest,
    testing::Values(
        SaveCase{"save_without_project_asks", ID_FILE_SAVE, "", true, "Saved: ", true},
        SaveCase{"save_to_the_project_path", ID_FILE_SAVE, "project.obj", false, "Saved: ", true},
        SaveCase{"save_as_always_asks", ID_FILE_SAVE_AS, "project.obj", true, "Saved As: ", true},
        SaveCase{"trivial_mesh_keeps_the_project", ID_EXPORT_TRIVIAL_MESH, "project.obj", true,
                 "Exported: ", false}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST_F(ImportSaveTest, SavingToATypeWithoutWriterWritesNothingAndSaysWhy) {
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    CMainFrame& frame = *m_frame;
    frame.m_projectPath = PathOf("project.obj");
    // The names cover types that can be imported but not saved, such as .md2, an upper-case
    // extension, an unknown one and a name with none at all. Each is tried twice, once where no
    // file exists and once over an existing one, which makes fourteen refused saves.
    for (const char* name :
         {"model.fm", "MODEL.DXF", "model.md2", "model.x", "model.bvh", "model.txt", "model"}) {
        SCOPED_TRACE(name);
        // A file already there under the refused name is not touched either.
        std::string kept = Write(std::string("kept-") + name, "old contents");
        for (const std::string& path : {PathOf(name), kept}) {
            m_prompter.Queue(Text(path));
            ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE_AS));
            std::string expected = "Could not save '" + fs::path(path).filename().string() + "': ";
            EXPECT_EQ(m_status.m_text.rfind(expected, 0), 0u) << m_status.m_text;
            EXPECT_GT(m_status.m_text.size(), expected.size());
            EXPECT_FALSE(fs::exists(path + ".part"));
        }
        EXPECT_FALSE(fs::exists(PathOf(name)));
        EXPECT_EQ(ReadText(kept), "old contents");
        EXPECT_EQ(frame.m_projectPath, PathOf("project.obj"));
    }
    // Only source.obj is listed, from the opening above. A refused save must not put its path
    // among the recent files.
    EXPECT_EQ(frame.m_recentFiles.Paths().size(), 1u);
}

TEST_F(ImportSaveTest, SavingWithoutBodyPartsDoesNothing) {
    // A skeleton alone is not enough to save: the model is still empty. It is made here so that
    // there are markers a save could disturb.
    MakeSkeleton();
    const CBodyShape* markers = m_frame->m_skeletonAnim.Skeleton().MarkerRoot();
    const C3dShape* selected = m_frame->m_pSelected;
    const std::size_t asked = m_prompter.Questions().size();
    for (CommandId command : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_EXPORT_TRIVIAL_MESH}) {
        // Cleared for each command, so an empty history means that this command wrote nothing to
        // the status line at all, not merely that the text ended up the same.
        m_status.m_history.clear();
        ASSERT_TRUE(m_frame->m_commands.Run(command));
        EXPECT_EQ(m_prompter.Questions().size(), asked);
        EXPECT_TRUE(m_status.m_history.empty());
        // Not even the skeleton's markers are taken down and rebuilt.
        EXPECT_EQ(m_frame->m_skeletonAnim.Skeleton().MarkerRoot(), markers);
        EXPECT_EQ(m_frame->m_pSelected, selected);
    }
}

// One save made while something is selected. The selection is given as a word rather than a
// pointer because the marker shapes do not exist until the test has built the skeleton, and are
// replaced during the save.
struct MarkersCase {
    const char* name;
    CommandId command;
    // "joint", "bone", "face" (a picked face in the Faces mode), "none", or "opened" (the model
    // as the import selected it, with "Opened: ..." on the status line)
    const char* selection;
    bool answer;         // false cancels the save dialog
    const char* message; // the status after a save; none: the status from before stays
};

class SaveWithMarkersTest : public ImportSaveTest, public testing::WithParamInterface<MarkersCase> {
protected:
    // Puts the frame into the state the word describes. "opened" matches no branch here, so the
    // selection that the test set up just before is kept.
    C3dShape* Select(const std::string& kind) {
        CMainFrame& frame = *m_frame;
        CSkeleton& skeleton = frame.m_skeletonAnim.Skeleton();
        if (kind == "joint") {
            frame.SetSelection(skeleton.Joint(skeleton.FindJoint("knee")).m_pMarker);
        } else if (kind == "bone") {
            frame.SetSelection(skeleton.Bone(skeleton.FindBone("knee_b")).m_pMarker);
        } else if (kind == "face") {
            SetEditMode(frame, EDIT_MODE_FACES);
            // Marks both triangles of the model, which the test later counts as two set bits. Face
            // 1 is "f 1 3 4", and in the file's coordinates the point {0, 9, 0} lies on its edge
            // from (0, 0, 0) to (0, 10, 0), one unit from the latter vertex.
            frame.m_selectedFaces.SetBits(0, 2);
            frame.m_pickedFace = 1;
            frame.m_hitPoint = {0, 9, 0};
            frame.SetSelection(frame.m_pModelShape);
        } else if (kind == "none") {
            frame.SetSelection(nullptr);
        }
        return frame.m_pSelected;
    }

    // The shape that stands for the same selection after the markers were rebuilt.
    C3dShape* Equivalent(const std::string& kind) {
        // Looks the joint or bone up by name again, because a save takes the markers down and
        // builds new ones, so a pointer kept from before it cannot be compared. The model's own
        // shape stays, and "none" gives null.
        CMainFrame& frame = *m_frame;
        CSkeleton& skeleton = frame.m_skeletonAnim.Skeleton();
        if (kind == "joint") {
            return skeleton.Joint(skeleton.FindJoint("knee")).m_pMarker;
        }
        if (kind == "bone") {
            return skeleton.Bone(skeleton.FindBone("knee_b")).m_pMarker;
        }
        return kind == "face" || kind == "opened" ? frame.m_pModelShape : nullptr;
    }
};

TEST_P(SaveWithMarkersTest, WritesWithTheMarkersOutOfTheSceneAndKeepsTheSelection) {
    const MarkersCase& c = GetParam();
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    CMainFrame& frame = *m_frame;
    MakeSkeleton();
    // Creating joints has changed the selection and the status line, so both are put back to what
    // they are just after an import. The text is written second because selecting a shape writes
    // its own "Selected: ..." line.
    if (std::string(c.selection) == "opened") {
        frame.SetSelection(frame.m_pModelShape);
        frame.ShowStatus("Opened: source.obj");
    }
    Select(c.selection);
    // Taken after the selection is made, since this is the text that must stand again when the
    // dialog is cancelled.
    const std::string before = m_status.m_text;
    const int pickedFace = frame.m_pickedFace;
    const int nearVertex = frame.m_nearVertex;
    // Starts as true so that the check below also fails when the save dialog never opens and the
    // hook does not run.
    bool markersShown = true;
    m_prompter.m_onSave = [&] {
        markersShown = frame.m_skeletonAnim.Skeleton().MarkerRoot() != nullptr;
    };
    const std::string target = PathOf("written.obj");
    m_prompter.Queue(c.answer ? Text(target) : Cancel());

    ASSERT_TRUE(frame.m_commands.Run(c.command));
    EXPECT_FALSE(markersShown);
    EXPECT_EQ(fs::exists(target), c.answer);
    // The markers are back, and so is what the user had selected.
    CSkeleton& skeleton = frame.m_skeletonAnim.Skeleton();
    ASSERT_NE(skeleton.MarkerRoot(), nullptr);
    EXPECT_NE(skeleton.Joint(skeleton.FindJoint("knee")).m_pMarker, nullptr);
    EXPECT_EQ(frame.m_pSelected, Equivalent(c.selection));
    EXPECT_EQ(frame.m_pickedFace, pickedFace);
    EXPECT_EQ(frame.m_nearVertex, nearVertex);
    // Only the face case marked faces, so the others must still have none. Building the markers
    // again must not clear the marks or create new ones.
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), std::string(c.selection) == "face" ? 2 : 0);
    if (std::string(c.selection) == "face") {
        ASSERT_NE(frame.m_pSelectionMarkers, nullptr);
        EXPECT_EQ(frame.m_pSelectionMarkers->GetParent(), frame.m_pModelShape);
    }
    // Taking the selection away and restoring it passes through the code that reports selections.
    // The final text must nevertheless be the save's own message or, after a cancel, exactly what
    // stood there before, with no "Selected: ..." left over.
    EXPECT_EQ(m_status.m_text,
              c.message != nullptr ? c.message + fs::absolute(target).string() : before);
}

// The project path is empty in all of these cases, so ID_FILE_SAVE opens the dialog just as "Save
// As" does. The hook that looks at the markers depends on that.
INSTANTIATE_TEST_SUITE_P(
    Selections, SaveWithMarkersTest,
    testing::Values(
        MarkersCase{"save_as_with_a_joint", ID_FILE_SAVE_AS, "joint", true, "Saved As: "},
        MarkersCase{"save_with_a_bone", ID_FILE_SAVE, "bone", true, "Saved: "},
        MarkersCase{"trivial_mesh_with_a_face", ID_EXPORT_TRIVIAL_MESH, "face", true, "Exported: "},
        MarkersCase{"save_as_with_nothing", ID_FILE_SAVE_AS, "none", true, "Saved As: "},
        MarkersCase{"cancelled_with_a_joint", ID_FILE_SAVE_AS, "joint", false, nullptr},
        MarkersCase{"cancelled_with_a_face", ID_FILE_SAVE, "face", false, nullptr},
        MarkersCase{"cancelled_after_opening", ID_FILE_SAVE_AS, "opened", false, nullptr}),
    [](const testing::TestParamInfo<MarkersCase>& info) { return info.param.name; });

TEST_F(ImportSaveTest, CancelledSaveDialogChangesNothing) {
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    std::string status = m_status.m_text;
    m_prompter.Queue(Cancel());
    ASSERT_TRUE(m_frame->m_commands.Run(ID_FILE_SAVE_AS));
    EXPECT_EQ(m_status.m_text, status);
    // The path typed into a save dialog is taken over only once the file is written, so after a
    // cancel the work still belongs to no project.
    EXPECT_TRUE(m_frame->m_projectPath.empty());
}

struct PlacementCase {
    const char* name;
    bool ignorePosition;
};

class SavePlacementTest : public ImportSaveTest,
                          public testing::WithParamInterface<PlacementCase> {};

TEST_P(SavePlacementTest, WritesTheModelAsPlacedOnScreenUnlessPositionIsIgnored) {
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    CMainFrame& frame = *m_frame;
    CBodyShape& shape = *frame.m_pModelShape;
    // Moved and turned a quarter about y, as a controller would leave it.
    shape.SetPosition({5, -2, 3});
    ASSERT_TRUE(shape.SetOrientation({1, 0, 0}, {0, 1, 0}));
    frame.m_ignorePosition = GetParam().ignorePosition;
    // A copy, not a reference, so that it can show afterwards whether the save changed the working
    // vertices.
    std::vector<C3dVector> stored(frame.m_model.Vertices().begin(), frame.m_model.Vertices().end());

    std::optional<std::string> written = frame.SaveModel(PathOf("placed.obj"));
    ASSERT_TRUE(written) << m_status.m_text;

    CMesh saved;
    ReadBack(*written, saved);
    ASSERT_EQ(saved.VertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The expected place comes from the shape's own transform, which the save must apply to
        // what it writes and not to the model in memory. The written numbers pass through text,
        // hence the small tolerance, while the model in memory is compared exactly.
        C3dVector expected = GetParam().ignorePosition
                                 ? stored[static_cast<std::size_t>(i)]
                                 : shape.LocalToWorld(stored[static_cast<std::size_t>(i)]);
        C3dVector got = saved.Vertices()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(got.x, expected.x, 1e-4) << i;
        EXPECT_NEAR(got.y, expected.y, 1e-4) << i;
        EXPECT_NEAR(got.z, expected.z, 1e-4) << i;
        // The working model itself stays as it was.
        EXPECT_EQ(frame.m_model.Vertices()[static_cast<std::size_t>(i)],
                  stored[static_cast<std::size_t>(i)]);
    }
    // Normals are written, one per vertex.
    EXPECT_EQ(CountStatements(ReadText(*written), "vn"), 4);
}

INSTANTIATE_TEST_SUITE_P(Switch, SavePlacementTest,
                         testing::Values(PlacementCase{"placed", false},
                                         PlacementCase{"ignore_position", true}),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return info.param.name;
                         });

TEST_F(ImportSaveTest, SavedNormalsAreSmoothedAcrossCoincidentVertices) {
    // Two triangles folded along an edge whose ends are stored twice: smoothing makes the
    // normals at the shared positions equal, which a plain per-vertex sum would not.
    OpenNamed(Write("fold.obj", "v 0 0 0\nv 0 10 0\nv 10 0 0\n"
                                "v 0 0 0\nv 0 10 0\nv 0 0 10\n"
                                "f 1 2 3\nf 4 6 5\n"),
              "fold");
    // By the cross product in corner order, "f 1 2 3" faces -z and "f 4 6 5" faces -x. Unsmoothed,
    // the first normal would have no x part and the second no z part. Averaged, both have x and z
    // parts of about 0.7 in size, well above the 0.1 tested below.
    std::optional<std::string> written = m_frame->SaveModel(PathOf("fold-out.obj"));
    ASSERT_TRUE(written) << m_status.m_text;
    CMesh saved;
    ReadBack(*written, saved);
    ASSERT_EQ(saved.NormalCount(), 6);
    int a0, b0, c0, a1, b1, c1;
    // The first corners are vertex 1 and vertex 4, two separate vertices both stored at (0, 0, 0),
    // so a0 and a1 lead to the normals that smoothing has to make equal.
    ASSERT_TRUE(saved.GetNormalTriangle(0, a0, b0, c0));
    ASSERT_TRUE(saved.GetNormalTriangle(1, a1, b1, c1));
    C3dVector first = saved.Normals()[static_cast<std::size_t>(a0)];
    C3dVector second = saved.Normals()[static_cast<std::size_t>(a1)];
    EXPECT_NEAR(first.x, second.x, 1e-4);
    EXPECT_NEAR(first.y, second.y, 1e-4);
    EXPECT_NEAR(first.z, second.z, 1e-4);
    EXPECT_GT(std::abs(first.x), 0.1f);
    EXPECT_GT(std::abs(first.z), 0.1f);
}

// How the user meets the question asked before changed work is thrown away.
enum class DiscardAnswer {
    Unchanged,     // nothing changed: no question
    Cancel,        // "Cancel"
    Discard,       // "Discard"
    Save,          // "Save", then a file name in the save dialog
    SaveCancelled, // "Save", then Cancel in the save dialog
    SaveFails,     // "Save" to a project path whose folder does not exist
};

// Combines a command that replaces the work with one answer to the question. discards tells
// whether the command may go on: it does when nothing was changed, on "Discard" and after a
// completed save.
struct DiscardCase {
    const char* name;
    CommandId command;
    DiscardAnswer answer;
    bool discards; // the previous model is gone afterwards
};

class DiscardQuestionTest : public ImportSaveTest,
                            public testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardQuestionTest, AsksBeforeThrowingAwayChangedWork) {
    const DiscardCase& c = GetParam();
    std::string previous = Write("previous.obj", kPrevious);
    std::string next = Write("next.obj", kTwoGroups);
    const std::string kept = PathOf("kept.obj");
    OpenNamed(previous, "old");
    CMainFrame& frame = *m_frame;
    frame.m_recentFiles.Add(next); // entry 1 is the next file
    std::size_t questions = m_prompter.Questions().size();
    // Answers are queued in the order the questions come: the choice, the save dialog if there is
    // one, the file to import, and last the mesh name. A command that is stopped leaves the later
    // ones unused.
    switch (c.answer) {
    case DiscardAnswer::Unchanged:
        break;
    case DiscardAnswer::Cancel:
        m_prompter.QueueChoice(SaveChoice::Cancel);
        break;
    case DiscardAnswer::Discard:
        m_prompter.QueueChoice(SaveChoice::Discard);
        break;
    case DiscardAnswer::Save:
        m_prompter.QueueChoice(SaveChoice::Save);
        // The project path is empty here, so saving has to ask for a file, and this answers it.
        m_prompter.Queue(Text(kept));
        break;
    case DiscardAnswer::SaveCancelled:
        m_prompter.QueueChoice(SaveChoice::Save);
        m_prompter.Queue(Cancel());
        break;
    case DiscardAnswer::SaveFails:
        // With a project path set, the save asks nothing and fails on the missing folder. The
        // command must then stop as if the user had cancelled, because the work has not been
        // stored anywhere.
        frame.m_projectPath = PathOf("missing/folder/kept.obj");
        m_prompter.QueueChoice(SaveChoice::Save);
        break;
    }
    if (c.answer != DiscardAnswer::Unchanged) {
        // Has to follow the opening of the previous file, since an import leaves the work marked
        // as unchanged.
        frame.MarkModified();
    }
    if (c.command == ID_IMPORT_BODY_PARTS) {
        m_prompter.Queue(Text(next));
    }
    m_prompter.Queue(Text("new"));

    ASSERT_TRUE(frame.m_commands.Run(c.command));

    // The questions asked by the command alone, without the name prompt from opening the previous
    // file.
    std::vector<PromptRecord> asked(m_prompter.Questions().begin() +
                                        static_cast<std::ptrdiff_t>(questions),
                                    m_prompter.Questions().end());
    // Being asked at all is not enough: the question has to come before any other, so that the
    // user does not pick a file only to be stopped afterwards.
    bool askedFirst = !asked.empty() && asked.front().kind == "AskSaveChanges" &&
                      asked.front().caption == CMainFrame::UNSAVED_WORK_QUESTION;
    EXPECT_EQ(askedFirst, c.answer != DiscardAnswer::Unchanged);
    // After ID_FILE_NEW the name is no longer "old" either, so one comparison serves all the
    // commands.
    EXPECT_EQ(frame.m_model.MeshName() != "old", c.discards);
    if (!c.discards) {
        EXPECT_EQ(frame.m_model.VertexCount(), 3);
        EXPECT_TRUE(frame.IsModified());
        // Nothing is asked after the refusal, the save dialog aside.
        std::size_t expected = c.answer == DiscardAnswer::SaveCancelled ? 2u : 1u;
        EXPECT_EQ(asked.size(), expected);
    }
    if (c.answer == DiscardAnswer::SaveFails) {
        EXPECT_EQ(m_status.m_text.rfind("Could not save 'kept.obj': ", 0), 0u) << m_status.m_text;
    }
    // Only an answered save writes the old model, whole, before the work is replaced.
    EXPECT_EQ(fs::exists(kept), c.answer == DiscardAnswer::Save);
    if (c.answer == DiscardAnswer::Save) {
        CMesh saved;
        ReadBack(kept, saved);
        // Three vertices belong to the previous model and four to the next, so the count shows
        // that the save took place before the replacement.
        EXPECT_EQ(saved.VertexCount(), 3);
    }
}

// The same answers are tried with a new file, an import and a recent entry, because each of these
// throws away the current model. ID_FILE_MRU_FILE1 opens next.obj, as the entry added last stands
// first.
INSTANTIATE_TEST_SUITE_P(
    Commands, DiscardQuestionTest,
    testing::Values(
        DiscardCase{"new_unchanged", ID_FILE_NEW, DiscardAnswer::Unchanged, true},
        DiscardCase{"new_cancelled", ID_FILE_NEW, DiscardAnswer::Cancel, false},
        DiscardCase{"new_discarded", ID_FILE_NEW, DiscardAnswer::Discard, true},
        DiscardCase{"new_saved", ID_FILE_NEW, DiscardAnswer::Save, true},
        DiscardCase{"new_save_cancelled", ID_FILE_NEW, DiscardAnswer::SaveCancelled, false},
        DiscardCase{"new_save_failed", ID_FILE_NEW, DiscardAnswer::SaveFails, false},
        DiscardCase{"body_parts_unchanged", ID_IMPORT_BODY_PARTS, DiscardAnswer::Unchanged, true},
        DiscardCase{"body_parts_cancelled", ID_IMPORT_BODY_PARTS, DiscardAnswer::Cancel, false},
        DiscardCase{"body_parts_discarded", ID_IMPORT_BODY_PARTS, DiscardAnswer::Discard, true},
        DiscardCase{"body_parts_saved", ID_IMPORT_BODY_PARTS, DiscardAnswer::Save, true},
        DiscardCase{"body_parts_save_failed", ID_IMPORT_BODY_PARTS, DiscardAnswer::SaveFails,
                    false},
        DiscardCase{"recent_cancelled", ID_FILE_MRU_FILE1, DiscardAnswer::Cancel, false},
        DiscardCase{"recent_discarded", ID_FILE_MRU_FILE1, DiscardAnswer::Discard, true},
        DiscardCase{"recent_saved", ID_FILE_MRU_FILE1, DiscardAnswer::Save, true},
        DiscardCase{"recent_save_cancelled", ID_FILE_MRU_FILE1, DiscardAnswer::SaveCancelled,
                    false}),
    [](const testing::TestParamInfo<DiscardCase>& info) { return info.param.name; });

TEST_F(ImportSaveTest, SavingAsTheProjectAndUndoingDecideWhetherWorkIsUnsaved) {
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    CMainFrame& frame = *m_frame;
    EXPECT_FALSE(frame.IsModified());
    frame.MarkModified();
    // Taken by hand so that there is something to undo without a real edit.
    ASSERT_TRUE(frame.SnapshotForUndo());
    m_prompter.Queue(Text(PathOf("saved.obj")));
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE_AS));
    EXPECT_FALSE(frame.IsModified());
    // Undo brings back a model that differs from the one saved.
    ASSERT_TRUE(frame.m_commands.Run(ID_EDIT_UNDO));
    EXPECT_TRUE(frame.IsModified());
}

TEST_F(ImportSaveTest, ProjectSavedAndLoadedComesBackWholeAndSaveWritesBackToIt) {
    OpenNamed(Write("source.obj", kTwoGroups), "hero");
    MakeSkeleton();
    CMainFrame& frame = *m_frame;
    // The joints moved away from where they were created, as dragging them leaves them.
    CSkeleton& placed = frame.m_skeletonAnim.Skeleton();
    const int hip = placed.FindJoint("hip");
    const int knee = placed.FindJoint("knee");
    // The root is moved before its child, so the position recorded for the knee is the one it has
    // after both moves. Positions and bone length are then read from the skeleton and not repeated
    // as numbers.
    placed.MoveJoint(hip, {1.5f, 4.25f, -2.0f});
    placed.MoveJoint(knee, {0.0f, -12.5f, 3.0f});
    const C3dVector hipAt = placed.Joint(hip).m_position;
    const C3dVector kneeAt = placed.Joint(knee).m_position;
    const double thigh = placed.Bone(placed.Joint(knee).m_incomingBone).m_length;
    const std::string project = PathOf("hero.kvr");
    m_prompter.Queue(Text(project));
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE_AS));
    // Joint positions are kept: nothing is reported lost.
    EXPECT_EQ(m_status.m_text, "Saved As: " + project);

    // Runs without an unsaved-changes question because the save has just cleared the flag.
    // Emptying the frame also ensures that what is found after loading came from the file.
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_NEW));
    EXPECT_EQ(frame.m_model.VertexCount(), 0);
    // Only the path is queued. Unlike an OBJ import, loading a project needs no name prompt, since
    // the mesh name comes back from the file.
    m_prompter.Queue(Text(project));
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_LOAD));
    EXPECT_EQ(m_status.m_text, "Loaded: " + project);
    EXPECT_EQ(frame.m_model.MeshName(), "hero");
    EXPECT_EQ(frame.m_model.VertexCount(), 4);
    EXPECT_EQ(frame.m_model.TriangleCount(), 2);
    EXPECT_EQ(frame.m_model.TriGroupName(0), "front");
    EXPECT_EQ(frame.m_model.TriGroupName(1), "side");
    // The mesh is back where it was and the joints are where the user put them, within the
    // file's 1/256 per level from the root.
    EXPECT_FALSE(frame.m_model.IsJointRelative());
    EXPECT_NEAR(frame.m_model.Vertices()[1].x, 10.0f, 1.0f / 128.0f);
    EXPECT_NEAR(frame.m_model.Vertices()[3].z, 10.0f, 1.0f / 128.0f);
    const CSkeleton& skeleton = frame.m_skeletonAnim.Skeleton();
    const int hipRead = skeleton.FindJoint("hip");
    const int kneeRead = skeleton.FindJoint("knee");
    // FindJoint() gives -1 for an unknown name. The fatal assertions stop the test before that
    // value is used as an index.
    ASSERT_NE(hipRead, -1);
    ASSERT_NE(kneeRead, -1);
    auto expectNear = [](const C3dVector& read, const C3dVector& placedAt, float within) {
        EXPECT_NEAR(read.x, placedAt.x, within);
        EXPECT_NEAR(read.y, placedAt.y, within);
        EXPECT_NEAR(read.z, placedAt.z, within);
    };
    // The allowance grows with depth: the root may be off by one step of 1/256, about 0.004, and
    // its child by two, about 0.008. The bone between them depends on the error at both ends, so
    // its length gets four steps.
    expectNear(skeleton.Joint(hipRead).m_position, hipAt, 1.0f / 256.0f);
    expectNear(skeleton.Joint(kneeRead).m_position, kneeAt, 2.0f / 256.0f);
    EXPECT_NEAR(skeleton.Bone(skeleton.Joint(kneeRead).m_incomingBone).m_length, thigh,
                4.0 / 256.0);
    EXPECT_NE(skeleton.MarkerRoot(), nullptr);
    EXPECT_EQ(frame.m_recentFiles.Paths().front(), project);
    EXPECT_FALSE(frame.IsModified());

    // "&Save" now writes back to the project without asking, and a loaded project saves back
    // to the bytes it was read from; only the header's source path (bytes 12 to 267) now names
    // the project instead of the OBJ file it was first made from.
    const std::size_t asked = m_prompter.Questions().size();
    const std::string loaded = ReadText(project);
    // The bytes are read before the file is removed. With the old file gone, what is read
    // afterwards can only come from the new save.
    fs::remove(project);
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE));
    EXPECT_EQ(m_prompter.Questions().size(), asked);
    const std::string again = ReadText(project);
    ASSERT_EQ(again.size(), loaded.size());
    // The path field starts at byte 12 and is 256 bytes long, so the data after it starts at 268.
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents.
    EXPECT_TRUE(again.substr(268) == loaded.substr(268));
    // c_str() ends the text at the first zero byte, which drops whatever follows the path in its
    // fixed-size field.
    EXPECT_EQ(again.substr(12, 256).c_str(), project);
}

// A gently curved sheet of 5 x 5 vertices in one group: every collapse is allowed.
std::string SheetObj() {
    std::string text;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The column is x and the row is y, while the height repeats 0, 1 and 2. Column 2 in
            // row 1 gives "v 2 1 2".
            text += "v " + std::to_string(column) + " " + std::to_string(row) + " " +
                    std::to_string((column * row) % 3) + "\n";
        }
    }
    text += "g sheet\nusemtl skin\n";
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // OBJ indices start at 1, hence the added one. Row 1, column 2 gives a = 8 and the
            // triangles "8 9 14" and "8 14 13". The last cell has a = 19 and reaches vertex 25,
            // the last one. The loops stop at 4 because a cell needs a neighbour on each side,
            // which makes 32 triangles.
            const int a = row * 5 + column + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                    std::to_string(a + 6) + "\nf " + std::to_string(a) + " " +
                    std::to_string(a + 6) + " " + std::to_string(a + 5) + "\n";
        }
    }
    return text;
}

TEST_F(ImportSaveTest, VariableLodSavesKeepTheirRecordsSoTheNextSaveWritesTheSameFile) {
    OpenNamed(Write("sheet.obj", SheetObj()), "sheet");
    CMainFrame& frame = *m_frame;
    ASSERT_TRUE(frame.m_commands.IsChecked(ID_MODEL_VARIABLE_LOD));
    const std::string project = PathOf("sheet.kvr");
    m_prompter.Queue(Text(project));
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE_AS));
    // The save computed these records and left them in the working model. The next save uses them
    // as they are, which is why it can write exactly the same bytes.
    const int records = frame.m_model.LodRecords().RecordCount();
    EXPECT_GT(records, 0);
    const std::string first = ReadText(project);
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE));
    EXPECT_EQ(ReadText(project), first);

    // Erasing them makes the next save compute them again.
    m_prompter.Queue(ScriptedAnswer{});
    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_ERASE_LOD));
    EXPECT_EQ(frame.m_model.LodRecords().RecordCount(), 0);
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE));
    EXPECT_GT(frame.m_model.LodRecords().RecordCount(), 0);
    CMesh saved;
    MeshIoFailure failure;
    // No answer is queued, since reading a project asks for no mesh name. The same prompter can
    // therefore serve both readings below.
    CScriptedPrompter prompter;
    ASSERT_TRUE(ImportMesh(saved, project, prompter, failure)) << failure.reason;
    EXPECT_EQ(saved.LodRecords().RecordCount(), frame.m_model.LodRecords().RecordCount());

    // With "Variable LO&D" off the file carries none.
    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_VARIABLE_LOD));
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_SAVE));
    // Reads into the mesh that still holds the records of the previous reading, so a count of zero
    // also shows that an import replaces them.
    ASSERT_TRUE(ImportMesh(saved, project, prompter, failure)) << failure.reason;
    EXPECT_EQ(saved.LodRecords().RecordCount(), 0);
}

TEST_F(ImportSaveTest, AProjectThatCannotBeReadLeavesTheWorkAsItWas) {
    OpenNamed(Write("previous.obj", kPrevious), "previous");
    CMainFrame& frame = *m_frame;
    const std::string broken = Write("broken.kvr", "SCM\0 not really a project");
    m_prompter.Queue(Text(broken));
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_LOAD));
    EXPECT_EQ(m_status.m_text.rfind("Could not read 'broken.kvr': ", 0), 0u) << m_status.m_text;
    EXPECT_EQ(frame.m_model.MeshName(), "previous");
    EXPECT_EQ(frame.m_model.VertexCount(), 3);
    // A project opened by name (a recent entry, the command line) is loaded whole as well.
    EXPECT_FALSE(frame.OpenDocumentFile(broken));
    EXPECT_EQ(frame.m_model.MeshName(), "previous");
}

TEST_F(ImportSaveTest, RecentFileEntriesOpenTheirFileAndForgetOnesThatCannotBeRead) {
    std::string first = Write("first.obj", kPrevious);
    std::string second = Write("second.obj", kTwoGroups);
    CMainFrame& frame = *m_frame;
    frame.m_recentFiles.Add(PathOf("gone.obj"));
    frame.m_recentFiles.Add(first);
    frame.m_recentFiles.Add(second);
    // Entries: second, first, gone.

    m_prompter.Queue(Text("picked"));
    // The second entry, first.obj. Opening it moves it to the front and pushes second.obj down one
    // place, while gone.obj keeps the last place.
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(frame.m_model.VertexCount(), 3);
    EXPECT_EQ(m_status.m_text, "Opened: " + fs::absolute(first).string());
    EXPECT_EQ(frame.m_recentFiles.Paths(),
              (std::vector<std::string>{fs::absolute(first).string(), fs::absolute(second).string(),
                                        PathOf("gone.obj")}));

    // The third entry, gone.obj, cannot be read and is dropped from the list, leaving first.obj
    // and second.obj.
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_MRU_FILE1 + 2));
    EXPECT_EQ(m_status.m_text.rfind("Could not read 'gone.obj': ", 0), 0u) << m_status.m_text;
    EXPECT_EQ(frame.m_model.VertexCount(), 3);
    EXPECT_EQ(frame.m_recentFiles.Paths().size(), 2u);

    // A cancelled name prompt keeps the entry: the file itself is fine.
    m_prompter.Queue(Cancel());
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(frame.m_recentFiles.Paths().size(), 2u);
    // An entry past the list does nothing.
    std::size_t asked = m_prompter.Questions().size();
    // Two entries are left, so this id points beyond them. The command still counts as handled but
    // asks nothing.
    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_MRU_FILE1 + 3));
    EXPECT_EQ(m_prompter.Questions().size(), asked);
}

// Every sample OBJ file either opens and shows, or is refused with its reason; none crashes.
TEST_F(ImportSaveTest, EverySampleObjFileOpensOrIsRefusedWithAReason) {
    fs::path folder = fs::path(QUORVANE_TESTDATA) / "obj";
    // The samples may be absent, in which case the test is reported as skipped rather than failed.
    if (!SampleFolder("obj")) {
        GTEST_SKIP() << "no sample files at " << folder;
    }
    int opened = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".obj") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        // Every file gets a prompter, a status sink and a frame of its own, so an answer left
        // unused by one file cannot answer a question of the next, and no earlier model or message
        // can pass for its result.
        CScriptedPrompter prompter;
        CStringStatusSink status;
        CMainFrame frame(prompter, m_settings, status, m_wnd);
        ASSERT_TRUE(frame.Create());
        // "Load All" for files of several objects, then the mesh name.
        prompter.Queue(Text("sample"));
        prompter.Queue(Text("sample"));
        std::optional<std::string> result = frame.OpenDocumentFile(entry.path().string());
        if (result) {
            ++opened;
            EXPECT_EQ(status.m_text, "Opened: " + *result);
            ASSERT_NE(frame.m_pModelShape, nullptr);
            EXPECT_GT(frame.m_pModelShape->FaceCount(), 0);
        } else {
            std::string expected = "Could not read '" + entry.path().filename().string() + "': ";
            EXPECT_EQ(status.m_text.rfind(expected, 0), 0u) << status.m_text;
            EXPECT_GT(status.m_text.size(), expected.size());
        }
    }
    // Being refused with a reason is accepted for any single file, so without this limit a reader
    // that refused all of them would pass.
    EXPECT_GT(opened, 10);
}

} // namespace
