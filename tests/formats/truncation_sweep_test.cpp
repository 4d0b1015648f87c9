#include "cli/CCliPrompter.h"
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

// A file cut short must never read as something it is not. Every prefix of every model file the
// import reads, cut at a few dozen points, goes through the program's import entry: either it
// reads, and then its vertices and triangles are those of the whole file up to the cut (the last
// of each may differ, a number or a face being cut short), or it is refused with a reason and the
// mesh the user had stays as it was. Animation files go through the animation import the same
// way: a prefix that reads holds the whole file's frames up to the cut (the last may differ),
// and a refused one leaves the animation that was loaded. The sanitizer build adds no crash and
// no leak to that.

namespace {

namespace fs = std::filesystem;

// Where the swept files lie: our own fixtures (no sample kind) or a folder of the samples. A
// reader joins the sweep with a row.
struct SweepSource {
    const char* sampleKind;
    const char* extension;
    bool animation = false;   // swept through the animation import, not the model import
    bool everyPrefix = false; // every prefix of the file, not a few dozen cuts
};

void PrintTo(const SweepSource& source, std::ostream* out) {
    *out << (source.sampleKind ? source.sampleKind : "fixtures") << " " << source.extension;
}

const SweepSource SOURCES[] = {
    {nullptr, ".obj"},
    {"obj", ".obj"},
    {"x", ".x"},
    {"bvh", ".bvh", true},
    {nullptr, ".kvr", false, true},
    {nullptr, ".scm", false, true},
    {nullptr, ".kvr", true, true},
    {nullptr, ".3ds", false, true},
    {"3ds", ".3ds"},
    {"3ds", ".3DS"},
    {nullptr, ".md2"},
    {nullptr, ".fm"},
    {"md2", ".md2"},
    {nullptr, ".md2", true},
    {"md2", ".md2", true},
    {nullptr, ".spz", true},
};

struct Imported {
    bool read = false;
    std::string reason;
};

// Imports as a user would: "Load All" when the file holds several objects, then the name.
Imported Import(const std::string& path, CMesh& mesh) {
    CScriptedPrompter prompter;
    prompter.QueueText("sweep");
    prompter.QueueText("sweep");
    MeshIoFailure failure;
    bool read = ImportMesh(mesh, path, prompter, failure).has_value();
    return {read, failure.reason};
}

std::vector<int> Corners(const CMesh& mesh, int triangle) {
    int a = -1, b = -1, c = -1;
    mesh.GetTriangle(triangle, a, b, c);
    return {a, b, c};
}

// A prefix read holds the whole file's elements up to the cut.
void ExpectPartOf(const CMesh& part, const CMesh& whole) {
    ASSERT_LE(part.VertexCount(), whole.VertexCount());
    ASSERT_LE(part.TriangleCount(), whole.TriangleCount());
    for (int v = 0; v + 1 < part.VertexCount(); ++v) {
        ASSERT_EQ(part.Vertices()[static_cast<std::size_t>(v)],
                  whole.Vertices()[static_cast<std::size_t>(v)])
            << "vertex " << v;
    }
    for (int t = 0; t + 1 < part.TriangleCount(); ++t) {
        ASSERT_EQ(Corners(part, t), Corners(whole, t)) << "triangle " << t;
    }
}

// Imports every frame of the file, as the command-line tool does by default.
Imported ImportFrames(const std::string& path, CAnimation& animation) {
    std::ostringstream messages;
    CCliPrompter prompter(CliAnswers{}, messages);
    MeshIoFailure failure;
    bool read = ImportAnimation(animation, path, prompter, failure).has_value();
    return {read, failure.reason};
}

// What a refused import must leave alone: a loaded animation of two frames.
void LoadPrevious(CAnimation& animation) {
    animation.Skeleton().CreateRoot("previous");
    animation.RefreshJointColumns();
    ASSERT_TRUE(animation.AllocJointFrames(2, 1));
    animation.SetKind(ANIMATION_KIND_SCM);
    animation.SetName("previous");
    animation.GetJointFrame(1)[0].m_position = {1.0f, 2.0f, 3.0f};
}

void ExpectSameVertexFrame(const VertexFrame& a, const VertexFrame& b) {
    ASSERT_EQ(a.m_scale, b.m_scale);
    ASSERT_EQ(a.m_translate, b.m_translate);
    for (std::size_t v = 0; v < a.m_vertices.size(); ++v) {
        ASSERT_EQ(a.Decode(a.m_vertices[v]), b.Decode(b.m_vertices[v])) << "vertex " << v;
    }
}

void ExpectFramesPartOf(const CAnimation& part, const CAnimation& whole) {
    ASSERT_LE(part.FrameCount(), whole.FrameCount());
    ASSERT_EQ(part.JointsPerFrame(), whole.JointsPerFrame());
    ASSERT_EQ(part.VerticesPerFrame(), whole.VerticesPerFrame());
    for (int f = 0; f + 1 < part.FrameCount(); ++f) {
        if (const VertexFrame* frame = part.GetVertexFrame(f)) {
            ExpectSameVertexFrame(*frame, *whole.GetVertexFrame(f));
            continue;
        }
        const auto a = part.GetJointFrame(f);
        const auto b = whole.GetJointFrame(f);
        for (std::size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(a[k].m_position, b[k].m_position) << "frame " << f << " joint " << k;
            ASSERT_EQ(a[k].m_rotation, b[k].m_rotation) << "frame " << f << " joint " << k;
        }
    }
}

void SweepAnimationFile(const fs::path& file, const std::string& extension, bool everyPrefix) {
    const std::string bytes = ReadWholeFile(file);
    auto whole = std::make_unique<CAnimation>();
    bool wholeRead = ImportFrames(file.string(), *whole).read;
    const fs::path prefix = TestFolder() / ("prefix" + extension);
    for (std::size_t cut : TruncationCuts(bytes.size(), everyPrefix)) {
        SCOPED_TRACE("first " + std::to_string(cut) + " bytes");
        WriteFile(prefix, bytes.substr(0, cut));
        auto animation = std::make_unique<CAnimation>();
        LoadPrevious(*animation);
        Imported imported = ImportFrames(prefix.string(), *animation);
        if (imported.read) {
            EXPECT_TRUE(wholeRead);
            ExpectFramesPartOf(*animation, *whole);
        } else {
            EXPECT_FALSE(imported.reason.empty());
            EXPECT_EQ(animation->Name(), "previous");
            EXPECT_EQ(animation->FrameCount(), 2);
            EXPECT_EQ(animation->GetJointFrame(1)[0].m_position, C3dVector(1.0f, 2.0f, 3.0f));
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

void SweepFile(const fs::path& file, const std::string& extension, bool everyPrefix) {
    const std::string bytes = ReadWholeFile(file);
    CMesh whole;
    bool wholeRead = Import(file.string(), whole).read;
    const fs::path prefix = TestFolder() / ("prefix" + extension);
    for (std::size_t cut : TruncationCuts(bytes.size(), everyPrefix)) {
        SCOPED_TRACE("first " + std::to_string(cut) + " bytes");
        WriteFile(prefix, bytes.substr(0, cut));
        CMesh mesh;
        BuildSquare(mesh);
        mesh.SetMeshName("previous");
        const std::string before = DumpMesh(mesh);
        Imported imported = Import(prefix.string(), mesh);
        if (imported.read) {
            ExpectValidIndices(mesh);
            if (wholeRead) {
                ExpectPartOf(mesh, whole);
            }
        } else {
            EXPECT_FALSE(imported.reason.empty());
            EXPECT_EQ(DumpMesh(mesh), before);
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

class TruncationSweep : public testing::TestWithParam<SweepSource> {};

TEST_P(TruncationSweep, EveryPrefixReadsAsPartOfTheFileOrIsRefused) {
    const SweepSource& source = GetParam();
    std::optional<fs::path> folder =
        source.sampleKind ? SampleFolder(source.sampleKind) : fs::path(QUORVANE_TEST_FIXTURES);
    if (!folder) {
        GTEST_SKIP() << "no sample files of kind " << source.sampleKind;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
        if (entry.path().extension() == source.extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no " << source.extension << " files in " << *folder;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        if (source.animation) {
            SweepAnimationFile(file, source.extension, source.everyPrefix);
        } else {
            SweepFile(file, source.extension, source.everyPrefix);
        }
    }
}

std::string SourceName(const testing::TestParamInfo<SweepSource>& info) {
    std::string kind = info.param.sampleKind ? std::string("samples_") + info.param.sampleKind
                                             : std::string("fixtures");
    return kind + "_" + std::string(info.param.extension + 1) +
           (info.param.animation ? "_animation" : "");
}

INSTANTIATE_TEST_SUITE_P(ModelAndAnimationFiles, TruncationSweep, testing::ValuesIn(SOURCES),
                         SourceName);

} // namespace
