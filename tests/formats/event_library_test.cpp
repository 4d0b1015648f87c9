// The event library: names added, renamed and deleted by hand, and lists loaded from text and
// model files by their extension, a refused or cancelled load leaving the list as it was.

#include "formats/CEventLibrary.h"

#include "formats/CScmFile.h"
#include "formats/ScmLayout.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "PackageFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

const std::string HERO = std::string(QUORVANE_TEST_FIXTURES) + "/hero.kvr";

std::string UInt32Bytes(std::uint32_t value) {
    std::string bytes;
    // The least significant byte goes first, so 3 becomes the bytes 03 00 00 00; this is the form
    // the count of events has in the file.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += char((value >> shift) & 0xFF);
    }
    return bytes;
}

// Where the events section of a model file starts and where the section after it starts.
std::pair<std::int64_t, std::int64_t> EventSection(const std::string& path) {
    CScmFile file;
    // EXPECT is used because ASSERT returns without a value and compiles only in functions that
    // return void. The braces below evaluate from left to right, so section 4 is sought before
    // section 5.
    EXPECT_TRUE(file.OpenBinaryRead(path));
    return {file.SeekSection(4), file.SeekSection(5)};
}

// hero.kvr with its events section replaced by the given names.
std::string HeroWithEvents(const Names& names) {
    const std::string bytes = ReadWholeFile(HERO);
    auto [start, end] = EventSection(HERO);
    EXPECT_GT(start, 0);
    EXPECT_GT(end, start);
    // The new section is a four-byte count followed by one field of SCM_EVENT_WIDTH bytes per
    // name. An empty list leaves only the count, four zero bytes.
    std::string section = UInt32Bytes(std::uint32_t(names.size()));
    for (const std::string& name : names) {
        // Each name is padded with zero bytes. It must fit into SCM_EVENT_WIDTH: a longer one
        // would make the field grow and push the following names out of place.
        std::string field(SCM_EVENT_WIDTH, '\0');
        field.replace(0, name.size(), name);
        section += field;
    }
    return bytes.substr(0, std::size_t(start)) + section + bytes.substr(std::size_t(end));
}

std::size_t Boxes(const CScriptedPrompter& prompter, const std::string& text) {
    std::size_t count = 0;
    for (const PromptRecord& record : prompter.Questions()) {
        count += record.kind == "MessageOk" && record.caption == text;
    }
    return count;
}

class EventLibraryTest : public CTempFolderTest {
protected:
    // The library loaded from a text file of the given lines, the prompter's record cleared.
    void LoadLines(const std::string& text) {
        EventLoadFailure failure;
        ASSERT_TRUE(m_library.LoadEventLibrary(Write("start.txt", text), failure))
            << failure.reason;
        // Queue answers only after calling LoadLines: this assignment drops queued answers along
        // with the boxes raised by repeated lines. The library goes on asking through the same
        // object, whose content alone has changed. A failed ASSERT above ends just this helper,
        // not the test.
        m_prompter = CScriptedPrompter();
    }

    // Declared before the library, which takes it in its initialiser and asks through this same
    // object; members are built in declaration order.
    CScriptedPrompter m_prompter;
    CEventLibrary m_library{m_prompter};
};

TEST_F(EventLibraryTest, TextFilesStartWithNoneAndSkipRepeatsWithABox) {
    struct Case {
        const char* file;
        const char* text;
        Names names;
        std::size_t refused;
    };
    // The list begins with None, so a None line counts as a repeat and raises one box, as does the
    // second walk. Names differ by case, so step and Step both stay, while the extension is
    // matched in either case. Lines may end in CR LF, and the last one may have no line end.
    const Case cases[] = {
        {"walk.txt", "walk\nrun\nwalk\n", {"None", "walk", "run"}, 1},
        {"LOUD.TXT", "walk\r\nrun\r\n", {"None", "walk", "run"}, 0},
        {"none.Txt", "None\nstep", {"None", "step"}, 1},
        {"case.txt", "step\nStep\n", {"None", "step", "Step"}, 0},
        {"empty.txt", "", {"None"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CScriptedPrompter prompter;
        CEventLibrary library(prompter);
        EventLoadFailure failure;
        const std::string path = Write(c.file, c.text);
        EXPECT_EQ(library.LoadEventLibrary(path, failure), path) << failure.reason;
        EXPECT_EQ(library.Names(), c.names);
        EXPECT_EQ(Boxes(prompter, CEventLibrary::INVALID_NAME), c.refused);
        EXPECT_EQ(prompter.Questions().size(), c.refused);
    }
}

TEST_F(EventLibraryTest, ModelFilesGiveExactlyTheirEventNames) {
    struct Case {
        const char* file;
        std::string bytes;
        Names names;
    };
    // Model files are taken literally, unlike text files: no None is put in front, a repeated step
    // stays, and a count of zero gives an empty library. The None from hero.kvr is stored in the
    // file itself.
    const Case cases[] = {
        {"hero.kvr", ReadWholeFile(HERO), {"None"}},
        {"sounds.SCM", HeroWithEvents({"step", "hit", "step"}), {"step", "hit", "step"}},
        {"quiet.kvr", HeroWithEvents({}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadLines("old\n");
        EventLoadFailure failure;
        const std::string path = Write(c.file, c.bytes);
        EXPECT_EQ(m_library.LoadEventLibrary(path, failure), path) << failure.reason;
        EXPECT_EQ(m_library.Names(), c.names);
        EXPECT_TRUE(m_prompter.Questions().empty());
    }
}

TEST_F(EventLibraryTest, ARefusedOrCancelledLoadKeepsTheLibrary) {
    struct Case {
        const char* file; // empty: the open dialog is cancelled
        std::string bytes;
        std::string reason;
    };
    const std::string notModel = "the file is not an SCM model";
    // The extension decides the reader and the content is judged afterwards, so the lines in
    // notes.kvr are refused as a model although they would load from a .txt file. A name without
    // an extension counts as an unreadable kind.
    const Case cases[] = {
        {"", "", ""},
        {"notes.kvr", "walk\nrun\n", notModel},
        {"short.scm", "SC", notModel},
        {"walk.bvh", "HIERARCHY\n", "the program does not read events from this kind of file"},
        {"walk", "walk\n", "the program does not read events from this kind of file"},
        {"rune.ums", "", "the file is not an Unreal or Rune package"},
        {"engine.U", "SC", "the file is not an Unreal or Rune package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadLines("walk\nrun\n");
        std::string path;
        // Only named cases write a file. The empty path opens the dialog, and with no answer
        // queued that is a cancel, reported with an empty reason and path.
        if (*c.file != '\0') {
            path = Write(c.file, c.bytes);
        }
        EventLoadFailure failure;
        EXPECT_FALSE(m_library.LoadEventLibrary(path, failure));
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(failure.path, path);
        EXPECT_EQ(m_library.Names(), (Names{"None", "walk", "run"}));
    }

    EventLoadFailure failure;
    // Kept out of the table because the loop writes each file it names, and this one must not
    // exist.
    EXPECT_FALSE(m_library.LoadEventLibrary(In("absent.txt"), failure));
    EXPECT_EQ(failure.reason, "the file could not be opened");
    EXPECT_EQ(m_library.Names(), (Names{"None", "walk", "run"}));
}

// Past a good header the file is a model file that failed: what it gave is kept, and the
// failure is still reported.
TEST_F(EventLibraryTest, AModelFileThatFailsAfterItsHeaderLeavesWhatItGave) {
    const std::string bytes = ReadWholeFile(HERO);
    auto [start, end] = EventSection(HERO);
    struct Case {
        std::int64_t length;
        std::string reason;
    };
    // The first cut falls inside the four-byte count, the second after the count and 10 bytes into
    // the first name. At 16 bytes the file still passes as a model but ends before the events
    // section.
    const Case cases[] = {
        {start + 2, "the file ends before its events"},
        {start + 4 + 10, "the file ends inside its events"},
        {16, "the file ends before its events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        LoadLines("walk\n");
        EventLoadFailure failure;
        EXPECT_FALSE(m_library.LoadEventLibrary(
            Write("cut.kvr", bytes.substr(0, std::size_t(c.length))), failure));
        EXPECT_EQ(failure.reason, c.reason);
        // The earlier walk is gone and no None is added: the list now holds just the names that
        // were read in full, here none, since the half-read name is not kept.
        EXPECT_EQ(m_library.Names(), Names{});
    }
}

// A package's events are those of the SkelModel the user names, after "None", each once; a
// cancelled choice or a package without a SkelModel keeps the library.
TEST_F(EventLibraryTest, PackagesGiveTheEventsOfTheChosenModel) {
    using namespace package_fixtures;
    const std::string both =
        Write("both.ums", Text(BuildSkelPackage({{"hero", Hero()}, {"villain", Villain()}})));
    LoadLines("walk\n");
    EventLoadFailure failure;
    m_prompter.QueueCancel();
    EXPECT_FALSE(m_library.LoadEventLibrary(both, failure));
    EXPECT_TRUE(failure.Cancelled());
    EXPECT_EQ(m_library.Names(), (Names{"None", "walk"}));
    EXPECT_EQ(m_prompter.Questions().back().caption, "Type or select name of model to load");

    PackagePlan noModel;
    noModel.objects = {{"wall", "Texture", {1}}};
    EXPECT_FALSE(
        m_library.LoadEventLibrary(Write("walls.u", Text(BuildPackage(noModel))), failure));
    EXPECT_EQ(failure.reason, "the package holds no SkelModel");
    EXPECT_EQ(m_library.Names(), (Names{"None", "walk"}));

    m_prompter.QueueIndex(0);
    ASSERT_TRUE(m_library.LoadEventLibrary(both, failure)) << failure.reason;
    EXPECT_EQ(m_library.Names(), (Names{"None", "step", "stomp", "jump"}));
}

TEST_F(EventLibraryTest, TheOpenDialogOffersTheReadableFilesFirst) {
    EventLoadFailure failure;
    EXPECT_FALSE(m_library.LoadEventLibrary("", failure));
    EXPECT_TRUE(failure.Cancelled());
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "AskOpenFile");
    EXPECT_EQ(m_prompter.Questions()[0].extra,
              "All supported files|*.kvr;*.scm;*.txt;*.u;*.ums|Quorvane (*.kvr)|*.kvr|"
              "Rune Models (*.scm)|*.scm|Text Files (*.txt)|*.txt|Unreal Packages (*.u)|*.u|"
              "Rune Packages (*.ums)|*.ums|All Files (*.*)|*.*||");

    const std::string path = Write("picked.txt", "step\n");
    m_prompter.QueueText(path);
    EXPECT_EQ(m_library.LoadEventLibrary("", failure), path);
    EXPECT_EQ(m_library.Names(), (Names{"None", "step"}));
}

TEST_F(EventLibraryTest, AddAsksForANameAndRefusesOneAlreadyListed) {
    LoadLines("walk\n");
    EXPECT_FALSE(m_library.AddEvent("None"));
    EXPECT_FALSE(m_library.AddEvent("walk"));
    EXPECT_EQ(Boxes(m_prompter, CEventLibrary::INVALID_NAME), 2u);

    m_prompter.QueueText("hit");
    EXPECT_TRUE(m_library.AddEvent(std::nullopt));
    const PromptRecord& asked = m_prompter.Questions().back();
    EXPECT_EQ(asked.kind, "AskName");
    EXPECT_EQ(asked.caption, "Enter name for new event:");
    EXPECT_EQ(asked.extra, "None");

    m_prompter.QueueCancel();
    EXPECT_FALSE(m_library.AddEvent(std::nullopt));
    // Only an exact match counts as listed, so Walk is accepted beside walk and goes to the end.
    EXPECT_TRUE(m_library.AddEvent("Walk"));
    EXPECT_EQ(m_library.Names(), (Names{"None", "walk", "hit", "Walk"}));
}

TEST_F(EventLibraryTest, RenameReplacesInPlaceUnlessTheNameIsTaken) {
    LoadLines("walk\nrun\n");
    // Renaming an event to its own name is refused like any other name in the list. The name to be
    // renamed must match by case too, so Walk is not found.
    EXPECT_FALSE(m_library.RenameEvent("walk", "walk"));
    EXPECT_FALSE(m_library.RenameEvent("walk", "run"));
    EXPECT_EQ(Boxes(m_prompter, CEventLibrary::NAME_TAKEN), 2u);
    EXPECT_FALSE(m_library.RenameEvent("Walk", "stroll"));
    EXPECT_EQ(Boxes(m_prompter, CEventLibrary::NO_SUCH_EVENT), 1u);

    m_prompter = CScriptedPrompter();
    // Index 1 is walk in the list None, walk, run; the second answer is its new name. The entry
    // keeps its place, so stroll comes out between None and run.
    m_prompter.QueueIndex(1);
    m_prompter.QueueText("stroll");
    EXPECT_TRUE(m_library.RenameEvent(std::nullopt, std::nullopt));
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Select an event to rename:");
    EXPECT_EQ(m_prompter.Questions()[0].list, (Names{"None", "walk", "run"}));
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Enter new name for 'walk':");
    EXPECT_EQ(m_prompter.Questions()[1].extra, "walk");
    EXPECT_EQ(m_library.Names(), (Names{"None", "stroll", "run"}));

    // A cancelled choice or entry renames nothing and says nothing.
    m_prompter = CScriptedPrompter();
    m_prompter.QueueCancel();
    EXPECT_FALSE(m_library.RenameEvent(std::nullopt, std::nullopt));
    m_prompter.QueueIndex(2);
    m_prompter.QueueCancel();
    EXPECT_FALSE(m_library.RenameEvent(std::nullopt, std::nullopt));
    // The first call stops at the choice and asks once, the second goes on to the name and asks
    // twice: 1 + 2 = 3, which leaves no room for a message box.
    EXPECT_EQ(m_prompter.Questions().size(), 3u);
    EXPECT_EQ(m_library.Names(), (Names{"None", "stroll", "run"}));
}

TEST_F(EventLibraryTest, DeleteRemovesTheChosenOrNamedEvent) {
    // An empty library still shows the list, empty, and deletes nothing.
    EXPECT_FALSE(m_library.DeleteEvent(std::nullopt));
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "ChooseName");
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Select an event to delete:");
    EXPECT_TRUE(m_prompter.Questions()[0].list.empty());

    LoadLines("walk\nrun\n");
    m_prompter.QueueIndex(1);
    EXPECT_TRUE(m_library.DeleteEvent(std::nullopt));
    EXPECT_FALSE(m_library.DeleteEvent("walk"));
    EXPECT_EQ(Boxes(m_prompter, CEventLibrary::NO_SUCH_EVENT), 1u);
    // None can be deleted like any other entry. Index 1 had already removed walk, so run is all
    // that remains.
    EXPECT_TRUE(m_library.DeleteEvent("None"));
    EXPECT_EQ(m_library.Names(), (Names{"run"}));
}

TEST_F(EventLibraryTest, ChooseGivesOnlyAListedName) {
    LoadLines("walk\n");
    ScriptedAnswer typed; // OK on text that matched no entry
    typed.text = "jump";
    m_prompter.Queue(typed);
    // Typed text that matches no entry gives the same empty result as a cancel, so a caller cannot
    // tell the two apart and no unlisted name gets through.
    EXPECT_EQ(m_library.ChooseEvent("Pick:"), std::nullopt);
    m_prompter.QueueIndex(1);
    EXPECT_EQ(m_library.ChooseEvent("Pick:"), "walk");
    m_prompter.QueueCancel();
    EXPECT_EQ(m_library.ChooseEvent("Pick:"), std::nullopt);
}

} // namespace
