/*
 * Saves models with SaveScm and loads them with ReadProjectFile, which fills a ProjectContents
 * with the meshes, the skeleton and the first animation. The tests compare what was loaded with
 * the model in memory, and cut or splice the saved bytes to check incomplete files and files
 * without animations. In a loaded project the vertices are absolute, although the file stores them
 * relative to joints, so the joints' positions decide where the mesh ends up.
 */
#include "formats/CProjectFile.h"
#include "formats/CScmFile.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"

#include "CTempFolderTest.h"
#include "MeshFixtures.h"
#include "ScmFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

class ProjectFile : public CTempFolderTest {};

TEST_F(ProjectFile, ReadsEveryMeshTheSkeletonAndTheFirstAnimationWithoutAQuestion) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    const std::string path = In("hero.kvr");
    SaveScm(model, path, skeleton.get(), {}, true);

    auto contents = std::make_unique<ProjectContents>();
    MeshIoFailure failure;
    ASSERT_TRUE(ReadProjectFile(path, *contents, failure)) << failure.reason;
    ASSERT_EQ(contents->meshes.size(), 1u);
    const CMesh& mesh = *contents->meshes[0];
    EXPECT_EQ(mesh.MeshName(), "hero");
    EXPECT_EQ(mesh.SourcePath(), FullPath(path));
    EXPECT_EQ(mesh.TriangleCount(), model.TriangleCount());
    EXPECT_EQ(mesh.LodRecords().RecordCount(), 2);
    // A project's mesh is there to be edited, so it must be able to grow beyond the counts it was
    // loaded with.
    EXPECT_FALSE(mesh.IsFixedCapacity());

    const CSkeleton& read = contents->skeletonAnim.Skeleton();
    EXPECT_EQ(read.UsedJoints(), 3);
    EXPECT_EQ(read.ParentOf(read.FindJoint("head")), read.FindJoint("spine"));
    // The saved file has one animation of a single frame, "baseframe". It reaches both the
    // skeleton's own frames and the separate animation, so both are checked.
    EXPECT_EQ(contents->skeletonAnim.FrameCount(), 1);
    EXPECT_EQ(contents->animation.Name(), "baseframe");
    EXPECT_EQ(contents->animation.FrameCount(), 1);
    EXPECT_EQ(contents->animation.JointsPerFrame(), 3);
    EXPECT_EQ(contents->animation.Kind(), ANIMATION_KIND_SCM);
    EXPECT_EQ(contents->animation.Path(), FullPath(path));
}

TEST_F(ProjectFile, AFileWithoutJointsGivesNoSkeletonAndNoAnimation) {
    CMesh model;
    BuildQuadRow(model, 2);
    model.SetMeshName("row");
    const std::string path = In("row.kvr");
    SaveScm(model, path, nullptr, {}, false);
    auto contents = std::make_unique<ProjectContents>();
    // The two frames put here beforehand must be gone after the read: a file without joints has to
    // clear an old animation, not just leave it alone.
    contents->animation.AllocJointFrames(2, 1);
    MeshIoFailure failure;
    ASSERT_TRUE(ReadProjectFile(path, *contents, failure)) << failure.reason;
    EXPECT_EQ(contents->meshes.size(), 1u);
    EXPECT_TRUE(contents->skeletonAnim.Skeleton().IsEmpty());
    EXPECT_EQ(contents->animation.FrameCount(), 0);
}

TEST_F(ProjectFile, AFileThatCannotBeReadWholeGivesNothing) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    const std::string path = In("hero.kvr");
    SaveScm(model, path, skeleton.get(), {}, false);
    // The whole content is kept in memory, since the loop overwrites the file and takes each
    // shorter version from these bytes.
    const std::string bytes = ReadWholeFile(path);
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    const auto joints = static_cast<std::size_t>(file.SeekSection(3));
    file.Close();
    // The second cut falls ten bytes into the joint section, after a complete mesh, and the third
    // only loses the tail, after complete joints. Parts that were read before the failure must
    // still be withheld, so that a caller never gets half a project.
    for (std::size_t cut : {std::size_t{600}, joints + 10, bytes.size() - 20}) {
        SCOPED_TRACE(cut);
        WriteFile(path, bytes.substr(0, cut));
        auto contents = std::make_unique<ProjectContents>();
        MeshIoFailure failure;
        EXPECT_FALSE(ReadProjectFile(path, *contents, failure));
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_TRUE(contents->meshes.empty());
        EXPECT_TRUE(contents->skeletonAnim.Skeleton().IsEmpty());
    }
    auto contents = std::make_unique<ProjectContents>();
    MeshIoFailure failure;
    EXPECT_FALSE(ReadProjectFile(In("missing.kvr"), *contents, failure));
    EXPECT_EQ(failure.reason, "the file could not be opened");
}

// Joints "hip" (the root), "spine" 12.5 above it and "foot" at footOffset from the spine,
// placed as a user would place them; each has two vertices of its own. One vertex has no group
// (the file binds it to the root) and one lies wholly on its second group (the file binds it to
// no joint).
void BuildPlacedModel(CMesh& mesh, CSkeleton& skeleton, const C3dVector& footOffset) {
    // The joints get numbers 0, 1 and 2, and the loop below creates their vertex groups in the
    // same order. Group and joint numbers therefore agree, which the last vertex relies on when it
    // is given hip and foot as groups.
    const int hip = skeleton.CreateRoot("hip");
    const int spine = skeleton.AddJoint(hip, "hip_b", "spine");
    const int foot = skeleton.AddJoint(spine, "spine_b", "foot");
    skeleton.Joint(hip).m_position = {1.3f, 35.7f, -0.45f};
    skeleton.Joint(spine).m_position = skeleton.Joint(hip).m_position + C3dVector{0, 12.5f, 0};
    skeleton.Joint(foot).m_position = skeleton.Joint(spine).m_position + footOffset;
    skeleton.MoveJoint(hip, {0, 0, 0}); // the bones take their lengths from the positions
    for (int joint : {hip, spine, foot}) {
        const int group = mesh.CreateVertexGroup(skeleton.Joint(joint).m_name);
        const C3dVector at = skeleton.Joint(joint).m_position;
        mesh.SetVertexGroups(mesh.AddVertex(at + C3dVector{0.37f, 0.11f, -0.2f}), group, MESH_NONE,
                             0);
        mesh.SetVertexGroups(mesh.AddVertex(at + C3dVector{-0.5f, 0.9f, 0.33f}), group, MESH_NONE,
                             0);
    }
    // The loop made vertices 0 to 5, so the one without a group is 6 and the one wholly on its
    // second group is 7, a number a later test uses. Weight 255 puts all of the weight on the
    // second group.
    mesh.AddVertex({5.1f, 2.2f, 0.3f});
    mesh.SetVertexGroups(mesh.AddVertex({2.2f, 3.3f, 4.4f}), hip, foot, 255);
    for (int t = 0; t < 4; ++t) {
        // The four triangles are (0, 1, 2), (2, 3, 4), (4, 5, 6) and (6, 7, 0); the remainder
        // wraps the last corner from 8 to 0, so that all eight vertices are used.
        mesh.AddTriangle(2 * t, 2 * t + 1, (2 * t + 2) % mesh.VertexCount());
    }
    mesh.SetMeshName("placed");
}

struct PlacedCase {
    const char* name;
    C3dVector footOffset;
    C3dVector footOffsetRead; // as the file gives it back
    // The text SaveScm returns about what the file could not hold, empty when nothing was lost.
    const char* notKept;
};

// Googletest finds this by the type's namespace and prints the case's name in messages; without it
// the raw bytes of the struct would appear.
void PrintTo(const PlacedCase& c, std::ostream* out) {
    *out << c.name;
}

// The temporary folder's fixture is already a googletest fixture, so only the parameter interface
// is added; TestWithParam would bring in a second Test base.
class PlacedJoints : public CTempFolderTest, public testing::WithParamInterface<PlacedCase> {};

// A saved project loads with its joints where the user put them (within the file's 1/256 per
// level from the root) and its mesh in absolute positions where it was. An offset beyond the
// file's range is held at its end and reported, and the mesh still comes back in place.
TEST_P(PlacedJoints, ALoadedProjectHasItsJointsAndMeshWhereTheyWere) {
    const PlacedCase& c = GetParam();
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildPlacedModel(model, *skeleton, c.footOffset);
    const std::string path = In("placed.kvr");
    EXPECT_EQ(SaveScm(model, path, skeleton.get(), {}, false), c.notKept);

    auto contents = std::make_unique<ProjectContents>();
    MeshIoFailure failure;
    ASSERT_TRUE(ReadProjectFile(path, *contents, failure)) << failure.reason;
    const CSkeleton& read = contents->skeletonAnim.Skeleton();
    const C3dVector hip = skeleton->Joint(skeleton->FindJoint("hip")).m_position;
    const C3dVector spine = skeleton->Joint(skeleton->FindJoint("spine")).m_position;
    const struct {
        const char* name;
        C3dVector at;
        // The root counts as level 1. A joint's offset from its parent loses up to 1/256 in the
        // file, and the losses add up along the chain: up to 3/256 for the foot.
        int level;
        float boneLength;
    } expected[] = {{"hip", hip, 1, 0.0f},
                    {"spine", spine, 2, 12.5f},
                    {"foot", spine + c.footOffsetRead, 3, c.footOffsetRead.Length()}};
    for (const auto& joint : expected) {
        SCOPED_TRACE(joint.name);
        const int j = read.FindJoint(joint.name);
        ASSERT_NE(j, -1);
        const C3dVector at = read.Joint(j).m_position;
        const float within = static_cast<float>(joint.level) / 256.0f;
        EXPECT_NEAR(at.x, joint.at.x, within);
        EXPECT_NEAR(at.y, joint.at.y, within);
        EXPECT_NEAR(at.z, joint.at.z, within);
        // The root has no incoming bone, so there is no length to check. The others must have one
        // worked out from the offsets read, about 41.06 for the foot at (-3.1, -40.2, -7.77).
        if (joint.level > 1) {
            const double length = read.Bone(read.Joint(j).m_incomingBone).m_length;
            EXPECT_GT(length, 0.0);
            EXPECT_NEAR(length, joint.boneLength, 2.0 * within);
        }
    }

    ASSERT_EQ(contents->meshes.size(), 1u);
    const CMesh& mesh = *contents->meshes[0];
    EXPECT_FALSE(mesh.IsJointRelative());
    ASSERT_EQ(mesh.VertexCount(), model.VertexCount());
    for (int v = 0; v < model.VertexCount(); ++v) {
        SCOPED_TRACE(v);
        // With the offset held at -128 instead of -200, the foot joint comes back 72 higher, but
        // its vertices may not move with it. They have to be stored relative to the joint as it
        // will be read, not to the joint the user placed.
        EXPECT_NEAR(mesh.Vertices()[v].x, model.Vertices()[v].x, 1.0f / 128.0f);
        EXPECT_NEAR(mesh.Vertices()[v].y, model.Vertices()[v].y, 1.0f / 128.0f);
        EXPECT_NEAR(mesh.Vertices()[v].z, model.Vertices()[v].z, 1.0f / 128.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, PlacedJoints,
    testing::Values(PlacedCase{"negative", {-3.1f, -40.2f, -7.77f}, {-3.1f, -40.2f, -7.77f}, ""},
                    PlacedCase{"beyond_the_range",
                               {-3.1f, -200.0f, 0.5f},
                               {-3.1f, -128.0f, 0.5f},
                               "joint positions"}),
    [](const testing::TestParamInfo<PlacedCase>& info) { return std::string(info.param.name); });

// A file whose joints come without an animation places the mesh at the joints as the skeleton
// read leaves them, without rotation.
TEST_F(ProjectFile, WithoutAFrameTheMeshGoesToTheJointsAsRead) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildPlacedModel(model, *skeleton, {-3.1f, -40.2f, -7.77f});
    const std::string path = In("placed.kvr");
    SaveScm(model, path, skeleton.get(), {}, false);
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    const auto animations = static_cast<std::size_t>(file.SeekSection(5));
    const auto bounds = static_cast<std::size_t>(file.SeekSection(6));
    // Read straight from the file, this mesh keeps its vertices relative to the joints, which
    // gives the loop below the exact starting values.
    CMesh stored;
    ASSERT_TRUE(file.ReadMesh(stored, 0));
    file.Close();
    const std::string bytes = ReadWholeFile(path);
    // The animation section shrinks to a count of zero, and what follows it is kept unchanged, so
    // the later sections must be found from the content before them and not at fixed places.
    WriteFile(path, bytes.substr(0, animations) + std::string(4, '\0') + bytes.substr(bounds));

    auto contents = std::make_unique<ProjectContents>();
    MeshIoFailure failure;
    ASSERT_TRUE(ReadProjectFile(path, *contents, failure)) << failure.reason;
    EXPECT_EQ(contents->skeletonAnim.FrameCount(), 0);
    const CSkeleton& read = contents->skeletonAnim.Skeleton();
    ASSERT_EQ(contents->meshes.size(), 1u);
    const CMesh& mesh = *contents->meshes[0];
    EXPECT_FALSE(mesh.IsJointRelative());
    ASSERT_EQ(mesh.VertexCount(), stored.VertexCount());
    for (int v = 0; v < stored.VertexCount(); ++v) {
        const int joint = stored.VertexGroup1(v);
        // Group numbers serve as joint numbers here. The comparison is exact because the loaded
        // position must be this very sum, with no rotation applied on the way.
        const C3dVector at = joint == MESH_NONE ? C3dVector{} : read.Joint(joint).m_position;
        EXPECT_EQ(mesh.Vertices()[v], stored.Vertices()[v] + at) << v;
    }
    // The vertex wholly on its second group is bound to no joint and keeps its place.
    EXPECT_EQ(mesh.Vertices()[7], model.Vertices()[7]);
}

} // namespace
