/*
 * Runs imports and exports by file path through the dispatch functions, with a scripted prompter
 * standing in for the user. Each test queues its answers in the order the questions will come,
 * makes the call, then checks the mesh or animation, the questions asked or the text left in
 * m_failure. The input files are built from object plans and written to a temporary folder.
 */
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "C3dsFixtures.h"
#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace c3ds_fixtures;

class C3dsDispatch : public CTempFolderTest {
protected:
    CScriptedPrompter m_prompter;
    MeshIoFailure m_failure;
};

TEST_F(C3dsDispatch, BodyPartsOfSeveralObjectsOfferLoadAllThenAskTheName) {
    const std::string path = Write("pair.3ds", File({Quad("box", 0, true), Tetrahedron("ball")}));
    m_prompter.QueueOk();
    m_prompter.QueueText("hero");
    CMesh mesh;
    ASSERT_TRUE(ImportMesh(mesh, path, m_prompter, m_failure)) << m_failure.reason;
    // Both objects land in one mesh: 4 + 4 vertices, and the quad's 2 triangles with the
    // tetrahedron's 4.
    EXPECT_EQ(mesh.VertexCount(), 8);
    EXPECT_EQ(mesh.TriangleCount(), 6);
    EXPECT_EQ(mesh.MeshName(), "hero");
    EXPECT_EQ(VertexGroupNames(mesh), (std::vector<std::string>{"box", "ball"}));
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "AskImportOption");
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Please enter a name for this mesh:");
}

TEST_F(C3dsDispatch, ARefusedFileKeepsTheMeshAndSaysWhy) {
    ObjectPlan broken = Quad("box", 0, false);
    // The quad has vertices 0 to 3, so the third corner of this face points outside the object.
    broken.faces.push_back({0, 1, 9});
    const std::string path = Write("broken.3ds", File({broken}));
    CMesh mesh;
    BuildSquare(mesh);
    // The dump is taken before the import, so the comparison at the end shows that a refusal
    // leaves the caller's mesh as it was.
    const std::string before = DumpMesh(mesh);
    EXPECT_FALSE(ImportMesh(mesh, path, m_prompter, m_failure));
    EXPECT_NE(m_failure.reason.find("names vertex 9"), std::string::npos) << m_failure.reason;
    EXPECT_EQ(DumpMesh(mesh), before);
}

TEST_F(C3dsDispatch, SavedModelsReadBackThroughTheImport) {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.EnsureDefaults();
    const std::string target = (m_dir / "out.3ds").string();
    std::optional<std::string> written = ExportMesh(mesh, target, m_prompter, m_failure);
    ASSERT_TRUE(written) << m_failure.reason;
    CMesh back;
    // Queued only after the export has returned, so the import is what takes it.
    m_prompter.QueueText("again");
    ASSERT_TRUE(ImportMesh(back, target, m_prompter, m_failure)) << m_failure.reason;
    EXPECT_EQ(back.TriangleCount(), mesh.TriangleCount());
}

TEST_F(C3dsDispatch, AnAnimationImportReadsTheChosenSequence) {
    const std::string path = Write(
        "walk.3ds", File({Tetrahedron("jump1"), Quad("walk1", 0, true), Quad("walk2", 1, false)}));
    // "Select Frame", then the sequence 'walk' in the frame tree.
    ScriptedAnswer selectFrame;
    selectFrame.ok = false;
    m_prompter.Queue(selectFrame);
    ScriptedAnswer walk;
    walk.data = -3; // the frame tree's item of sequence 1
    m_prompter.Queue(walk);
    auto animation = std::make_unique<CAnimation>();
    // Objects whose names differ only in the trailing number form one sequence: jump1 is sequence
    // 0, walk1 and walk2 are sequence 1. Hence the name without its number, and two frames.
    ASSERT_TRUE(ImportAnimation(*animation, path, m_prompter, m_failure)) << m_failure.reason;
    EXPECT_EQ(animation->Name(), "walk");
    EXPECT_EQ(animation->FrameCount(), 2);
    EXPECT_EQ(animation->Kind(), ANIMATION_KIND_VERTEX);
    EXPECT_FALSE(ImportSkeleton(*animation, path, m_prompter, m_failure));
    EXPECT_EQ(m_failure.reason, "3D Studio Files (*.3ds) hold no skeleton");
}

} // namespace
