// File > Export > "&Skeleton...": where the two files go, what the status line says, and that the
// shown model is the one written.
#include "app/CMainFrame.h"

#include "CMainFrameHarness.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Imports a one-triangle model in SetUp, gives it a single root joint, runs the export command and
// reads the written files back from disk. The expected folder comes from the model's source path,
// so the import has to succeed before either test means anything.
const char* const kTriangle = "v 0 0 0\nv 10 0 0\nv 0 10 0\ng skin\nf 1 2 3\n";

class SkeletonExportCommand : public ::testing::Test, protected CMainFrameHarness {
protected:
    void SetUp() override {
        CreateFrame();
        // A subfolder of its own, which a test can delete without touching the rest of the test
        // folder.
        m_folder = TestFolder() / "models";
        fs::create_directory(m_folder);
        const std::string path = WriteFile(m_folder / "tri.obj", kTriangle);
        m_prompter.QueueText("tri");
        ASSERT_TRUE(Frame().OpenDocumentFile(path)) << m_status.m_text;
        Skeleton().CreateRoot("hip");
    }

    fs::path m_folder;
};

// The vertex count sits after the 10-byte identification and the 4-byte version.
unsigned VertexCountOf(const std::string& ms3d) {
    // Bytes 14 and 15 hold the count, low byte first: 3 and 0 give 3. The casts keep bytes above
    // 127 from turning negative. A file too short for them gives 0, which the test's check for a
    // count above 0 rules out as a match.
    return ms3d.size() < 16
               ? 0u
               : static_cast<unsigned char>(ms3d[14]) | static_cast<unsigned char>(ms3d[15]) << 8;
}

TEST_F(SkeletonExportCommand, WritesBothFilesBesideTheModelFile) {
    RunCommand(ID_EXPORT_SKELETON);
    const fs::path ms3d = fs::path(Frame().m_model.SourcePath()).parent_path() / "skel.ms3d";
    EXPECT_EQ(m_status.m_text, "Exported Skeleton: " + ms3d.string());
    EXPECT_EQ(VertexCountOf(ReadWholeFile(ms3d)),
              static_cast<unsigned>(Frame().m_displayModel.VertexCount()));
    EXPECT_GT(Frame().m_displayModel.VertexCount(), 0);
    EXPECT_EQ(ReadWholeFile(ms3d.parent_path() / "tweak.txt"),
              "Joints:   1\n0.0 0.0 0.0 0.0 0.0 0.0 0      0 // hip\n");
}

TEST_F(SkeletonExportCommand, AFolderGoneSinceTheImportIsSaidOnTheStatusLine) {
    fs::remove_all(m_folder);
    RunCommand(ID_EXPORT_SKELETON);
    EXPECT_EQ(m_status.m_text,
              "Could not export the skeleton: 'skel.ms3d': the file could not be created");
    // The failed export must not create the folder again.
    EXPECT_FALSE(fs::exists(m_folder));
}

} // namespace
