/*
 * Runs the sample BVH files through the animation, skeleton and mesh imports and checks that the
 * three agree with each other and with the file. One helper makes the animation and skeleton calls
 * with the command-line prompter, so no test waits for a user. For three captures the posed joints
 * are also compared with the result of a small parser and matrix code kept here, which shares
 * nothing with the reader under test except the sample file. Tests skip when the sample folder is
 * absent.
 */
#include "cli/CCliPrompter.h"
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Real BVH files through the program's imports, and the pose of a real capture checked against a
// reading of the same file written here from the BVH rules alone: each joint's rest offset from
// its parent, replaced by its position channels where it has them, turned by the rotations of
// its channels multiplied in the order they are listed, the parents' transforms applied first.

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> BvhSamples() {
    std::vector<fs::path> files;
    if (std::optional<fs::path> folder = SampleFolder("bvh")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
            if (entry.path().extension() == ".bvh") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the order of failures repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

struct Imported {
    bool read = false;
    std::string reason;
};

// Imports with the command-line tool's answers: every frame of the file, or frame 0 (the rest
// pose) for a skeleton.
Imported Import(const fs::path& file, CAnimation& target, AnimationImportKind kind) {
    std::ostringstream messages;
    CCliPrompter prompter(CliAnswers{}, messages);
    MeshIoFailure failure;
    const bool read = kind == AnimationImportKind::Frames
                          ? ImportAnimation(target, file.string(), prompter, failure).has_value()
                          : ImportSkeleton(target, file.string(), prompter, failure).has_value();
    return {read, failure.reason};
}

// The number on the file's "Frames:" line.
int FramesLine(const fs::path& file) {
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        // Matches the whole word with its colon, so the "Frame Time:" line is not taken for it.
        if (word == "Frames:") {
            int frames = -1;
            in >> frames;
            return frames;
        }
    }
    return -1;
}

TEST(BvhSamples, EveryFileImportsAsAnAnimationAndASkeletonOrIsRefusedWithAReason) {
    const std::vector<fs::path> files = BvhSamples();
    if (files.empty()) {
        GTEST_SKIP() << "no BVH sample files";
    }
    int read = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto animation = std::make_unique<CAnimation>();
        const Imported frames = Import(file, *animation, AnimationImportKind::Frames);
        auto holder = std::make_unique<CAnimation>();
        // A root with its own name shows whether a refused import left the old skeleton alone.
        holder->Skeleton().CreateRoot("mine");
        holder->RefreshJointColumns();
        const Imported skeleton = Import(file, *holder, AnimationImportKind::Skeleton);
        EXPECT_EQ(frames.read, skeleton.read) << frames.reason << " / " << skeleton.reason;
        if (!frames.read) {
            EXPECT_FALSE(frames.reason.empty());
            EXPECT_EQ(frames.reason, skeleton.reason);
            EXPECT_EQ(animation->FrameCount(), 0);
            EXPECT_EQ(holder->Skeleton().Joint(0).m_name, "mine");
            continue;
        }
        ++read;
        // The import puts the rest pose in front as frame 0: a file with "Frames: 100" gives 101
        // frames.
        EXPECT_EQ(animation->FrameCount(), FramesLine(file) + 1);
        EXPECT_EQ(animation->JointsPerFrame(), animation->Skeleton().UsedJoints());
        EXPECT_NE(animation->Kind(), ANIMATION_KIND_NONE);
        EXPECT_GT(animation->FrameRate(), 0.0f);
        // The skeleton comes at rest with every bone as long as its joints are apart.
        const CSkeleton& rest = holder->Skeleton();
        EXPECT_EQ(rest.UsedJoints(), animation->Skeleton().UsedJoints());
        for (int j = 0; j < rest.UsedJoints(); ++j) {
            const CJoint& joint = rest.Joint(j);
            EXPECT_EQ(joint.m_position, animation->Skeleton().Joint(j).m_position) << j;
            // The root has no bone leading to it, and therefore no parent to measure from.
            if (rest.IsBone(joint.m_incomingBone)) {
                const C3dVector apart = joint.m_position - rest.Joint(rest.ParentOf(j)).m_position;
                EXPECT_NEAR(rest.Bone(joint.m_incomingBone).m_length, apart.Length(), 1e-4) << j;
            }
        }
    }
    EXPECT_GT(read, 0);
}

TEST(BvhSamples, BodyPartsAreOneSolidPerBone) {
    const std::vector<fs::path> files = BvhSamples();
    if (files.empty()) {
        GTEST_SKIP() << "no BVH sample files";
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto animation = std::make_unique<CAnimation>();
        const bool skeleton = Import(file, *animation, AnimationImportKind::Frames).read;
        std::ostringstream messages;
        CCliPrompter prompter(CliAnswers{}, messages);
        CMesh mesh;
        MeshIoFailure failure;
        const bool read = ImportMesh(mesh, file.string(), prompter, failure).has_value();
        EXPECT_EQ(read, skeleton) << failure.reason;
        if (read) {
            // In a tree each joint but the root hangs on one bone, so 20 joints give 19 bones.
            const int bones = animation->Skeleton().UsedJoints() - 1;
            EXPECT_EQ(mesh.TriGroupCount(), bones);
            EXPECT_EQ(mesh.VertexGroupCount(), bones);
            EXPECT_EQ(mesh.MeshName(), "mesh");
            EXPECT_GT(mesh.TexVertexCount(), 0);
        }
    }
}

// The independent reading.
using Matrix = std::array<std::array<double, 3>, 3>;

// Applied to a vector, the product lets b act first and a after it, which is why parents stand on
// the left further down.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                m[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return m;
}

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& v) {
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i) {
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    }
    return r;
}

// The right-handed rotation about axis (0 x, 1 y, 2 z) by degrees.
Matrix AxisTurn(int axis, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    Matrix m{};
    m[axis][axis] = 1.0;
    // The other two axes in cyclic order keep the turn right-handed for each axis: for z, p is x
    // and q is y, so 90 degrees takes x to y; for y, p is z and q is x.
    const int p = (axis + 1) % 3, q = (axis + 2) % 3;
    m[p][p] = c;
    m[p][q] = -s;
    m[q][p] = s;
    m[q][q] = c;
    return m;
}

// A parent of -1 marks a joint without one; an End Site has an offset and keeps an empty channel
// list.
struct ReferenceJoint {
    int parent = -1;
    std::array<double, 3> offset{};
    std::vector<std::string> channels;
};

// Each frame is one flat row of values, joint after joint in declaration order, so reading it
// needs the channel lists in joints.
struct ReferenceFile {
    std::vector<ReferenceJoint> joints; // in the order they are declared, End Sites included
    std::vector<std::vector<double>> frames;
};

ReferenceFile ReadReference(const fs::path& file) {
    ReferenceFile ref;
    std::ifstream in(file);
    std::string word;
    // The stack of joints whose braces are open; its top owns the OFFSET and CHANNELS lines being
    // read.
    std::vector<int> open;
    int declared = -1;
    while (in >> word && word != "MOTION") {
        if (word == "ROOT" || word == "JOINT" || word == "End") {
            // Drops the rest of the line, the joint's name or the word Site, so that it is not
            // taken for a keyword.
            std::getline(in, word);
            ReferenceJoint joint;
            // The new joint's own brace is not open yet, so the top of the stack is its parent.
            joint.parent = open.empty() ? -1 : open.back();
            ref.joints.push_back(joint);
            declared = static_cast<int>(ref.joints.size()) - 1;
        } else if (word == "{") {
            open.push_back(declared);
        } else if (word == "}") {
            open.pop_back();
        } else if (word == "OFFSET") {
            auto& offset = ref.joints[open.back()].offset;
            in >> offset[0] >> offset[1] >> offset[2];
        } else if (word == "CHANNELS") {
            int count = 0;
            in >> count;
            auto& channels = ref.joints[open.back()].channels;
            channels.resize(count);
            for (std::string& channel : channels) {
                in >> channel;
            }
        }
    }
    int frames = 0;
    in >> word >> frames >> word >> word >> word; // Frames: N Frame Time: T
    std::size_t values = 0;
    for (const ReferenceJoint& joint : ref.joints) {
        // The channel counts add up to the length of a motion line: a root with six and two joints
        // with three each make 12.
        values += joint.channels.size();
    }
    ref.frames.resize(frames, std::vector<double>(values));
    for (auto& frame : ref.frames) {
        for (double& value : frame) {
            in >> value;
        }
    }
    return ref;
}

// Every joint's position in frame f (counted from 0 over the motion lines).
std::vector<std::array<double, 3>> ReferencePose(const ReferenceFile& ref, int f) {
    std::vector<std::array<double, 3>> positions(ref.joints.size());
    std::vector<Matrix> turns(ref.joints.size());
    // Runs on across all the joints, since the frame's values are not divided by joint.
    std::size_t next = 0;
    // A joint is declared after its parent, so the parent's position and turn are ready when
    // needed.
    for (std::size_t j = 0; j < ref.joints.size(); ++j) {
        const ReferenceJoint& joint = ref.joints[j];
        std::array<double, 3> local = joint.offset;
        Matrix turn = AxisTurn(0, 0.0);
        for (const std::string& channel : joint.channels) {
            const double value = ref.frames[f][next++];
            // The first letter gives the axis: X, Y and Z become 0, 1 and 2.
            const int axis = channel[0] - 'X';
            if (channel.substr(1) == "position") {
                local[axis] = value;
            } else {
                // Multiplying on the right keeps the listed order: Zrotation, Yrotation, Xrotation
                // gives Z * Y * X, so the X turn reaches a vector first.
                turn = Multiply(turn, AxisTurn(axis, value));
            }
        }
        if (joint.parent < 0) {
            positions[j] = local;
            turns[j] = turn;
            continue;
        }
        // The offset is turned by the parent's accumulated turn; the joint's own rotation moves
        // its children, not itself.
        const std::array<double, 3> moved = Apply(turns[joint.parent], local);
        for (int i = 0; i < 3; ++i) {
            positions[j][i] = positions[joint.parent][i] + moved[i];
        }
        turns[j] = Multiply(turns[joint.parent], turn);
    }
    return positions;
}

class BvhCapture : public testing::TestWithParam<const char*> {};

TEST_P(BvhCapture, PosedJointsAgreeWithAnIndependentReading) {
    std::optional<fs::path> folder = SampleFolder("bvh");
    if (!folder) {
        GTEST_SKIP() << "no BVH sample files";
    }
    const fs::path file = *folder / GetParam();
    auto animation = std::make_unique<CAnimation>();
    const Imported imported = Import(file, *animation, AnimationImportKind::Frames);
    ASSERT_TRUE(imported.read) << imported.reason;
    const ReferenceFile ref = ReadReference(file);
    // Both sides count End Sites as joints and keep the file's order, so index j means the same
    // joint in both; a different count would make the loop below meaningless.
    ASSERT_EQ(static_cast<int>(ref.joints.size()), animation->Skeleton().UsedJoints());
    const int last = static_cast<int>(ref.frames.size()) - 1;
    // Samples the start, the inside and the end: with 300 motion lines last is 299 and f takes 0,
    // 1, 99, 149 and 299.
    for (int f : {0, 1, last / 3, last / 2, last}) {
        SCOPED_TRACE("motion line " + std::to_string(f + 1));
        // Frame 0 of the import is the rest pose; motion line f + 1 is frame f + 1.
        ASSERT_TRUE(animation->ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr, f + 1, false));
        const auto expected = ReferencePose(ref, f);
        for (std::size_t j = 0; j < expected.size(); ++j) {
            const C3dVector& posed = animation->Skeleton().Joint(static_cast<int>(j)).m_position;
            EXPECT_NEAR(posed.x, expected[j][0], 2e-3) << "joint " << j;
            EXPECT_NEAR(posed.y, expected[j][1], 2e-3) << "joint " << j;
            EXPECT_NEAR(posed.z, expected[j][2], 2e-3) << "joint " << j;
        }
    }
}

// A CMU capture in Z Y X, one with Z X Y, and the mixed-order conversion.
INSTANTIATE_TEST_SUITE_P(Captures, BvhCapture,
                         testing::Values("01_01.bvh", "10_01.bvh", "02_02.bvh"),
                         [](const auto& info) {
                             // gtest allows letters, digits and underscores in a test name, so the
                             // extension is cut off: 01_01.bvh becomes file_01_01.
                             std::string name = info.param;
                             return "file_" + name.substr(0, name.find('.'));
                         });

} // namespace
