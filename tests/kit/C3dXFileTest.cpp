#include "KitTestUtil.h"
#include "TestFiles.h"

#include "kit/C3dShape.h"
#include "kit/C3dXFile.h"

#include "platform/CStdioFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string SampleDir() {
    return std::string(QUORVANE_TESTDATA) + "/x/";
}

// A text ".x" file of one mesh, written to the test's own folder and removed with the object.
class TempXFile {
public:
    TempXFile(const std::string& name, const std::string& text)
        : m_path((TestFolder() / name).string()) {
        CStdioFile file;
        if (file.Open(m_path, CStdioFile::modeWrite)) {
            file.WriteString(text);
        }
    }
    ~TempXFile() { std::filesystem::remove(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string MeshText(const std::vector<C3dVector>& vertices,
                     const std::vector<std::vector<int>>& faces) {
    std::string text =
        "xof 0303txt 0032\nMesh generated {\n" + std::to_string(vertices.size()) + ";\n";
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        text += std::to_string(vertices[i].x) + ";" + std::to_string(vertices[i].y) + ";" +
                std::to_string(vertices[i].z) + ";" + (i + 1 < vertices.size() ? "," : ";") + "\n";
    }
    text += std::to_string(faces.size()) + ";\n";
    for (std::size_t f = 0; f < faces.size(); ++f) {
        text += std::to_string(faces[f].size()) + ";";
        for (std::size_t k = 0; k < faces[f].size(); ++k) {
            text += std::to_string(faces[f][k]) + (k + 1 < faces[f].size() ? "," : ";");
        }
        text += f + 1 < faces.size() ? ",\n" : ";\n";
    }
    return text + "}\n";
}

// count separate triangles, none sharing a corner: 3 × count vertices.
std::string SeparateTriangles(int count) {
    std::vector<C3dVector> vertices;
    std::vector<std::vector<int>> faces;
    for (int t = 0; t < count; ++t) {
        float x = float(t);
        vertices.insert(vertices.end(), {{x, 0, 0}, {x, 1, 0}, {x + 0.5f, 0, 1}});
        faces.push_back({3 * t, 3 * t + 1, 3 * t + 2});
    }
    return MeshText(vertices, faces);
}

// A grid of columns × rows squares sharing corners, each two triangles or one quad.
std::string Grid(int columns, int rows, bool quads = false) {
    std::vector<C3dVector> vertices;
    std::vector<std::vector<int>> faces;
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            vertices.push_back({float(x), float(y), 0});
        }
    }
    auto at = [columns](int x, int y) { return y * (columns + 1) + x; };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (quads) {
                faces.push_back({at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x + 1, y)});
                continue;
            }
            faces.push_back({at(x, y), at(x, y + 1), at(x + 1, y + 1)});
            faces.push_back({at(x, y), at(x + 1, y + 1), at(x + 1, y)});
        }
    }
    return MeshText(vertices, faces);
}

TEST(C3dXFile, QuadsBecomeTwoTrianglesKeepingCoordinatesAndWinding) {
    // A unit square as one quad and a triangle beside it, seen from -z: clockwise corners.
    TempXFile file("kit-xfile-quad.x",
                   MeshText({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}},
                            {{0, 1, 2, 3}, {3, 2, 4}}));
    C3dShape shape;
    std::string reason;
    ASSERT_TRUE(C3dXFile::Load(file.Path(), shape, reason)) << reason;
    ASSERT_EQ(shape.GetGroupCount(), 1);
    const C3dFaceGroup& group = shape.GetFaceGroups()[0];
    EXPECT_EQ(shape.GetVertexCount(), 5);
    ASSERT_EQ(group.FaceCount(), 3);
    // The quad is fanned around its first corner: (0, 1, 2) and (0, 2, 3).
    const std::vector<std::vector<C3dVector>> expected = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {1, 1, 0}, {2, 0, 0}},
    };
    for (int f = 0; f < 3; ++f) {
        auto corners = shape.GetFaceCornerPositions(0, f);
        ASSERT_EQ(corners.size(), 3u) << f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(VectorNear(corners[k], expected[f][k])) << f << " " << k;
        }
    }
    // No normals in the file: made from the winding, facing -z.
    EXPECT_TRUE(VectorNear(group.vertices[0].normal, {0, 0, -1}));
}

TEST(C3dXFile, PolygonsFanAndPointsAndLinesAreLeftOut) {
    // A hexagon (4 triangles), a line and a point.
    TempXFile file("kit-xfile-polygons.x",
                   MeshText({{0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {2, 1, 0}, {2, 0, 0}, {1, -1, 0}},
                            {{0, 1, 2, 3, 4, 5}, {0, 3}, {4}}));
    C3dShape shape;
    std::string reason;
    ASSERT_TRUE(C3dXFile::Load(file.Path(), shape, reason)) << reason;
    ASSERT_EQ(shape.GetGroupCount(), 1);
    const C3dFaceGroup& group = shape.GetFaceGroups()[0];
    EXPECT_EQ(group.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}));
}

// The reader would drop the corner and read the face as a line; the file is refused instead.
TEST(C3dXFile, AFaceCornerOutsideItsMeshIsRefused) {
    for (const auto& [corner, reason] :
         {std::pair{7, "face 2 of mesh 1 names vertex 7, but the mesh has 4 vertices"},
          std::pair{4, "face 2 of mesh 1 names vertex 4, but the mesh has 4 vertices"}}) {
        TempXFile file("kit-xfile-outside.x", MeshText({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                                                       {{0, 1, 2}, {0, 2, corner}}));
        C3dShape shape;
        std::string why;
        EXPECT_FALSE(C3dXFile::Load(file.Path(), shape, why)) << corner;
        EXPECT_EQ(why, reason);
        EXPECT_EQ(shape.GetGroupCount(), 0);
    }
}

TEST(C3dXFile, RefusesMoreThanTheCapacity) {
    const struct {
        const char* name;
        std::string text;
        const char* reason; // empty when the file loads
    } cases[] = {
        {"8190 vertices", SeparateTriangles(2730), ""},
        {"8193 vertices", SeparateTriangles(2731), "the file holds more than 8192 vertices"},
        {"8192 triangles", Grid(64, 64), ""},
        {"8320 triangles", Grid(65, 64), "the file holds more than 8192 triangles"},
        // Quads count as their two triangles each.
        {"4096 quads", Grid(64, 64, true), ""},
        {"4160 quads", Grid(65, 64, true), "the file holds more than 8192 triangles"},
    };
    for (const auto& c : cases) {
        TempXFile file("kit-xfile-capacity.x", c.text);
        C3dShape shape;
        std::string reason;
        EXPECT_EQ(C3dXFile::Load(file.Path(), shape, reason), *c.reason == 0) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(shape.GetGroupCount(), *c.reason == 0 ? 1 : 0) << c.name;
    }
}

// A mesh that declares far more vertices than it holds: the reader sizes its table first,
// 40 million vertices of 12 bytes, then reads until the file ends.
std::string HugeDeclaredMesh() {
    return "xof 0303txt 0032\nMesh m {\n40000000;\n0;0;0;;\n";
}

TEST(C3dXFile, TheReadersLimitsGiveTheirReasons) {
    TempXFile file("kit-xfile-huge.x", HugeDeclaredMesh());
    struct Case {
        const char* name;
        ChildLimits limits;
        const char* reason;
    };
    std::vector<Case> cases;
    ChildLimits slow;
    slow.time = std::chrono::milliseconds(20);
    cases.push_back({"time", slow, C3dXFile::TOO_SLOW});
#ifndef __SANITIZE_ADDRESS__
    // A sanitizer's allocator maps its memory its own way and dies instead of failing an
    // allocation, so the memory limit is seen only in a plain build.
    ChildLimits small;
    small.memoryBytes = std::size_t(64) << 20;
    cases.push_back({"memory", small, C3dXFile::OUT_OF_MEMORY});
#endif
    for (const Case& c : cases) {
        C3dShape shape;
        std::string reason;
        EXPECT_FALSE(C3dXFile::Load(file.Path(), shape, reason, c.limits)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(shape.GetGroupCount(), 0) << c.name;
    }
}

TEST(C3dXFile, TheReadersOwnRefusalIsTheReason) {
    // Within the default limits the same file ends in the reader's own complaint.
    TempXFile file("kit-xfile-huge.x", HugeDeclaredMesh());
    C3dShape shape;
    std::string reason;
    EXPECT_FALSE(C3dXFile::Load(file.Path(), shape, reason));
    EXPECT_NE(reason.find("real number"), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
}

class C3dXSamples : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SampleFolder("x")) {
            GTEST_SKIP() << "no sample files at " << SampleDir();
        }
    }
};

TEST_F(C3dXSamples, TextBinaryAndCompressedCubesAgree) {
    std::vector<std::vector<C3dVector>> corners;
    for (const char* name : {"test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"}) {
        C3dShape shape;
        std::string reason;
        ASSERT_TRUE(C3dXFile::Load(SampleDir() + name, shape, reason)) << name << ": " << reason;
        // The file's own counts: 24 vertices, 12 triangles.
        EXPECT_EQ(shape.GetVertexCount(), 24) << name;
        EXPECT_EQ(shape.GetFaceCount(), 12) << name;
        corners.push_back(shape.GetFaceCornerPositions(0, 0));
    }
    for (std::size_t i = 1; i < corners.size(); ++i) {
        ASSERT_EQ(corners[i].size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(VectorNear(corners[i][k], corners[0][k]));
        }
    }
}

TEST_F(C3dXSamples, PositionsTextureCoordinatesAndNormalsAsWritten) {
    C3dShape shape;
    std::string reason;
    ASSERT_TRUE(C3dXFile::Load(SampleDir() + "supplies.x", shape, reason)) << reason;
    ASSERT_GE(shape.GetGroupCount(), 1);
    const C3dFaceGroup& group = shape.GetFaceGroups()[0];
    // The file's first mesh: 16 vertices, 8 triangles, the first corner (-6, 6.25, 6.125) with
    // texture coordinates (0, 1) and its first face 0, 1, 2.
    EXPECT_EQ(group.vertices.size(), 16u);
    EXPECT_EQ(group.FaceCount(), 8);
    EXPECT_TRUE(VectorNear(group.vertices[0].position, {-6, 6.25f, 6.125f}));
    EXPECT_FLOAT_EQ(group.vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(group.vertices[0].v, 1.0f);
    EXPECT_EQ(group.FaceCorners(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(group.color, (C3dColor{0.8f, 0.8f, 0.8f}));
    // The file's normals agree with the kit's winding rule on every face.
    for (int f = 0; f < group.FaceCount(); ++f) {
        auto c = group.FaceCorners(f);
        C3dVector face = (group.vertices[c[1]].position - group.vertices[c[0]].position)
                             .Cross(group.vertices[c[2]].position - group.vertices[c[0]].position);
        EXPECT_GT(face.Dot(group.vertices[c[0]].normal), 0.0f) << f;
    }
}

TEST_F(C3dXSamples, VertexColoursAreKept) {
    C3dShape shape;
    std::string reason;
    ASSERT_TRUE(C3dXFile::Load(SampleDir() + "kwxport_test_cubewithvcolors.x", shape, reason))
        << reason;
    int coloured = 0;
    for (const C3dFaceGroup& group : shape.GetFaceGroups()) {
        for (const C3dVertex& vertex : group.vertices) {
            coloured += vertex.color != 0xff000000u;
        }
    }
    EXPECT_GT(coloured, 0);
}

// Every sample either loads, with the triangles its polygons fan into, or is refused with a
// reason of its own.
TEST_F(C3dXSamples, EachSampleLoadsOrGivesItsReason) {
    const struct {
        const char* name;
        int vertices; // 0: refused
        int triangles;
        const char* reason;
    } cases[] = {
        {"BCN_Epileptic.X", 3014, 5126, ""},
        {"CASTLE1.X", 2475, 1506, ""},
        {"Craft1.x", 375, 328, ""},
        {"Head.x", 1343, 2418, ""},
        // 62 triangles and 242 quads.
        {"camel.x", 275, 546, ""},
        {"fromtruespace_bin32.x", 4130, 6656, ""},
        {"kwxport_test_cubewithvcolors.x", 24, 12, ""},
        {"mak_running.x", 3808, 1554, ""},
        // Polygons of 3 to 14 corners.
        {"mariorun.x", 1003, 1118, ""},
        {"supplies.x", 24, 12, ""},
        {"test.x", 24, 12, ""},
        {"test_cube_binary.x", 24, 12, ""},
        {"test_cube_compressed.x", 24, 12, ""},
        {"test_cube_text.x", 24, 12, ""},
        // The reader's own message.
        {"empty.x", 0, 0, "XFile is too small."},
        // Skin weights naming vertices the mesh does not have crash the reader.
        {"malformed_skinweights_oob.x", 0, 0, C3dXFile::CRASHED},
        {"no-such-file.x", 0, 0, "the file could not be opened"},
    };
    for (const auto& c : cases) {
        C3dShape shape;
        std::string reason;
        bool loaded = C3dXFile::Load(SampleDir() + c.name, shape, reason);
        EXPECT_EQ(loaded, c.vertices > 0) << c.name << ": " << reason;
        if (loaded) {
            EXPECT_EQ(shape.GetVertexCount(), c.vertices) << c.name;
            int triangles = 0;
            for (const C3dFaceGroup& group : shape.GetFaceGroups()) {
                EXPECT_EQ(group.FaceCount(), group.TriangleCount()) << c.name;
                triangles += group.TriangleCount();
            }
            EXPECT_EQ(triangles, c.triangles) << c.name;
        } else {
            EXPECT_EQ(reason, c.reason) << c.name;
            EXPECT_EQ(shape.GetGroupCount(), 0) << c.name;
            EXPECT_EQ(shape.GetGeometryVersion(), 0u) << c.name;
        }
    }
}

TEST_F(C3dXSamples, TruncatedFilesAreRefusedOrRead) {
    for (const char* name : {"test_cube_text.x", "test_cube_binary.x"}) {
        CStdioFile source;
        ASSERT_TRUE(source.Open(SampleDir() + name, CStdioFile::modeRead));
        std::string bytes(std::size_t(source.GetLength()), '\0');
        bytes.resize(source.Read(bytes.data(), bytes.size()));
        // Each prefix costs a parser process, so take every 61st and the last few.
        for (std::size_t n = 0; n < bytes.size(); n += n + 8 < bytes.size() ? 61 : 1) {
            TempXFile prefix("kit-xfile-prefix.x", bytes.substr(0, n));
            C3dShape shape;
            std::string reason;
            if (C3dXFile::Load(prefix.Path(), shape, reason)) {
                EXPECT_LE(shape.GetVertexCount(), 24) << name << " " << n;
            } else {
                EXPECT_EQ(shape.GetGroupCount(), 0) << name << " " << n;
                EXPECT_FALSE(reason.empty()) << name << " " << n;
            }
        }
    }
}

} // namespace
