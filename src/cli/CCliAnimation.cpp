/*
 * Runs the skeleton and animation commands: each checks its options, opens a CCliSession, imports
 * the first file and prints a report, with an optional write after it. The skeleton import fills
 * the session's own animation, while the animation command fills a separate CAnimation and lets a
 * CSequencePrompter answer the import's questions. That animation then goes to PoseAndSave, which
 * imports the model into the session, poses a copy and exports the copy. Reports are printed
 * before the optional write, so out can hold a full report although the exit code says failure.
 */
#include "cli/CCliAnimation.h"

#include "cli/CCliApp.h"
#include "cli/CCliOptions.h"
#include "cli/CCliSession.h"
#include "formats/CAnimationDispatch.h"
#include "formats/SkeletonExport.h"
#include "platform/PathNames.h"
#include "skeleton/CAnimation.h"

#include <charconv>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Answers an animation import's questions: the frame chooser by --sequence (the sequence of that
// name, else of that number; every frame of the file without it) and "Load All" only with --all,
// since the whole file read as one frame is seldom the animation wanted.
class CSequencePrompter : public CCliPrompter {
public:
    CSequencePrompter(const CliAnswers& answers, std::ostream& err)
        : CCliPrompter(answers, err), m_sequence(answers.choice), m_loadAll(answers.loadAll) {}

    // Without --sequence the answer is OK with its data as constructed. A sequence that is not
    // found is answered as Cancel, with m_missed set so that RunAnimationCommand can tell this
    // from other failed imports.
    FrameTreeAnswer ChooseFrame(const FrameTreeRequest& request) override {
        FrameTreeAnswer answer;
        answer.code = PROMPT_OK;
        if (m_sequence.empty()) {
            return answer;
        }
        int group = FindSequence(request.names);
        if (group < 0) {
            m_missed = true;
            answer.code = PROMPT_CANCEL;
            return answer;
        }
        // The data of a group item in CFrameTree's numbering: entry 0 becomes -2 and entry 3
        // becomes -5, which CFrameTree::GroupIndex turns back into 0 and 3.
        answer.data = -(group + 2);
        answer.text = request.names[static_cast<std::size_t>(group)];
        return answer;
    }
    bool AskImportOption() override { return m_loadAll; }

    // True once --sequence named no sequence of the file.
    bool Missed() const { return m_missed; }
    const std::string& Sequence() const { return m_sequence; }

private:
    // Names are tried before numbers, so a sequence called "2" wins over the entry at index 2.
    // With the names "walk_" and "run_", both "run" and "1" give 1, while "2" gives -1.
    int FindSequence(const std::vector<std::string>& names) const {
        const int count = static_cast<int>(names.size());
        for (int i = 0; i < count; ++i) {
            // Frame names "<sequence>_001" on make sequence names that end in "_".
            const std::string& name = names[static_cast<std::size_t>(i)];
            if (name == m_sequence || name == m_sequence + "_") {
                return i;
            }
        }
        int number = -1;
        const char* end = m_sequence.data() + m_sequence.size();
        auto [stop, failure] = std::from_chars(m_sequence.data(), end, number);
        // The whole text must be digits: "3x" stops before its end, and a number too large for int
        // reports a failure. Either way the text counts as a name that was not found.
        bool whole = failure == std::errc() && stop == end;
        return whole && number >= 0 && number < count ? number : -1;
    }

    std::string m_sequence;
    bool m_loadAll;
    bool m_missed = false;
};

// Returns the exit code as well as writing the message, so a caller can leave with "return
// Refuse(...)".
int Refuse(std::ostream& err, const std::string& what, const std::string& path,
           const MeshIoFailure& failure) {
    err << "quorvane-cli: could not " << what << " '" << FileName(path)
        << "': " << (failure.Cancelled() ? "the import was cancelled" : failure.reason) << "\n";
    return CCliApp::EXIT_REFUSED;
}

// Prints the reason alone, without the usage text that CCliApp::Run adds to its own errors.
int UsageError(std::ostream& err, const std::string& text) {
    err << "quorvane-cli: " << text << "\n";
    return CCliApp::EXIT_USAGE;
}

// The working model posed at frame, written to the output file.
int PoseAndSave(CCliSession& session, CAnimation& animation, const CliOptions& options,
                std::ostream& out, std::ostream& err) {
    const int frame = options.answers.frame;
    // Frames count from 0, so an animation of 10 frames accepts up to 9. The test comes before the
    // model is imported, but after the caller has printed the animation's report.
    if (frame >= animation.FrameCount()) {
        return UsageError(err, "the animation has no frame " + std::to_string(frame) + " (it has " +
                                   std::to_string(animation.FrameCount()) + ")");
    }
    CMainFrame& mainFrame = session.Frame();
    MeshIoFailure failure;
    if (!mainFrame.ImportBodyParts(options.poseModel, &failure)) {
        return Refuse(err, "read", options.poseModel, failure);
    }
    // A model stored in absolute positions is bound to the animation's skeleton at rest; one
    // stored relative to its joints needs no rest positions.
    auto rest = std::unique_ptr<CSkeleton>(new (std::nothrow) CSkeleton);
    // The pose is written into a copy because ApplyPose reads the session's model as its source in
    // the same call. The nothrow allocations give null on failure, which the next test turns into
    // a message instead of an exception.
    auto posed = std::unique_ptr<CMesh>(new (std::nothrow) CMesh);
    if (!rest || !posed || !posed->CopyFrom(mainFrame.m_model)) {
        err << "quorvane-cli: there is not enough memory to pose the model\n";
        return CCliApp::EXIT_REFUSED;
    }
    rest->CopySkeleton(animation.Skeleton());
    const CSkeleton* restSkeleton = mainFrame.m_model.IsJointRelative() ? nullptr : rest.get();
    // The order matters: normals are computed from the posed vertices, and not at all when posing
    // failed.
    if (!animation.ApplyPose(posed.get(), {}, &mainFrame.m_model, frame, false, restSkeleton) ||
        !posed->ComputeNormals(true)) {
        err << "quorvane-cli: could not pose '" << FileName(options.poseModel) << "' at frame "
            << frame << "\n";
        return CCliApp::EXIT_REFUSED;
    }
    // The success message below prints the path ExportMesh returns, not the one the user typed.
    std::optional<std::string> written =
        ExportMesh(*posed, options.out, mainFrame.m_prompter, failure);
    if (!written) {
        err << "quorvane-cli: could not write '" << FileName(options.out)
            << "': " << (failure.Cancelled() ? "the model has no vertices" : failure.reason)
            << "\n";
        return CCliApp::EXIT_REFUSED;
    }
    out << "posed: frame " << frame << "\n";
    out << "wrote " << *written << "\n";
    return CCliApp::EXIT_OK;
}

} // namespace

void PrintSkeletonReport(const CSkeleton& skeleton, std::ostream& out) {
    JointList used;
    const int count = skeleton.UsedJoints(&used);
    out << "joints: " << count << "\n";
    // k only walks the list; used[k] is the joint's own index. Joints 0, 2 and 5 are printed under
    // those numbers, so the parent values on the lines can be matched to them.
    for (int k = 0; k < count; ++k) {
        const CJoint& joint = skeleton.Joint(used[k]);
        out << "  " << used[k] << " name=" << joint.m_name
            << " parent=" << skeleton.ParentOf(used[k]) << " position=" << joint.m_position.x << " "
            << joint.m_position.y << " " << joint.m_position.z;
        // Tested before Bone() is called, since a joint without an incoming bone has no bone to
        // look up.
        if (!skeleton.IsBone(joint.m_incomingBone)) {
            out << " bone=(none)\n";
            continue;
        }
        const CBone& bone = skeleton.Bone(joint.m_incomingBone);
        out << " bone=" << bone.m_name << " length=" << bone.m_length
            << " rigid=" << (bone.m_rigid ? "yes" : "no") << "\n";
    }
}

void PrintAnimationReport(const CAnimation& animation, std::ostream& out) {
    out << "name: " << animation.Name() << "\n";
    out << "kind: " << animation.Kind() << "\n";
    out << "frames: " << animation.FrameCount() << "\n";
    out << "rate: " << animation.FrameRate() << "\n";
    if (animation.Kind() == ANIMATION_KIND_VERTEX) {
        out << "vertices per frame: " << animation.VerticesPerFrame() << "\n";
        return;
    }
    out << "joints per frame: " << animation.JointsPerFrame() << "\n";
    // An animation without a skeleton ends its report here, with no "joints: 0" line.
    if (!animation.Skeleton().IsEmpty()) {
        PrintSkeletonReport(animation.Skeleton(), out);
    }
}

int RunSkeletonCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.poseModel.empty() || !options.out.empty()) {
        return UsageError(err, "skeleton takes no --pose or --out");
    }
    CCliSession session(options.answers, err);
    if (!session.IsReady()) {
        return CCliApp::EXIT_REFUSED;
    }
    CMainFrame& frame = session.Frame();
    // The index needs no test here because CCliApp::Run has already compared the number of files
    // with the command's row in COMMANDS.
    const std::string& path = options.files[0];
    MeshIoFailure failure;
    if (!ImportSkeleton(frame.m_skeletonAnim, path, frame.m_prompter, failure)) {
        return Refuse(err, "import a skeleton from", path, failure);
    }
    PrintSkeletonReport(frame.m_skeletonAnim.Skeleton(), out);
    if (!options.ms3dFolder.empty()) {
        std::string reason;
        // The null argument stands where a mesh could be passed: the skeleton is written alone.
        if (!ExportSkeletonFiles(options.ms3dFolder, nullptr, frame.m_skeletonAnim, reason)) {
            err << "quorvane-cli: could not export the skeleton into " << options.ms3dFolder << ": "
                << reason << "\n";
            return CCliApp::EXIT_REFUSED;
        }
    }
    return CCliApp::EXIT_OK;
}

int RunAnimationCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
    // True when just one of the two is given; both or neither pass.
    if (options.poseModel.empty() != options.out.empty()) {
        return UsageError(err, "animation takes --pose and --out together");
    }
    // frameGiven is needed because the frame has a default, so its value alone cannot show whether
    // the user typed --frame.
    if (options.frameGiven && options.poseModel.empty()) {
        return UsageError(err, "animation takes --frame only with --pose");
    }
    CCliSession session(options.answers, err);
    auto animation = std::unique_ptr<CAnimation>(new (std::nothrow) CAnimation);
    if (!session.IsReady() || !animation) {
        return CCliApp::EXIT_REFUSED;
    }
    const std::string& path = options.files[0];
    // This prompter serves the animation import only. The model of --pose is imported later
    // through the session's frame, so --sequence does not choose anything there.
    CSequencePrompter prompter(options.answers, err);
    MeshIoFailure failure;
    if (!ImportAnimation(*animation, path, prompter, failure)) {
        // The prompter answered Cancel for the unknown sequence, so the reason is filled in here
        // to name what the user asked for.
        if (prompter.Missed()) {
            failure.reason = "the file has no sequence '" + prompter.Sequence() + "'";
        }
        return Refuse(err, "read", path, failure);
    }
    PrintAnimationReport(*animation, out);
    if (options.poseModel.empty()) {
        return CCliApp::EXIT_OK;
    }
    return PoseAndSave(session, *animation, options, out, err);
}
