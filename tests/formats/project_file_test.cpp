#include "formats/CProjectFile.h"
#include "formats/CScmFile.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"

#include "CTempFolderTest.h"
#include "MeshFixtures.h"
#include "ScmFixtures.h"

#include <gtest/gtest.h>

#include <memory>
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
    EXPECT_FALSE(mesh.IsFixedCapacity());

    const CSkeleton& read = contents->skeletonAnim.Skeleton();
    EXPECT_EQ(read.UsedJoints(), 3);
    EXPECT_EQ(read.ParentOf(read.FindJoint("head")), read.FindJoint("spine"));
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
    const std::string bytes = ReadWholeFile(path);
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    const auto joints = static_cast<std::size_t>(file.SeekSection(3));
    file.Close();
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

} // namespace
