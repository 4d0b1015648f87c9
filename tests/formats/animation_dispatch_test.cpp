/*
 * Checks how the animation and skeleton imports pick a reader from the file's extension, what they
 * ask the user and what they leave in the CAnimation they are given. A typical test writes a small
 * file, queues the user's answers on a scripted prompter, runs the import, then compares the
 * holder, the failure and the recorded questions. Answers are used up in queue order, so they must
 * be in place before the import starts. Skeletons and joint frames built by hand serve as the
 * content a refused import must leave alone, and as input for posing and copying.
 */
#include "formats/CAnimationDispatch.h"
#include "skeleton/CAnimation.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "ObjFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AnimationDispatch : public CTempFolderTest {
protected:
    // "Select Frame" in the import-option box, then the frame tree item with this data.
    void ChooseInTree(int data) {
        // The cancel must be queued first, since it answers the option box that comes before the
        // tree; in the other order the box would receive the tree item. With the walk and run
        // file, data -1 picks the root with all frames, -2 the walk and -3 the run.
        m_prompter.QueueCancel();
        ScriptedAnswer item;
        item.data = data;
        m_prompter.Queue(item);
    }

    CScriptedPrompter m_prompter;
};

// A root at the origin with two joints hung below it, as a user builds it by hand.
void BuildByHand(CAnimation& holder) {
    CSkeleton& skeleton = holder.Skeleton();
    skeleton.CreateRoot("hips");
    int spine = skeleton.AddJoint(0, "spine_b", "spine");
    skeleton.AddJoint(spine, "head_b", "head");
    holder.RefreshJointColumns();
}

// A joint animation of two frames over a root and one child.
void BuildJointAnimation(CAnimation& animation) {
    BuildByHand(animation);
    // A failed ASSERT leaves only this helper, not the test that called it. The 3 matches the
    // three joints of BuildByHand, one element per joint in each frame.
    ASSERT_TRUE(animation.AllocJointFrames(2, 3));
    animation.SetKind(ANIMATION_KIND_SCM);
    animation.SetFrameRate(24.0f);
    animation.SetName("sway");
    animation.SetPath("/data/sway.scm");
    for (int f = 0; f < 2; ++f) {
        std::span<JointTransform> elements = animation.GetJointFrame(f);
        // The frame number goes into the data so that the frames can be told apart: the root's x
        // is 0 in frame 0 and 1 in frame 1, and the head turns by 0 and then 10.
        elements[0].m_position = {float(f), 2.0f, 3.0f};
        elements[1].m_position = {0.0f, 5.0f, 0.0f};
        elements[2].m_rotation = {10.0f * f, 0.0f, 0.0f};
    }
}

TEST(AnimationTable, ExtensionsAreFoundIgnoringCaseFromTheLastDot) {
    struct Case {
        const char* path;
        int format;
    };
    // The last four paths must give -1: only the text after the last dot counts, so walk.obj.txt
    // is a .txt file; the dot in folder.bvh/motion belongs to the folder; and .bvhx has to match
    // as a whole, not by its first letters.
    const Case cases[] = {
        {"walk.3ds", ANIMATION_3DS}, {"/m/RUN.BVH", ANIMATION_BVH},
        {"a.b.Obj", ANIMATION_OBJ},  {"pose.spz", ANIMATION_SPZ},
        {"pack.u", ANIMATION_U},     {"pack.ums", ANIMATION_UMS},
        {"hero.kvr", ANIMATION_KVR}, {"dx.X", ANIMATION_X},
        {"flat.bva", ANIMATION_BVA}, {"h2.fm", ANIMATION_FM},
        {"walk.obj.txt", -1},        {"noextension", -1},
        {"folder.bvh/motion", -1},   {"walk.bvhx", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyAnimationExtension(c.path), c.format) << c.path;
    }
}

TEST(AnimationTable, TheFilterListsEveryRowInOrderThenAllFiles) {
    std::string expected;
    // Each row is a label and a pattern, separated and ended by a bar, and the last entry ends in
    // two bars. The order is fixed here too, so adding or moving a table row means changing this
    // list.
    for (const char* row : {"3D Studio Files (*.3ds)|*.3ds|", "Biovision Flat (*.bva)|*.bva|",
                            "Biovision Heirarchy (*.bvh)|*.bvh|", "Heretic II Files (.fm)|*.fm|",
                            "Quake 2 Files (*.md2)|*.md2|", "WaveFront Files (*.obj)|*.obj|",
                            "Quorvane (*.kvr)|*.kvr|", "Rune Models (*.scm)|*.scm|",
                            "Darvel Poses (*.spz)|*.spz|", "Unreal Packages (*.u)|*.u|",
                            "Rune Packages (*.ums)|*.ums|", "DirectX Files (*.x)|*.x|"}) {
        expected += row;
    }
    EXPECT_EQ(BuildAnimationFilter(), expected + "All Files (*.*)|*.*||");
}

TEST_F(AnimationDispatch, TheDialogOffersTheFilterAndTheChosenFileIsRead) {
    std::string path = Write("moves.obj", WalkAndRun());
    m_prompter.QueueText(path);
    ChooseInTree(-2); // the walk
    auto animation = std::make_unique<CAnimation>();
    MeshIoFailure failure;
    std::optional<std::string> read = ImportAnimation(*animation, "", m_prompter, failure);
    ASSERT_TRUE(read) << failure.reason;
    ASSERT_FALSE(m_prompter.Questions().empty());
    const PromptRecord& dialog = m_prompter.Questions().front();
    EXPECT_EQ(dialog.kind, "AskOpenFile");
    EXPECT_EQ(dialog.extra,
              "All supported files|*.3ds;*.bvh;*.fm;*.md2;*.obj;*.kvr;*.scm;*.spz;*.u;*.ums|" +
                  BuildAnimationFilter());
    EXPECT_EQ(animation->FrameCount(), 3);
}

TEST_F(AnimationDispatch, ObjObjectsBecomeTheFramesOfTheChosenSequence) {
    struct Case {
        const char* label;
        bool loadAll;
        int treeData; // frame tree answer after "Select Frame"
        int frames;
        int vertices;
        const char* name;
        float firstX;
    };
    // The file holds three walk objects and one run object of three vertices each. Separate frames
    // therefore have 3 vertices, while Load All puts all 4 * 3 = 12 into one frame, which takes
    // its name, moves, from the file.
    const Case cases[] = {
        {"every frame (the tree's root)", false, -1, 4, 3, "walk", 0.0f},
        {"the walk", false, -2, 3, 3, "walk", 0.0f},
        {"the run", false, -3, 1, 3, "run", 3.0f},
        {"Load All: the whole file as one frame", true, 0, 1, 12, "moves", 0.0f},
    };
    std::string path = Write("moves.obj", WalkAndRun());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.loadAll) {
            m_prompter.QueueOk();
        } else {
            ChooseInTree(c.treeData);
        }
        auto animation = std::make_unique<CAnimation>();
        MeshIoFailure failure;
        std::optional<std::string> read = ImportAnimation(*animation, path, m_prompter, failure);
        ASSERT_TRUE(read) << failure.reason;
        EXPECT_EQ(*read, fs::absolute(path).lexically_normal().string());
        EXPECT_EQ(animation->Path(), *read);
        EXPECT_EQ(animation->Kind(), ANIMATION_KIND_VERTEX);
        EXPECT_EQ(animation->FrameRate(), 15.0f);
        EXPECT_EQ(animation->FrameCount(), c.frames);
        EXPECT_EQ(animation->VerticesPerFrame(), c.vertices);
        EXPECT_EQ(animation->Name(), c.name);
        const VertexFrame* first = animation->GetVertexFrame(0);
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->Decode(first->m_vertices[0]).x, c.firstX, 0.05f);
        // Nothing may be left over: an unused answer would mean a question was not asked, and it
        // would be given to the next case, which shares this prompter.
        EXPECT_EQ(m_prompter.Pending(), 0u);
    }
}

TEST_F(AnimationDispatch, ARefusedOrCancelledImportKeepsTheCurrentAnimation) {
    std::string good = Write("moves.obj", WalkAndRun());
    // The text before it ends at vertex 12, so the added object's vertices are 13 to 16. Its face
    // uses only three of them, yet the object counts as a frame of 4 vertices beside a run frame
    // of 3.
    std::string uneven = Write("uneven.obj", WalkAndRun() + "o run002\nv 0 0 0\nv 1 0 0\n"
                                                            "v 0 1 0\nv 1 1 1\nf 13 14 15\n");
    struct Case {
        const char* label;
        std::string path;
        bool chooseRun;     // answer the sequence question with the run
        const char* reason; // empty: the user cancelled
    };
    // The files are written while the table is built, before the first import runs. The last two
    // cases queue no answer, which the prompter treats as a cancel; the empty path brings up the
    // file dialog instead of the sequence question.
    const Case cases[] = {
        {"missing file", (m_dir / "absent.obj").string(), false, "the file could not be opened"},
        {"frames of different sizes", uneven, true, "frame 'run002' has 4 vertices"},
        {"unknown type", Write("notes.txt", "hello"), false,
         "the file type is not one this program reads"},
        {"BVH without a joint", Write("walk.bvh", "HIERARCHY\n"), false,
         "the file has no ROOT joint"},
        {"BVA", Write("walk.bva", "x"), false, "Biovision Flat (*.bva) files are not supported"},
        {"DirectX", Write("walk.x", "xof "), false,
         "DirectX Files (*.x) hold no animation this program reads"},
        {"MD2 cut short", Write("walk.md2", "IDP2"), false, "the file ends inside its header"},
        {"cancelled sequence question", good, false, ""},
        {"cancelled file dialog", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto animation = std::make_unique<CAnimation>();
        BuildJointAnimation(*animation);
        if (c.chooseRun) {
            ChooseInTree(-3);
        }
        MeshIoFailure failure;
        EXPECT_FALSE(ImportAnimation(*animation, c.path, m_prompter, failure));
        // rfind with position 0 tests whether the text starts with the expected reason, as some
        // messages may go on after it. An empty reason is a prefix of any text, so for the
        // cancelled cases the next check is the one that decides.
        EXPECT_EQ(failure.reason.rfind(c.reason, 0), 0u) << failure.reason;
        EXPECT_EQ(failure.Cancelled(), std::string(c.reason).empty());
        EXPECT_EQ(animation->Name(), "sway");
        EXPECT_EQ(animation->Path(), "/data/sway.scm");
        EXPECT_EQ(animation->Kind(), ANIMATION_KIND_SCM);
        EXPECT_EQ(animation->FrameCount(), 2);
        EXPECT_EQ(animation->GetJointFrame(1)[0].m_position.x, 1.0f);
        EXPECT_EQ(animation->Skeleton().FindJoint("head"), 2);
    }
}

TEST_F(AnimationDispatch, ASkeletonImportThatReadsNothingKeepsTheWorkingSkeleton) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"car.3ds", "3D Studio Files (*.3ds) hold no skeleton"},
        {"knight.fm", "Heretic II Files (.fm) hold no skeleton"},
        {"knight.md2", "Quake 2 Files (*.md2) hold no skeleton"},
        {"moves.obj", "WaveFront Files (*.obj) hold no skeleton"},
        {"ship.x", "DirectX Files (*.x) hold no skeleton"},
        {"walk.bva", "Biovision Flat (*.bva) files are not supported"},
        {"walk.bvh", "the file has no ROOT joint"},
        {"hero.scm", "the file is not an SCM model"},
        {"notes.txt", "the file type is not one this program reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The same OBJ text goes into each file whatever its extension. For moves.obj it is a
        // valid file, so the refusal there comes from the type; for walk.bvh and hero.scm a reader
        // has to open it and find it is not its own format.
        std::string path = Write(c.file, WalkAndRun());
        auto holder = std::make_unique<CAnimation>();
        BuildByHand(*holder);
        holder->Skeleton().Joint(2).m_position = {4.0f, 5.0f, 6.0f};
        MeshIoFailure failure;
        std::optional<std::string> read = ImportSkeleton(*holder, path, m_prompter, failure);
        EXPECT_FALSE(read);
        EXPECT_EQ(failure.reason, c.reason);
        const CSkeleton& skeleton = holder->Skeleton();
        EXPECT_EQ(skeleton.UsedJoints(), 3);
        EXPECT_EQ(skeleton.FindJoint("head"), 2);
        EXPECT_EQ(skeleton.Joint(2).m_position, (C3dVector{4.0f, 5.0f, 6.0f}));
        EXPECT_TRUE(m_prompter.Questions().empty());
    }
}

TEST_F(AnimationDispatch, ACancelledSkeletonDialogChangesNothing) {
    auto holder = std::make_unique<CAnimation>();
    BuildByHand(*holder);
    MeshIoFailure failure;
    EXPECT_FALSE(ImportSkeleton(*holder, "", m_prompter, failure));
    EXPECT_TRUE(failure.Cancelled());
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    // The dialog opens on the types that give a skeleton.
    EXPECT_EQ(m_prompter.Questions()[0].extra,
              "All supported files|*.bvh;*.kvr;*.scm;*.spz;*.u;*.ums|" + BuildAnimationFilter());
    EXPECT_EQ(holder->Skeleton().UsedJoints(), 3);
}

TEST(PoseAtFirstFrame, JointsTakeTheFirstPoseAndBonesTheirNewLengths) {
    auto animation = std::make_unique<CAnimation>();
    BuildJointAnimation(*animation);
    PoseAtFirstFrame(*animation);
    const CSkeleton& skeleton = animation->Skeleton();
    // Frame 0: the root at (0, 2, 3), the spine 5 above it, the head at the spine (no offset).
    EXPECT_EQ(skeleton.Joint(0).m_position, (C3dVector{0.0f, 2.0f, 3.0f}));
    // Frame 0 has no rotation, since 10 * f is 0 there, so the offsets simply add down the chain:
    // (0, 2, 3) + (0, 5, 0) = (0, 7, 3).
    EXPECT_EQ(skeleton.Joint(1).m_position, (C3dVector{0.0f, 7.0f, 3.0f}));
    EXPECT_EQ(skeleton.Joint(2).m_position, (C3dVector{0.0f, 7.0f, 3.0f}));
    EXPECT_NEAR(skeleton.Bone(skeleton.Joint(1).m_incomingBone).m_length, 5.0, 1e-6);
    EXPECT_NEAR(skeleton.Bone(skeleton.Joint(2).m_incomingBone).m_length, 0.0, 1e-6);
}

TEST(PoseAtFirstFrame, ASkeletonWithoutFramesKeepsItsPositionsAndMeasuresItsBones) {
    auto holder = std::make_unique<CAnimation>();
    BuildByHand(*holder);
    holder->Skeleton().Joint(1).m_position = {0.0f, 4.0f, 0.0f};
    holder->Skeleton().Joint(2).m_position = {3.0f, 8.0f, 0.0f};
    // With no frames the joints stay put and only the lengths are computed. The head is (3, 4, 0)
    // away from the spine, which gives 5; the spine is 4 above the root at the origin.
    PoseAtFirstFrame(*holder);
    const CSkeleton& skeleton = holder->Skeleton();
    EXPECT_EQ(skeleton.Joint(1).m_position, (C3dVector{0.0f, 4.0f, 0.0f}));
    EXPECT_NEAR(skeleton.Bone(skeleton.Joint(1).m_incomingBone).m_length, 4.0, 1e-6);
    EXPECT_NEAR(skeleton.Bone(skeleton.Joint(2).m_incomingBone).m_length, 5.0, 1e-6);
}

TEST_F(AnimationDispatch, ACopyHoldsEveryFrameAndFieldOfEitherKind) {
    auto vertexAnimation = std::make_unique<CAnimation>();
    ChooseInTree(-1);
    MeshIoFailure failure;
    ASSERT_TRUE(
        ImportAnimation(*vertexAnimation, Write("moves.obj", WalkAndRun()), m_prompter, failure));
    auto jointAnimation = std::make_unique<CAnimation>();
    BuildJointAnimation(*jointAnimation);
    // A skeleton with a gap, so that the copy's joint columns must skip the free slot.
    jointAnimation->Skeleton().CollapseBone(jointAnimation->Skeleton().Joint(1).m_incomingBone);
    jointAnimation->RefreshJointColumns();

    for (const CAnimation* source : {vertexAnimation.get(), jointAnimation.get()}) {
        SCOPED_TRACE(source->Name());
        // The target held something else before, of the other kind.
        auto copy = std::make_unique<CAnimation>();
        // Filling the target with the other kind first shows that the copy also clears what the
        // source lacks, such as vertex frames when a joint animation is copied over them.
        CopyAnimation(source == vertexAnimation.get() ? *jointAnimation : *vertexAnimation, *copy);
        ASSERT_TRUE(CopyAnimation(*source, *copy));
        EXPECT_EQ(copy->Kind(), source->Kind());
        EXPECT_EQ(copy->FrameCount(), source->FrameCount());
        EXPECT_EQ(copy->FrameRate(), source->FrameRate());
        EXPECT_EQ(copy->Name(), source->Name());
        EXPECT_EQ(copy->Path(), source->Path());
        EXPECT_EQ(copy->JointsPerFrame(), source->JointsPerFrame());
        EXPECT_EQ(copy->VerticesPerFrame(), source->VerticesPerFrame());
        EXPECT_EQ(copy->JointColumns(), source->JointColumns());
        EXPECT_EQ(copy->Skeleton().UsedJoints(), source->Skeleton().UsedJoints());
        for (int f = 0; f < source->FrameCount(); ++f) {
            // GetVertexFrame gives null for a joint animation, which selects the comparison in the
            // else branch.
            if (const VertexFrame* from = source->GetVertexFrame(f)) {
                const VertexFrame* to = copy->GetVertexFrame(f);
                ASSERT_NE(to, nullptr);
                EXPECT_EQ(to->m_scale, from->m_scale);
                EXPECT_EQ(to->m_translate, from->m_translate);
                for (std::size_t v = 0; v < from->m_vertices.size(); ++v) {
                    EXPECT_EQ(to->m_vertices[v].m_y, from->m_vertices[v].m_y);
                    EXPECT_EQ(to->m_vertices[v].m_normalIndex, from->m_vertices[v].m_normalIndex);
                }
            } else {
                std::span<const JointTransform> elements = source->GetJointFrame(f);
                std::span<const JointTransform> copied = copy->GetJointFrame(f);
                ASSERT_EQ(copied.size(), elements.size());
                for (std::size_t j = 0; j < elements.size(); ++j) {
                    EXPECT_EQ(copied[j].m_position, elements[j].m_position);
                    EXPECT_EQ(copied[j].m_rotation, elements[j].m_rotation);
                }
            }
        }
    }
}

// Every sample OBJ, BVH or MD2 file is read as an animation or refused with a reason, a BVH file
// that gives an animation also gives a skeleton, the rest of the samples are refused by both
// imports, and none crashes.
TEST(AnimationSamples, EverySampleIsReadOrRefusedWithAReason) {
    const auto samples = SampleFiles();
    if (!samples) {
        GTEST_SKIP() << "no sample files at " << QUORVANE_TESTDATA;
    }
    int read = 0;
    for (const fs::path& sample : *samples) {
        const std::string path = sample.string();
        SCOPED_TRACE(path);
        const bool bvh = sample.extension() == ".bvh";
        // A new prompter for each sample keeps unused answers, such as those for a file refused
        // before any question, away from the next one.
        CScriptedPrompter prompter;
        if (sample.extension() == ".obj" || sample.extension() == ".3ds") {
            prompter.QueueCancel(); // "Select Frame"; the others go to the frame tree at once
        }
        ScriptedAnswer everyFrame;
        everyFrame.data = -1;
        prompter.Queue(everyFrame);
        auto animation = std::make_unique<CAnimation>();
        MeshIoFailure failure;
        const bool frames = ImportAnimation(*animation, path, prompter, failure).has_value();
        if (frames) {
            ++read;
            EXPECT_GE(animation->FrameCount(), 1);
            // BVH frames hold joints and the other readable samples hold vertices, so each is
            // checked for the count it fills.
            EXPECT_GT(bvh ? animation->JointsPerFrame() : animation->VerticesPerFrame(), 0);
        } else {
            EXPECT_FALSE(failure.Cancelled());
        }
        CScriptedPrompter restFrame;
        ScriptedAnswer first;
        first.data = 0;
        restFrame.Queue(first);
        auto holder = std::make_unique<CAnimation>();
        BuildByHand(*holder);
        const bool skeleton = ImportSkeleton(*holder, path, restFrame, failure).has_value();
        // A skeleton is expected exactly when the file is a BVH that also gave frames; any other
        // sample must fail here even if its frames were read.
        EXPECT_EQ(skeleton, bvh && frames);
        EXPECT_EQ(failure.reason.empty(), skeleton);
        EXPECT_EQ(holder->Skeleton().UsedJoints(),
                  skeleton ? animation->Skeleton().UsedJoints() : 3);
    }
    // Refusing every file would satisfy the checks in the loop, so at least one must have been
    // read.
    EXPECT_GT(read, 0);
}

} // namespace
