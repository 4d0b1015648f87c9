// Packages through the import dispatch: body parts, animations and skeletons from a SkelModel the
// user chooses, and what a package without one says.
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "PackageFixtures.h"

#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace package_fixtures;

// Each test queues its answers before it imports. The prompter hands them out in that order and
// records every question, so the tests can check both what was asked and how often. Google Test
// builds a new fixture for each test, so no answers or questions carry over.
class PackageDispatchTest : public CTempFolderTest {
protected:
    // Writes the file again on each call and returns its path. The models are offered in the order
    // given here, so index 0 picks hero and index 1 villain.
    std::string TwoModels() {
        return Write("models.ums",
                     Text(BuildSkelPackage({{"hero", Hero()}, {"villain", Villain()}})));
    }
    CScriptedPrompter m_prompter;
};

TEST_F(PackageDispatchTest, BodyPartsAreTheChosenMeshOfTheChosenModel) {
    m_prompter.QueueIndex(0); // hero
    m_prompter.QueueIndex(1); // its second mesh
    CMesh mesh;
    MeshIoFailure failure;
    ASSERT_TRUE(ImportMesh(mesh, TwoModels(), m_prompter, failure)) << failure.reason;
    EXPECT_EQ(m_prompter.Captions(),
              (std::vector<std::string>{"Type or select name of model to load",
                                        "Type or select name of mesh to load"}));
    // Mesh names are made from the model's name and a number that counts from 1, so the answer
    // with index 1 gives hero_mesh002.
    EXPECT_EQ(m_prompter.Questions()[1].list,
              (std::vector<std::string>{"hero_mesh001", "hero_mesh002"}));
    // The reader names the mesh, so the user is not asked for a name.
    EXPECT_EQ(mesh.MeshName(), "hero_mesh002");
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.TriangleCount(), 1);

    // A model with one mesh is read without the mesh question.
    CScriptedPrompter villainOnly;
    // A prompter of its own starts with no questions recorded, so the count below is that of this
    // import alone.
    villainOnly.QueueIndex(1);
    ASSERT_TRUE(ImportMesh(mesh, TwoModels(), villainOnly, failure)) << failure.reason;
    EXPECT_EQ(villainOnly.Questions().size(), 1u);
    EXPECT_EQ(mesh.MeshName(), "villain_mesh001");
}

TEST_F(PackageDispatchTest, CancelledOrModelessPackagesLeaveTheMesh) {
    PackagePlan textures;
    textures.objects = {{"wall", "Texture", {1}}};
    const std::string modeless = Write("walls.u", Text(BuildPackage(textures)));
    CMesh mesh;
    // This one vertex marks the user's mesh. It must survive both the cancelled and the refused
    // import.
    mesh.AddVertex({1, 2, 3});
    MeshIoFailure failure;
    m_prompter.QueueCancel();
    EXPECT_FALSE(ImportMesh(mesh, TwoModels(), m_prompter, failure));
    // A cancel is told apart from a fault through the failure object, as ImportMesh returns no
    // mesh in either case.
    EXPECT_TRUE(failure.Cancelled());
    EXPECT_FALSE(ImportMesh(mesh, modeless, m_prompter, failure));
    EXPECT_EQ(failure.reason, "the package holds no SkelModel");
    EXPECT_EQ(mesh.VertexCount(), 1);

    auto animation = std::make_unique<CAnimation>();
    EXPECT_FALSE(ImportAnimation(*animation, modeless, m_prompter, failure));
    EXPECT_EQ(failure.reason, "the package holds no SkelModel");
    m_prompter.QueueCancel();
    EXPECT_FALSE(ImportAnimation(*animation, TwoModels(), m_prompter, failure));
    EXPECT_TRUE(failure.Cancelled());
}

TEST_F(PackageDispatchTest, AnimationsAreASequenceAndSkeletonsOneFrameOfTheChosenModel) {
    m_prompter.QueueIndex(0); // hero
    ScriptedAnswer run;       // the sequence "run" (sequence s is the tree item -2 - s)
    // With s = 1, the second sequence, the item is -2 - 1 = -3.
    run.data = -3;
    m_prompter.Queue(run);
    auto animation = std::make_unique<CAnimation>();
    MeshIoFailure failure;
    ASSERT_TRUE(ImportAnimation(*animation, TwoModels(), m_prompter, failure)) << failure.reason;
    // Hero has three walk frames and two run frames, so a count of 2 shows that only the chosen
    // sequence was read.
    EXPECT_EQ(animation->FrameCount(), 2);
    EXPECT_EQ(animation->JointsPerFrame(), 3);
    EXPECT_EQ(animation->Name(), "run");
    EXPECT_EQ(animation->FrameRate(), 24.0f);
    EXPECT_EQ(animation->Skeleton().FindJoint("head"), 2);

    CScriptedPrompter skeletonPrompter;
    skeletonPrompter.QueueIndex(0);
    ScriptedAnswer frame;
    // An answer of 0 or more is a single frame, counted from 0 over the whole model, where a
    // sequence is a number of -2 or less.
    frame.data = 1; // walk_002
    skeletonPrompter.Queue(frame);
    auto holder = std::make_unique<CAnimation>();
    ASSERT_TRUE(ImportSkeleton(*holder, TwoModels(), skeletonPrompter, failure)) << failure.reason;
    EXPECT_EQ(holder->Skeleton().UsedJoints(), 3);
    EXPECT_EQ(holder->FrameCount(), 1);
}

} // namespace
