// Quake 2 and Heretic II models through the program's imports: the body-part import reads the
// frame the user picks, the animation import every frame of the sequence; the sample files of
// other people's making import with the triangles assimp reads in them, or are refused with a
// reason.
#include "cli/CCliPrompter.h"
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "CScriptedPrompter.h"
#include "KeyFrameFixtures.h"
#include "MeshFixtures.h"
#include "TestFiles.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace keyframe_fixtures;

// The frame count as the file's header gives it (offset 40 of a Quake 2 header).
int HeaderFrameCount(const std::string& bytes) {
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i) {
        count = count << 8 | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(40 + i)]);
    }
    return static_cast<int>(count);
}

// Every frame, as the command-line tool imports by default.
std::optional<std::string> ImportAllFrames(CAnimation& animation, const std::string& path,
                                           MeshIoFailure& failure) {
    std::ostringstream messages;
    CCliPrompter prompter(CliAnswers{}, messages);
    return ImportAnimation(animation, path, prompter, failure);
}

TEST(KeyFrameImport, TheBodyPartImportReadsTheChosenFrame) {
    for (const char* extension : {".md2", ".fm"}) {
        SCOPED_TRACE(extension);
        const ModelPlan plan = TwoTriangleModel({"stand1", "stand2", "run1", "run2"});
        const std::string path =
            WriteFile(TestFolder() / (std::string("knight") + extension),
                      extension == std::string(".md2") ? BuildMd2(plan) : BuildFm(plan));
        CScriptedPrompter prompter;
        ScriptedAnswer frame;
        frame.data = 2; // "run1" in the frame tree
        prompter.Queue(frame);
        prompter.QueueText("knight");
        CMesh mesh;
        MeshIoFailure failure;
        ASSERT_TRUE(ImportMesh(mesh, path, prompter, failure)) << failure.reason;
        ASSERT_EQ(prompter.Questions().size(), 2u);
        EXPECT_EQ(prompter.Questions()[0].kind, "ChooseFrame");
        EXPECT_EQ(prompter.Questions()[0].list,
                  (std::vector<std::string>{"stand1", "stand2", "run1", "run2"}));
        EXPECT_EQ(mesh.ObjectName(), "run1");
        EXPECT_EQ(mesh.MeshName(), "knight");
        EXPECT_EQ(mesh.VertexCount(), 4);
        EXPECT_EQ(mesh.TriangleCount(), 2);
    }
}

TEST(KeyFrameImport, TheAnimationImportGivesEveryFrame) {
    for (const char* extension : {".md2", ".fm"}) {
        SCOPED_TRACE(extension);
        const ModelPlan plan = TwoTriangleModel({"stand1", "stand2", "run1", "run2", "run3"});
        const std::string path =
            WriteFile(TestFolder() / (std::string("knight") + extension),
                      extension == std::string(".md2") ? BuildMd2(plan) : BuildFm(plan));
        auto animation = std::make_unique<CAnimation>();
        MeshIoFailure failure;
        ASSERT_TRUE(ImportAllFrames(*animation, path, failure)) << failure.reason;
        EXPECT_EQ(animation->FrameCount(), 5);
        EXPECT_EQ(animation->Kind(), ANIMATION_KIND_VERTEX);
        // The last frame poses a model of the file's vertices with the last frame's bytes.
        CMesh model;
        for (int v = 0; v < 4; ++v) {
            model.AddVertex({0, 0, 0});
        }
        CMesh posed;
        ASSERT_TRUE(posed.CopyFrom(model));
        ASSERT_TRUE(animation->ApplyPose(&posed, {}, &model, 4, false));
        EXPECT_EQ(posed.Vertices()[1],
                  C3dVector((20 + 1) * 0.5f - 10, 20 + 2.0f, 2 * (20 + 3) + 1.0f));
    }
}

TEST(KeyFrameImport, SampleModelsImportWithAssimpsTrianglesOrAreRefused) {
    std::optional<fs::path> folder = SampleFolder("md2");
    if (!folder) {
        GTEST_SKIP() << "no sample files of kind md2";
    }
    int imported = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
        if (entry.path().extension() != ".md2") {
            continue;
        }
        const std::string path = entry.path().string();
        SCOPED_TRACE(entry.path().filename().string());
        CScriptedPrompter prompter;
        prompter.QueueText("frame 0");
        prompter.QueueText("sample");
        CMesh mesh;
        BuildSquare(mesh);
        const std::string before = DumpMesh(mesh);
        MeshIoFailure failure;
        const bool read = ImportMesh(mesh, path, prompter, failure).has_value();
        if (!read) {
            EXPECT_FALSE(failure.reason.empty());
            EXPECT_EQ(DumpMesh(mesh), before);
            continue;
        }
        ++imported;
        ExpectValidIndices(mesh);
        // Only files we read go to assimp: its reader of this version crashes on the broken ones.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        ASSERT_NE(scene, nullptr) << "assimp refuses a file we read: " << importer.GetErrorString();
        unsigned faces = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            faces += scene->mMeshes[m]->mNumFaces;
        }
        EXPECT_EQ(static_cast<unsigned>(mesh.TriangleCount()), faces);

        auto animation = std::make_unique<CAnimation>();
        ASSERT_TRUE(ImportAllFrames(*animation, path, failure)) << failure.reason;
        EXPECT_EQ(animation->FrameCount(), HeaderFrameCount(ReadWholeFile(entry.path())));
        EXPECT_EQ(animation->VerticesPerFrame(), mesh.VertexCount());
    }
    EXPECT_GT(imported, 0);
}

} // namespace
