/*
 * Runs the animation and skeleton commands in-process on small OBJ and BVH files and compares
 * their exit codes, reports and written files with exact expectations. The fixture writes the OBJ
 * animation and a triangle to be posed; tests that need a BVH file write it themselves. The two
 * report printers are also called directly on objects built in memory, which reaches states such
 * as a freed joint slot without a file. The last test runs both commands over a folder of sample
 * files and is skipped when there is none.
 */
#include "cli/CCliAnimation.h"
#include "cli/CCliApp.h"
#include "skeleton/CAnimation.h"

#include "CTempFolderTest.h"
#include "CliRun.h"
#include "ObjFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Three vertices, as many as each frame of the walk and run sequences has, so that the pose can
// replace them one for one. Its y and z reach 1, unlike the posed positions, so an unposed copy
// would fail the test.
const char* const TRIANGLE_OBJ = "v 0 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n";

// gtest makes a new fixture object for each test and calls SetUp on it, so both files are written
// afresh and no test sees another's changes.
class CliAnimation : public CTempFolderTest {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        m_moves = Write("moves.obj", WalkAndRun());
        m_triangle = Write("tri.obj", TRIANGLE_OBJ);
    }
    std::string m_moves;
    std::string m_triangle;
};

// The "v" lines of an OBJ file.
std::vector<C3dVector> ObjVertices(const std::string& path) {
    std::ifstream in(path);
    std::vector<C3dVector> vertices;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string statement;
        C3dVector v;
        // The whole word must be "v", so "vt" and "vn" lines are passed over. A blank line, or one
        // with fewer than three readable numbers, also fails the chain and adds nothing.
        if (fields >> statement && statement == "v" && fields >> v.x >> v.y >> v.z) {
            vertices.push_back(v);
        }
    }
    return vertices;
}

TEST_F(CliAnimation, AnimationDescribesTheChosenRunOfFrames) {
    struct Case {
        std::vector<std::string> options;
        const char* name;
        int frames;
        int vertices;
    };
    // The file holds 3 walk frames and 1 run frame of 3 vertices each. Without options all 4
    // frames form one animation under the first sequence's name. A sequence is chosen by name or
    // by an index from 0, so "1" is run. With --all the objects become a single frame of 4 x 3 =
    // 12 vertices, named after the file.
    const Case cases[] = {
        {{}, "walk", 4, 3},
        {{"--sequence", "walk"}, "walk", 3, 3},
        {{"--sequence", "run"}, "run", 1, 3},
        {{"--sequence", "1"}, "run", 1, 3},
        {{"--all"}, "moves", 1, 12},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"animation", m_moves};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun run = RunCli(args);
        // Set before the ASSERT, so that a failure shows everything the run printed.
        SCOPED_TRACE(run.out + run.err);
        ASSERT_EQ(run.code, CCliApp::EXIT_OK);
        // The whole output is compared, so an added, missing or moved line fails too.
        EXPECT_EQ(run.out, "name: " + std::string(c.name) +
                               "\nkind: 2\nframes: " + std::to_string(c.frames) +
                               "\nrate: 15\nvertices per frame: " + std::to_string(c.vertices) +
                               "\n");
    }
}

// A root and a hand with an End Site, two motion lines in Z X Y.
const char* const ARM_BVH = "HIERARCHY\nROOT hips\n{\n  OFFSET 0 0 0\n"
                            "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation "
                            "Yrotation\n  JOINT hand\n  {\n    OFFSET 0 10 0\n"
                            "    CHANNELS 3 Zrotation Xrotation Yrotation\n    End Site\n    {\n"
                            "      OFFSET 0 5 0\n    }\n  }\n}\nMOTION\nFrames: 2\n"
                            "Frame Time: .04\n1 2 3 0 0 0 0 0 0\n4 5 6 90 0 0 0 0 0\n";

TEST_F(CliAnimation, ABvhFileListsItsFramesAndJoints) {
    const std::string bvh = Write("arm.bvh", ARM_BVH);
    CliRun all = RunCli({"animation", bvh});
    ASSERT_EQ(all.code, CCliApp::EXIT_OK) << all.err;
    // The hierarchy's rest pose is counted as a frame of its own, so two motion lines give 3
    // frames. The rate is 1 / .04 = 25. The End Site becomes a third joint, hand_tip, and the
    // offsets add up along the chain: 0, then 0 + 10 = 10, then 10 + 5 = 15, with bones of length
    // 10 and 5.
    EXPECT_EQ(all.out, "name: baseframe\nkind: 3\nframes: 3\nrate: 25\njoints per frame: 3\n"
                       "joints: 3\n"
                       "  0 name=hips parent=-1 position=0 0 0 bone=(none)\n"
                       "  1 name=hand parent=0 position=0 10 0 bone=hand_b length=10 rigid=yes\n"
                       "  2 name=hand_tip parent=1 position=0 15 0 bone=hand_tip_b length=5 "
                       "rigid=yes\n");
    // Choosing the motion sequence leaves out the rest pose, hence 2 frames and not 3.
    CliRun motion = RunCli({"animation", bvh, "--sequence", "motion"});
    ASSERT_EQ(motion.code, CCliApp::EXIT_OK) << motion.err;
    // Cutting at "rate:" keeps the comparison to the name, the kind and the frame count.
    EXPECT_EQ(motion.out.substr(0, motion.out.find("rate:")), "name: motion\nkind: 3\nframes: 2\n");
    // Frame 2 (motion002): the root at (4, 5, 6) turned a quarter about z.
    CliRun skeleton = RunCli({"skeleton", bvh, "--frame", "2"});
    ASSERT_EQ(skeleton.code, CCliApp::EXIT_OK) << skeleton.err;
    // Frame 0 is the rest pose, so frame 2 is the second motion line. A quarter turn about z takes
    // the hand's offset (0, 10, 0) to (-10, 0, 0), which puts it at x = 4 - 10 = -6. The tip's
    // offset turns with its parent to (-5, 0, 0), giving x = -6 - 5 = -11. The bone lengths stay
    // 10 and 5.
    EXPECT_EQ(skeleton.out, "joints: 3\n"
                            "  0 name=hips parent=-1 position=4 5 6 bone=(none)\n"
                            "  1 name=hand parent=0 position=-6 5 6 bone=hand_b length=10 "
                            "rigid=yes\n"
                            "  2 name=hand_tip parent=1 position=-11 5 6 bone=hand_tip_b "
                            "length=5 rigid=yes\n");
}

TEST_F(CliAnimation, SkeletonWithMs3dWritesTheTwoFilesIntoTheFolder) {
    const std::string bvh = Write("arm.bvh", ARM_BVH);
    const fs::path folder = m_dir / "out";
    // The folder must exist beforehand: the export does not make it, and the refusal test below
    // expects an error for an absent one.
    fs::create_directory(folder);
    CliRun run = RunCli({"skeleton", bvh, "--ms3d", folder.string()});
    ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
    // The joint report is still printed when files are exported; "joints: 3" and its newline are
    // exactly 10 characters.
    EXPECT_EQ(run.out.substr(0, 10), "joints: 3\n");
    EXPECT_EQ(ReadWholeFile(folder / "tweak.txt"),
              "Joints:   3\n"
              "0.0 0.0 0.0 0.0 0.0 0.0 0      0 // hips\n"
              "0.0 0.0 0.0 0.0 0.0 0.0 0      0 // hand\n"
              "0.0 0.0 0.0 0.0 0.0 0.0 0      0 // hand_tip\n");
    // Header, four zero mesh counts, the key-frame data and three joints of 93 bytes.
    const std::string ms3d = ReadWholeFile(folder / "skel.ms3d");
    // The sum is 10 + 4 + 8 + 12 + 2 + 279 = 315 bytes. A key frame stored for any joint would
    // make the file longer, so the size also shows that none is written.
    EXPECT_EQ(ms3d.size(), 10u + 4 + 4 * 2 + 12 + 2 + 3 * 93);
    EXPECT_EQ(ms3d.substr(0, 10), "MS3D000000");
}

TEST_F(CliAnimation, PoseWritesTheModelAtTheChosenFrame) {
    // Frames count from 0, so these are the first and the last of walk's three frames.
    for (int frame : {0, 2}) {
        SCOPED_TRACE(frame);
        std::string out = In("posed" + std::to_string(frame) + ".obj");
        CliRun run = RunCli({"animation", m_moves, "--sequence", "walk", "--pose", m_triangle,
                             "--frame", std::to_string(frame), "--out", out});
        ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
        EXPECT_NE(run.out.find("posed: frame " + std::to_string(frame) + "\n"), std::string::npos)
            << run.out;
        // The tool reports an absolute path with its "." and ".." parts resolved, so the expected
        // path is put into the same form.
        EXPECT_NE(run.out.find("wrote " + fs::absolute(out).lexically_normal().string()),
                  std::string::npos)
            << run.out;
        // The triangle takes the frame's positions: x = frame, y up to 2, z up to 4.
        std::vector<C3dVector> vertices = ObjVertices(out);
        // An ASSERT and not an EXPECT, because the loop below indexes three vertices and must not
        // run on a shorter list.
        ASSERT_EQ(vertices.size(), 3u);
        const C3dVector expected[] = {
            {float(frame), 0, 0}, {float(frame), 2, 0}, {float(frame), 0, 4}};
        for (int i = 0; i < 3; ++i) {
            // The comparison allows 0.02 for rounding, far less than the step of 2 in x between
            // the two frames tested.
            EXPECT_NEAR(vertices[i].x, expected[i].x, 0.02f) << i;
            EXPECT_NEAR(vertices[i].y, expected[i].y, 0.02f) << i;
            EXPECT_NEAR(vertices[i].z, expected[i].z, 0.02f) << i;
        }
    }
}

TEST_F(CliAnimation, RefusalsAndUsageErrorsHaveTheirExitCodes) {
    // A hierarchy without its MOTION section.
    std::string bvh = Write("walk.bvh", "HIERARCHY\nROOT hips\n{\n}\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string errorText;
    };
    // A command line that cannot be carried out as typed ends in EXIT_USAGE; a file that cannot be
    // read or written, or lacks what was asked of it, ends in EXIT_REFUSED. Frame 9 counts as a
    // usage error, while an unknown sequence is a refusal. "7" matches neither a sequence name nor
    // an index, as the file has only 0 and 1. The Write calls run while the table is being built,
    // so those files exist before the first command starts.
    const Case cases[] = {
        {{"animation", In("absent.obj")},
         CCliApp::EXIT_REFUSED,
         "could not read 'absent.obj': the file could not be opened"},
        {{"animation", bvh},
         CCliApp::EXIT_REFUSED,
         "could not read 'walk.bvh': the file has no 'Frames:' line"},
        {{"animation", m_moves, "--sequence", "jog"},
         CCliApp::EXIT_REFUSED,
         "the file has no sequence 'jog'"},
        {{"animation", m_moves, "--sequence", "7"},
         CCliApp::EXIT_REFUSED,
         "the file has no sequence '7'"},
        {{"animation", m_moves, "--pose", m_triangle, "--out", In("far.obj"), "--frame", "9"},
         CCliApp::EXIT_USAGE,
         "the animation has no frame 9 (it has 4)"},
        {{"animation", m_moves, "--pose", In("absent.obj"), "--out", In("p.obj")},
         CCliApp::EXIT_REFUSED,
         "could not read 'absent.obj'"},
        {{"animation", m_moves, "--pose", m_triangle, "--out", In("p.md2")},
         CCliApp::EXIT_REFUSED,
         "could not write 'p.md2'"},
        {{"animation", m_moves, "--pose", m_triangle}, CCliApp::EXIT_USAGE, "together"},
        {{"animation", m_moves, "--out", In("p.obj")}, CCliApp::EXIT_USAGE, "together"},
        {{"animation", m_moves, "--frame", "1"}, CCliApp::EXIT_USAGE, "only with --pose"},
        {{"animation"}, CCliApp::EXIT_USAGE, "animation takes 1 file"},
        {{"skeleton", m_moves},
         CCliApp::EXIT_REFUSED,
         "could not import a skeleton from 'moves.obj': WaveFront Files (*.obj) hold no "
         "skeleton"},
        {{"skeleton", bvh},
         CCliApp::EXIT_REFUSED,
         "could not import a skeleton from 'walk.bvh': the file has no 'Frames:' line"},
        {{"skeleton", In("absent.bvh")}, CCliApp::EXIT_REFUSED, "could not import a skeleton"},
        {{"skeleton", m_moves, "--out", In("x.obj")},
         CCliApp::EXIT_USAGE,
         "skeleton takes no --pose or --out"},
        {{"skeleton", m_moves, bvh}, CCliApp::EXIT_USAGE, "skeleton takes 1 file"},
        {{"skeleton", Write("arm.bvh", ARM_BVH), "--ms3d", In("absent")},
         CCliApp::EXIT_REFUSED,
         "could not export the skeleton into " + In("absent") +
             ": 'skel.ms3d': the file could not be created"},
        {{"skeleton", m_moves, "--ms3d", ""}, CCliApp::EXIT_USAGE, "--ms3d needs a folder"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(c.args);
        SCOPED_TRACE(c.errorText);
        EXPECT_EQ(run.code, c.code);
        // The error text is searched for and not compared whole, so a case needs to give only the
        // telling part of the message.
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("posed:"), std::string::npos);
    }
    // Looked at after all the cases have run: none of the failed commands may leave an output file
    // behind.
    for (const char* written : {"far.obj", "p.obj", "p.md2", "x.obj"}) {
        EXPECT_FALSE(fs::exists(m_dir / written)) << written;
    }
}

TEST(CliAnimationReports, TheSkeletonReportListsUsedJointsWithTheirIncomingBones) {
    auto skeleton = std::make_unique<CSkeleton>();
    // The root takes slot 0, then spine, head and tail take 1, 2 and 3. The numbers in the
    // expected report rest on this order.
    skeleton->CreateRoot("hips");
    const int spine = skeleton->AddJoint(0, "spine_b", "spine");
    skeleton->AddJoint(spine, "head_b", "head");
    const int tail = skeleton->AddJoint(0, "tail_b", "tail");
    // One bone is made non-rigid so that the report has to print both rigid=yes and rigid=no.
    skeleton->Bone(skeleton->Joint(tail).m_incomingBone).m_rigid = false;
    // Deleting the spine leaves slot 1 free and hangs the head below the hips.
    ASSERT_EQ(skeleton->CollapseBone(skeleton->Joint(spine).m_incomingBone), 0);
    std::ostringstream out;
    PrintSkeletonReport(*skeleton, out);
    // The count is of joints in use, 3 of 4 slots, and the remaining joints keep their numbers:
    // slot 1 is left out and head is still 2. Head now has parent 0 and sits one bone length, 10,
    // from the hips.
    EXPECT_EQ(out.str(), "joints: 3\n"
                         "  0 name=hips parent=-1 position=0 0 0 bone=(none)\n"
                         "  2 name=head parent=0 position=10 0 0 bone=head_b length=10 rigid=yes\n"
                         "  3 name=tail parent=0 position=10 0 0 bone=tail_b length=10 rigid=no\n");
}

TEST(CliAnimationReports, AJointAnimationReportsItsJointsPerFrame) {
    auto animation = std::make_unique<CAnimation>();
    // 12 is the number of frames and 5 the number of joints in each. The allocation is asserted
    // because the report would mean nothing without it.
    ASSERT_TRUE(animation->AllocJointFrames(12, 5));
    animation->SetKind(ANIMATION_KIND_BVH_ZXY);
    animation->SetFrameRate(120.0f);
    animation->SetName("motion");
    std::ostringstream out;
    PrintAnimationReport(*animation, out);
    // An animation by itself knows how many joints a frame has but not their names, so the report
    // ends without a joint list. The whole rate is printed as 120, with no decimals.
    EXPECT_EQ(out.str(), "name: motion\nkind: 3\nframes: 12\nrate: 120\njoints per frame: 5\n");
}

TEST(CliAnimationUsage, TheUsageTextNamesBothCommands) {
    CliRun run = RunCli({"--help"});
    EXPECT_NE(run.out.find("  skeleton FILE [--frame K] [--ms3d DIR]\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  animation FILE [--sequence S] [--pose MODEL [--frame F] --out OUT]"),
              std::string::npos)
        << run.out;
}

// Every sample file is read or refused by both commands with a reason; none crashes the tool.
TEST(CliAnimationSamples, EverySampleFileIsReadOrRefused) {
    // The result is empty when there is no sample folder, which skips the test; a folder that is
    // there but holds no files fails it below.
    const auto samples = SampleFiles();
    if (!samples) {
        GTEST_SKIP() << "no sample files at " << QUORVANE_TESTDATA;
    }
    EXPECT_FALSE(samples->empty());
    for (const fs::path& sample : *samples) {
        for (const char* command : {"animation", "skeleton"}) {
            // The tool runs inside the test process, so a crash on a sample would end the whole
            // test program and not just this case.
            CliRun run = RunCli({command, sample.string()});
            SCOPED_TRACE(std::string(command) + " " + sample.string());
            // The command line is well formed for each file, so a usage error here would be wrong
            // whatever the file holds.
            EXPECT_TRUE(run.code == CCliApp::EXIT_OK || run.code == CCliApp::EXIT_REFUSED);
            if (run.code == CCliApp::EXIT_REFUSED) {
                EXPECT_NE(run.err.find("quorvane-cli: could not"), std::string::npos) << run.err;
            } else {
                // Success also has to bring the command's own report, so a run that prints nothing
                // cannot pass.
                const char* report = std::string(command) == "animation" ? "frames: " : "joints: ";
                EXPECT_NE(run.out.find(report), std::string::npos) << run.out;
            }
        }
    }
}

} // namespace
