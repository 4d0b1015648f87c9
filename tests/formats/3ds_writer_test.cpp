/*
 * Writes a small two-material mesh with C3dsFile and checks the result from three sides: the order
 * of the raw chunks, a read back through the same class, and a read by Assimp.
 * BuildTwoMaterialMesh makes the source and WriteMesh saves it and returns the path. CornerData
 * reduces a mesh to the positions and texture coordinates of its corners, so that meshes with
 * different vertex numbering can be compared. The name cuts and the refusal of an empty mesh are
 * tested on their own.
 */
#include "formats/C3dsFile.h"
#include "formats/C3dsWriter.h"
#include "mesh/CMesh.h"

#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<CMesh> WorkingMesh() {
    auto mesh = std::make_unique<CMesh>();
    EXPECT_TRUE(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS));
    return mesh;
}

// Two quads side by side sharing an edge, each in a group of its own material, with texture
// coordinates that differ across the shared edge: its two vertices become two wedges each.
void BuildTwoMaterialMesh(CMesh& mesh) {
    // Column x gives vertex 2x at the bottom and 2x + 1 at the top, so the edge shared by the
    // quads is vertices 2 and 3.
    for (int x = 0; x < 3; ++x) {
        mesh.AddVertex({static_cast<float>(x), 0, 0});
        mesh.AddVertex({static_cast<float>(x), 1, 0.5f * x});
    }
    const MeshTexVertex tex[] = {{0, 0, 0},     {0, 1, 0},     {1, 0, 0},     {1, 1, 0},
                                 {0.25f, 0, 0}, {0.25f, 1, 0}, {0.75f, 0, 0}, {0.75f, 1, 0}};
    for (const MeshTexVertex& t : tex) {
        mesh.AddTexVertex(t);
    }
    const int left = mesh.CreateTriGroup("left");
    const int right = mesh.CreateTriGroup("right");
    mesh.SetTriGroupMaterial(left, mesh.FindOrAddMaterial("brick"));
    // A path too long for the name fields, so that the cut of material and map names is covered as
    // well.
    mesh.SetTriGroupMaterial(right, mesh.FindOrAddMaterial("C:\\maps\\textures\\stonewall.bmp"));
    struct Face {
        int v[3];
        int t[3];
        int group;
    };
    // Vertex 2 uses texture vertex 2 on the left and 4 on the right, vertex 3 uses 3 and 5. These
    // two extra pairs turn the 6 vertices into the 8 expected after a round trip.
    const Face faces[] = {{{0, 2, 3}, {0, 2, 3}, left},
                          {{0, 3, 1}, {0, 3, 1}, left},
                          {{2, 4, 5}, {4, 6, 7}, right},
                          {{2, 5, 3}, {4, 7, 5}, right}};
    for (const Face& f : faces) {
        const int t = mesh.AddTriangle(f.v[0], f.v[1], f.v[2]);
        mesh.SetTexTriangle(t, f.t[0], f.t[1], f.t[2]);
        mesh.SetTriangleGroup(t, f.group);
    }
    mesh.SetSourcePath("/models/wallpiece.kvr");
}

std::string WriteMesh(const CMesh& mesh, const std::string& name) {
    const std::string path = (TestFolder() / name).string();
    C3dsFile file;
    EXPECT_TRUE(file.OpenBinaryWrite(path));
    EXPECT_TRUE(file.WriteMesh(mesh).has_value()) << file.Error();
    // Closed before the path is returned, since the callers open the file for reading straight
    // away.
    file.Close();
    return path;
}

// Each triangle as its three corners' positions and texture coordinates, in triangle order.
using Corner = std::array<float, 5>;
// Indices are replaced by the values they point to, because writing splits vertices and so
// renumbers them. The floats can be compared exactly here: v is only 0 or 1 in the test mesh, so
// turning it into 1 - v and back loses nothing.
std::vector<std::array<Corner, 3>> CornerData(const CMesh& mesh) {
    std::vector<std::array<Corner, 3>> data;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int v[3], tex[3];
        mesh.GetTriangle(t, v[0], v[1], v[2]);
        mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]);
        std::array<Corner, 3> triangle{};
        for (int k = 0; k < 3; ++k) {
            const C3dVector& p = mesh.Vertices()[static_cast<std::size_t>(v[k])];
            const MeshTexVertex& uv = mesh.TexVertices()[static_cast<std::size_t>(tex[k])];
            triangle[static_cast<std::size_t>(k)] = {p.x, p.y, p.z, uv.u, uv.v};
        }
        data.push_back(triangle);
    }
    return data;
}

// The chunk tree of a file as "id(children)" text, walked by the lengths the file gives.
std::string Outline(const std::string& bytes, std::size_t from, std::size_t to) {
    // The ids whose data is walked for child chunks; any other id is printed alone, without
    // brackets.
    static const std::uint16_t PARENTS[] = {0x4D4D, 0x3D3D, 0x4000, 0x4100, 0x4120, 0xAFFF};
    std::string text;
    std::size_t position = from;
    while (position + 6 <= to) {
        std::uint16_t id = 0;
        std::uint32_t length = 0;
        // Copied with memcpy because a chunk can start at any offset, where reading through a cast
        // pointer could be misaligned.
        std::memcpy(&id, bytes.data() + position, 2);
        std::memcpy(&length, bytes.data() + position + 2, 4);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", id);
        text += hex;
        std::size_t data = position + 6;
        if (id == 0x4000) {
            // An object chunk begins with its name, so the children start after the closing zero
            // byte. For "wallpiece." that is 6 + 11 = 17 bytes into the chunk.
            data = bytes.find('\0', data) + 1;
        } else if (id == 0x4120) {
            // A face list has a two-byte count and eight bytes per face ahead of its children; the
            // four faces of the test mesh take 2 + 32 = 34 bytes. The unsigned casts keep count
            // bytes of 128 and up from turning negative.
            data +=
                2 + 8 * static_cast<std::size_t>(static_cast<unsigned char>(bytes[data]) +
                                                 256 * static_cast<unsigned char>(bytes[data + 1]));
        }
        if (std::find(std::begin(PARENTS), std::end(PARENTS), id) != std::end(PARENTS)) {
            text += "(" + Outline(bytes, data, position + length) + ")";
        }
        text += " ";
        // The length includes the header, so it leads straight to the next sibling. A length of 0
        // would hold the loop in place, so the position is moved to the end or beyond instead.
        position += length == 0 ? to : length;
    }
    return text;
}

TEST(C3dsWriter, NamesAreCutToWhatTheFormatHolds) {
    // The writer keeps the end of a long name, and with it the extension: the last 15 characters
    // for a material, the last 12 for a map file. Shorter names pass unchanged.
    EXPECT_EQ(C3dsWriter::MaterialName("C:\\maps\\textures\\stonewall.bmp"), "s\\stonewall.bmp");
    EXPECT_EQ(C3dsWriter::MapFileName("C:\\maps\\textures\\stonewall.bmp"), "tonewall.bmp");
    EXPECT_EQ(C3dsWriter::MaterialName("brick"), "brick");
    EXPECT_EQ(C3dsWriter::MapFileName("brick"), "brick");
}

TEST(C3dsWriter, ChunksComeInTheFormatsOrder) {
    CMesh mesh;
    BuildTwoMaterialMesh(mesh);
    const std::string bytes = ReadWholeFile(WriteMesh(mesh, "order.3ds"));
    const std::string material = "AFFF(A000 A010 A020 A030 A040 A041 A050 A100 A200 ) ";
    // The material block appears twice, once for each material, ahead of the object. The face list
    // likewise holds one 4130 chunk per material.
    EXPECT_EQ(Outline(bytes, 0, bytes.size()),
              "4D4D(0002 3D3D(3D3E " + material + material +
                  "0100 4000(4100(4110 4140 4120(4130 4130 ) ) ) ) ) ");
    // The explicit sizes keep the closing zero byte in the searched text, which a string built
    // from the literal alone would drop: 15 + 1, 12 + 1 and, for the object name cut to ten
    // characters, 10 + 1.
    EXPECT_NE(bytes.find(std::string("s\\stonewall.bmp\0", 16)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("tonewall.bmp\0", 13)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("wallpiece.\0", 11)), std::string::npos);
}

TEST(C3dsWriter, AWrittenMeshReadsBackWithItsCornersAndOneGroupPerMaterial) {
    CMesh mesh;
    BuildTwoMaterialMesh(mesh);
    const std::string path = WriteMesh(mesh, "round.3ds");
    auto copy = WorkingMesh();
    C3dsFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    ASSERT_TRUE(file.ReadMesh(*copy, 0, false)) << file.Error();
    // The shared edge's vertices are written once per texture coordinate they carry.
    EXPECT_EQ(copy->VertexCount(), 8);
    // CornerData keeps triangle order, so this also fails if the triangles come back in another
    // order.
    EXPECT_EQ(CornerData(*copy), CornerData(mesh));
    // The groups come back under their material's name; "left" and "right" do not survive the
    // trip.
    EXPECT_EQ(TriGroupNames(*copy), (std::vector<std::string>{"brick", "s\\stonewall.bmp"}));
    for (int t = 0; t < copy->TriangleCount(); ++t) {
        EXPECT_EQ(copy->TriangleGroup(t), t < 2 ? 0 : 1) << "triangle " << t;
        EXPECT_EQ(copy->MaterialName(copy->TriangleMaterial(t)),
                  copy->TriGroupName(copy->TriangleGroup(t)));
    }
}

TEST(C3dsWriter, AssimpReadsTheSameCornersAndOneMeshPerMaterial) {
    CMesh mesh;
    BuildTwoMaterialMesh(mesh);
    const std::string path = WriteMesh(mesh, "assimp.3ds");
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 2u);
    // Assimp keeps the stored v (1 - v) and gives every face its own corners.
    std::vector<std::array<Corner, 3>> read;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& part = *scene->mMeshes[m];
        ASSERT_TRUE(part.HasTextureCoords(0));
        for (unsigned f = 0; f < part.mNumFaces; ++f) {
            ASSERT_EQ(part.mFaces[f].mNumIndices, 3u);
            std::array<Corner, 3> triangle{};
            for (unsigned k = 0; k < 3; ++k) {
                const unsigned i = part.mFaces[f].mIndices[k];
                const aiVector3D& p = part.mVertices[i];
                const aiVector3D& uv = part.mTextureCoords[0][i];
                // The stored v is turned back here to match CornerData, which reads the source
                // mesh.
                triangle[k] = {p.x, p.y, p.z, uv.x, 1.0f - uv.y};
            }
            read.push_back(triangle);
        }
    }
    std::vector<std::array<Corner, 3>> expected = CornerData(mesh);
    // Assimp delivers the triangles mesh by mesh, so their order is not compared. The order of the
    // corners within a triangle still is.
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
}

TEST(C3dsWriter, AMeshThatCannotBeWrittenPerVertexIsRefused) {
    CMesh empty;
    C3dsFile file;
    ASSERT_TRUE(file.OpenBinaryWrite((TestFolder() / "empty.3ds").string()));
    // Opening the file succeeds; the refusal comes from WriteMesh, which returns no value and
    // leaves a reason in Error.
    EXPECT_FALSE(file.WriteMesh(empty).has_value());
    EXPECT_FALSE(file.Error().empty());
}

} // namespace
