// "Reduce Pol&ygons..." and "Erase LOD" through the main frame: the questions, the status lines,
// the reduced model and its shown copy, "&Undo", Cancel, and a real model's vertex groups.
#include "app/CMainFrame.h"

#include "CMainFrameHarness.h"
#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int GRID = 6; // vertices along each side
constexpr int GRID_TRIANGLES = 2 * (GRID - 1) * (GRID - 1);
const char* const GRID_PATH = "/models/grid.obj";
const char* const ERASE_QUESTION = "Delete all LOD information for this model?";

// A wavy sheet of GRID x GRID vertices, two triangles per cell, one texture vertex per vertex,
// in one triangle group with a material and in no vertex group, so that every collapse is
// allowed and the curvature makes their costs differ.
void BuildWavyGrid(CMesh& mesh) {
    for (int row = 0; row < GRID; ++row) {
        for (int column = 0; column < GRID; ++column) {
            const auto x = static_cast<float>(column);
            const auto y = static_cast<float>(row);
            mesh.AddVertex({x, y, std::sin(x * 1.1f) * std::cos(y * 0.7f)});
            mesh.AddTexVertex({x / GRID, y / GRID, 0});
        }
    }
    const int group = mesh.CreateTriGroup("sheet");
    mesh.SetTriGroupMaterial(group, mesh.AddMaterial("skin", 64, 64));
    for (int row = 0; row + 1 < GRID; ++row) {
        for (int column = 0; column + 1 < GRID; ++column) {
            const int a = row * GRID + column;
            for (const auto& corners : {std::vector<int>{a, a + 1, a + GRID + 1},
                                        std::vector<int>{a, a + GRID + 1, a + GRID}}) {
                const int t = mesh.AddTriangle(corners[0], corners[1], corners[2]);
                mesh.SetTexTriangle(t, corners[0], corners[1], corners[2]);
                mesh.SetTriangleGroup(t, group);
            }
        }
    }
}

ScriptedAnswer Count(int count) {
    ScriptedAnswer answer;
    answer.numbers = {count};
    return answer;
}

// The line "Reduce Pol&ygons..." starts with.
std::string MeshLine(int triangles, int vertices) {
    return "Mesh " + std::string(GRID_PATH) + "; " + std::to_string(triangles) + " triangles, " +
           std::to_string(vertices) + " verteces.";
}

std::string ModelLine(int triangles) {
    return "grid (LOD = " + std::to_string(triangles) + " triangles)";
}

class LodCommandsTest : public testing::Test, protected CMainFrameHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CreateFrame());
        CMainFrame& frame = Frame();
        BuildWavyGrid(frame.m_model);
        frame.m_model.SetMeshName("grid");
        frame.m_model.SetObjectName("grid");
        frame.m_model.SetSourcePath(GRID_PATH);
        frame.RefreshModelDisplay(false);
        ASSERT_NE(frame.m_pModelShape, nullptr);
        frame.SetSelection(frame.m_pModelShape);
        ResetRecords();
    }

    void ResetRecords() {
        m_prompter = CScriptedPrompter();
        m_status.m_history.clear();
    }

    // Runs "Reduce Pol&ygons..." answering the count; the status lines it showed, in order.
    std::vector<std::string> Reduce(int count) {
        ResetRecords();
        m_prompter.Queue(Count(count));
        RunCommand(ID_MODEL_REDUCE_POLYGONS);
        return m_status.m_history;
    }
};

TEST_F(LodCommandsTest, ReducePolygonsAsksForTheCountReducesTheModelAndCanBeUndone) {
    for (int target : {30, 9}) {
        SCOPED_TRACE("target " + std::to_string(target));
        SetUp();
        CMainFrame& frame = Frame();
        const std::string before = DumpMesh(frame.m_model);

        const std::vector<std::string> lines = Reduce(target);
        EXPECT_EQ(m_prompter.Captions(), std::vector<std::string>{"Enter desired polygon count:"});
        const int triangles = frame.m_model.TriangleCount();
        // A collapse removes one or two triangles, and the replay stops before a record that
        // would go below the count.
        EXPECT_GE(triangles, target);
        EXPECT_LE(triangles, target + 1);
        ExpectSoundTriangles(frame.m_model);
        // The refresh of the shown model writes selection lines in between.
        ASSERT_GE(lines.size(), 3u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0], MeshLine(GRID_TRIANGLES, GRID * GRID));
        EXPECT_EQ(lines[1], "Calculating LOD reduction tables...");
        EXPECT_EQ(lines.back(), ModelLine(triangles));
        // The screen shows the reduced model, still selected.
        EXPECT_EQ(frame.m_displayModel.TriangleCount(), triangles);
        ASSERT_NE(frame.m_pModelShape, nullptr);
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        EXPECT_TRUE(frame.IsModified());
        EXPECT_TRUE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));

        RunCommand(ID_EDIT_UNDO);
        EXPECT_EQ(DumpMesh(frame.m_model), before);
        EXPECT_EQ(frame.m_displayModel.TriangleCount(), GRID_TRIANGLES);
        EXPECT_FALSE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));
    }
}

TEST_F(LodCommandsTest, ACountAtOrAboveTheTriangleCountKeepsEveryTriangle) {
    CMainFrame& frame = Frame();
    const std::vector<int> corners = VertexCorners(frame.m_model);
    for (int target : {GRID_TRIANGLES, 200}) {
        SCOPED_TRACE("target " + std::to_string(target));
        const std::vector<std::string> lines = Reduce(target);
        EXPECT_EQ(VertexCorners(frame.m_model), corners);
        EXPECT_EQ(frame.m_model.VertexCount(), GRID * GRID);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), ModelLine(GRID_TRIANGLES));
    }
}

// The first reduction renumbered the model; the second must not replay records made for the
// numbering before it.
TEST_F(LodCommandsTest, ASecondReductionWorksOnTheReducedModelAndUndoGoesBackOneStep) {
    CMainFrame& frame = Frame();
    Reduce(30);
    const std::string first = DumpMesh(frame.m_model);
    const int firstTriangles = frame.m_model.TriangleCount();
    const std::vector<std::string> lines = Reduce(12);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), MeshLine(firstTriangles, frame.m_undoModel.VertexCount()));
    EXPECT_GE(frame.m_model.TriangleCount(), 12);
    EXPECT_LE(frame.m_model.TriangleCount(), 13);
    ExpectSoundTriangles(frame.m_model);

    RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(DumpMesh(frame.m_model), first);
}

TEST_F(LodCommandsTest, CancellingTheCountChangesNothing) {
    CMainFrame& frame = Frame();
    const std::string before = DumpMesh(frame.m_model);
    m_prompter.QueueCancel();
    RunCommand(ID_MODEL_REDUCE_POLYGONS);
    EXPECT_EQ(m_prompter.Captions(), std::vector<std::string>{"Enter desired polygon count:"});
    EXPECT_EQ(DumpMesh(frame.m_model), before);
    EXPECT_EQ(m_status.m_history, std::vector<std::string>{MeshLine(GRID_TRIANGLES, GRID * GRID)});
    EXPECT_FALSE(frame.IsModified());
    EXPECT_FALSE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));
}

TEST_F(LodCommandsTest, AModelWithoutVerticesIsNotAskedAbout) {
    ASSERT_NO_FATAL_FAILURE(CreateFrame());
    ResetRecords();
    RunCommand(ID_MODEL_REDUCE_POLYGONS);
    EXPECT_TRUE(m_prompter.Questions().empty());
    EXPECT_TRUE(m_status.m_history.empty());
    EXPECT_FALSE(Frame().m_commands.IsEnabled(ID_EDIT_UNDO));
}

// The selection sets hold element numbers of the mesh before the reduction, which no longer
// name the same elements.
TEST_F(LodCommandsTest, TheReductionEmptiesTheVertexAndTriangleSelections) {
    CMainFrame& frame = Frame();
    frame.m_editMode = EDIT_MODE_VERTICES;
    frame.m_selectedVertices.SetBits(0, GRID * GRID);
    frame.m_selectedFaces.SetBits(0, GRID_TRIANGLES);
    Reduce(20);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
}

TEST_F(LodCommandsTest, EraseLodClearsTheRecordsOnlyOnOk) {
    struct Case {
        bool ok;
        bool erased;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {true, true, {"LOD information deleted."}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        SetUp();
        CMainFrame& frame = Frame();
        ASSERT_TRUE(frame.m_model.EnsureLodRecords());
        const int records = frame.m_model.LodRecords().RecordCount();
        ASSERT_GT(records, 0);
        if (c.ok) {
            m_prompter.QueueOk();
        } else {
            m_prompter.QueueCancel();
        }
        RunCommand(ID_MODEL_ERASE_LOD);
        ASSERT_EQ(m_prompter.Questions().size(), 1u);
        EXPECT_EQ(m_prompter.Questions()[0].kind, "MessageOkCancel");
        EXPECT_EQ(m_prompter.Questions()[0].caption, ERASE_QUESTION);
        EXPECT_EQ(frame.m_model.LodRecords().RecordCount(), c.erased ? 0 : records);
        EXPECT_EQ(m_status.m_history, c.lines);
        EXPECT_EQ(frame.IsModified(), c.erased);
    }
}

TEST_F(LodCommandsTest, AReductionAfterEraseLodComputesTheRecordsAgain) {
    CMainFrame& frame = Frame();
    ASSERT_TRUE(frame.m_model.EnsureLodRecords());
    m_prompter.QueueOk();
    RunCommand(ID_MODEL_ERASE_LOD);
    ASSERT_EQ(frame.m_model.LodRecords().RecordCount(), 0);
    Reduce(16);
    EXPECT_GE(frame.m_model.TriangleCount(), 16);
    EXPECT_LE(frame.m_model.TriangleCount(), 17);
    ExpectSoundTriangles(frame.m_model);
}

// Real models' vertex groups (one per "g" group of the file) keep their budgeted vertices when
// the model is reduced to half: a group of n >= 8 vertices loses at most n - 8, a smaller one
// none. Where the collapses run out before half, the reduction stops there.
TEST_F(LodCommandsTest, HalvingRealModelsKeepsEveryVertexGroupsBudgetedVertices) {
    const std::optional<fs::path> folder = SampleFolder("obj");
    if (!folder) {
        GTEST_SKIP() << "no sample files at " << QUORVANE_TESTDATA;
    }
    for (const char* name : {"spider.obj"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(CreateFrame());
        CMainFrame& frame = Frame();
        m_prompter.QueueText("model"); // "Load All" when the file holds several objects
        m_prompter.QueueText("model");
        ASSERT_TRUE(frame.ImportBodyParts((*folder / name).string()));
        // The budgets are counted on the model as the reduction sees it, after welding.
        CMesh cleaned;
        ASSERT_TRUE(cleaned.CopyFrom(frame.m_model));
        cleaned.CleanMesh();
        const std::vector<int> sizes = VertexGroupSizes(cleaned);
        ASSERT_GT(sizes.size(), 10u);
        const int half = cleaned.TriangleCount() / 2;

        Reduce(half);
        const CMesh& model = frame.m_model;
        EXPECT_GE(model.TriangleCount(), half);
        EXPECT_LT(model.TriangleCount(), cleaned.TriangleCount() * 3 / 4);
        ExpectSoundTriangles(model);
        const std::vector<int> kept = VertexGroupSizes(model);
        ASSERT_EQ(kept.size(), sizes.size());
        for (std::size_t g = 0; g < sizes.size(); ++g) {
            EXPECT_GE(kept[g], std::min(sizes[g], 8))
                << model.VertexGroupName(int(g)) << " had " << sizes[g];
        }
    }
}

} // namespace
