#include "KitTestUtil.h"
#include "TestFiles.h"

#include "kit/C3dShape.h"
#include "kit/C3dXFile.h"

#include "platform/CStdioFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string SampleDir() {
    return std::string(QUORVANE_TESTDATA) + "/x/";
}

// A text ".x" file of one mesh, written to a temporary path that is removed with the object.
class TempXFile {
public:
    TempXFile(const std::string& name, const std::string& text)
        : m_path((std::filesystem::temp_directory_path() / name).string()) {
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

// A grid of columns × rows squares, two triangles each, sharing corners.
std::string Grid(int columns, int rows) {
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
            faces.push_back({at(x, y), at(x, y + 1), at(x + 1, y + 1)});
            faces.push_back({at(x, y), at(x + 1, y + 1), at(x + 1, y)});
        }
    }
    return MeshText(vertices, faces);
}

TEST(C3dXFile, KeepsTheFilesCoordinatesWindingAndPolygons) {
    // A unit square as one quad and a triangle beside it, seen from -z: clockwise corners.
    TempXFile file("kit-xfile-quad.x",
                   MeshText({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}},
                            {{0, 1, 2, 3}, {3, 2, 4}}));
    C3dShape shape;
    ASSERT_TRUE(C3dXFile::Load(file.Path(), shape));
    ASSERT_EQ(shape.GetGroupCount(), 1);
    const C3dFaceGroup& group = shape.GetFaceGroups()[0];
    EXPECT_EQ(group.FaceCount(), 2);
    EXPECT_EQ(shape.GetVertexCount(), 5);
    auto quad = shape.GetFaceCornerPositions(0, 0);
    ASSERT_EQ(quad.size(), 4u);
    const C3dVector expected[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(VectorNear(quad[k], expected[k])) << k;
    }
    EXPECT_EQ(shape.GetFaceCornerPositions(0, 1).size(), 3u);
    // No normals in the file: made from the winding, facing -z.
    EXPECT_TRUE(VectorNear(group.vertices[0].normal, {0, 0, -1}));
}

TEST(C3dXFile, RefusesMoreThanTheCapacity) {
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"8190 vertices", SeparateTriangles(2730), true},
        {"8193 vertices", SeparateTriangles(2731), false},
        {"8192 triangles", Grid(64, 64), true},
        {"8320 triangles", Grid(65, 64), false},
    };
    for (const auto& c : cases) {
        TempXFile file("kit-xfile-capacity.x", c.text);
        C3dShape shape;
        EXPECT_EQ(C3dXFile::Load(file.Path(), shape), c.loads) << c.name;
        EXPECT_EQ(shape.GetGroupCount(), c.loads ? 1 : 0) << c.name;
    }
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
        ASSERT_TRUE(C3dXFile::Load(SampleDir() + name, shape)) << name;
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
    ASSERT_TRUE(C3dXFile::Load(SampleDir() + "supplies.x", shape));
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

TEST_F(C3dXSamples, QuadsStayFourCornered) {
    C3dShape shape;
    ASSERT_TRUE(C3dXFile::Load(SampleDir() + "camel.x", shape));
    int quads = 0;
    for (int g = 0; g < shape.GetGroupCount(); ++g) {
        for (int f = 0; f < shape.GetFaceGroups()[g].FaceCount(); ++f) {
            quads += shape.GetFaceCornerPositions(g, f).size() == 4;
        }
    }
    EXPECT_GT(quads, 0);
}

TEST_F(C3dXSamples, LargerModelsLoadWithinTheCapacity) {
    for (const char* name :
         {"BCN_Epileptic.X", "CASTLE1.X", "Craft1.x", "Head.x", "fromtruespace_bin32.x",
          "kwxport_test_cubewithvcolors.x", "mak_running.x", "mariorun.x", "test.x"}) {
        C3dShape shape;
        ASSERT_TRUE(C3dXFile::Load(SampleDir() + name, shape)) << name;
        EXPECT_GT(shape.GetFaceCount(), 0) << name;
        EXPECT_LE(shape.GetVertexCount(), C3dXFile::MAX_VERTICES) << name;
        EXPECT_LE(shape.GetFaceCount(), C3dXFile::MAX_FACES) << name;
    }
}

// The parser crashes on the out-of-range skin weights; the program must only see a refusal.
TEST_F(C3dXSamples, BrokenFilesAreRefusedAndLeaveTheShapeAlone) {
    for (const char* name : {"empty.x", "malformed_skinweights_oob.x", "no-such-file.x"}) {
        C3dShape shape;
        EXPECT_FALSE(C3dXFile::Load(SampleDir() + name, shape)) << name;
        EXPECT_EQ(shape.GetGroupCount(), 0) << name;
        EXPECT_EQ(shape.GetGeometryVersion(), 0u) << name;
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
            if (C3dXFile::Load(prefix.Path(), shape)) {
                EXPECT_LE(shape.GetVertexCount(), 24) << name << " " << n;
            } else {
                EXPECT_EQ(shape.GetGroupCount(), 0) << name << " " << n;
            }
        }
    }
}

} // namespace
