/*
 * Sweeps the sample folder and reads each 3DS file in two ways, all objects at once and then one
 * by one. A file may be refused, but then it must give a reason and leave the mesh empty. For
 * files that do read, the triangle count must equal Assimp's and the sum over the single objects.
 * Without a sample folder the test is skipped.
 */
#include "formats/C3dsFile.h"
#include "mesh/CMesh.h"

#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

namespace fs = std::filesystem;

bool Is3ds(const fs::path& path) {
    std::string extension = path.extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold in a file name with non-ASCII letters.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".3ds";
}

std::unique_ptr<CMesh> WorkingMesh() {
    auto mesh = std::make_unique<CMesh>();
    EXPECT_TRUE(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS));
    return mesh;
}

// Reads the object (every object with loadAll); a read gives a sound mesh, a refusal a reason
// and an empty mesh. The triangle count read, or -1 when refused.
int ReadOrRefused(const fs::path& path, int object, bool loadAll) {
    C3dsFile file;
    EXPECT_TRUE(file.OpenBinaryRead(path.string()));
    // The file and the mesh are new for each call, so an earlier read cannot affect the checks.
    auto mesh = WorkingMesh();
    if (!file.ReadMesh(*mesh, object, loadAll)) {
        EXPECT_FALSE(file.Error().empty());
        ExpectEmpty(*mesh);
        return -1;
    }
    EXPECT_TRUE(file.Error().empty());
    ExpectValidIndices(*mesh);
    // One texture vertex per vertex, or the three defaults of a file without mapping.
    EXPECT_TRUE(mesh->TexVertexCount() == mesh->VertexCount() || mesh->TexVertexCount() == 3)
        << mesh->TexVertexCount() << " texture vertices for " << mesh->VertexCount();
    return mesh->TriangleCount();
}

// Assimp's faces of the file, or -1 when it reads nothing.
int AssimpFaces(const fs::path& path) {
    Assimp::Importer importer;
    // Flags of 0 ask for no post-processing, so the faces are counted as Assimp loaded them. The
    // importer owns the scene, which is why only a number leaves this function.
    const aiScene* scene = importer.ReadFile(path.string(), 0);
    if (scene == nullptr) {
        return -1;
    }
    int faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        faces += static_cast<int>(scene->mMeshes[m]->mNumFaces);
    }
    return faces;
}

TEST(C3dsTestdata, EveryFileReadsOrIsRefusedAndAgreesWithAssimpOnTriangles) {
    std::optional<fs::path> folder = SampleFolder("3ds");
    if (!folder) {
        GTEST_SKIP() << "no 3D Studio sample files";
    }
    int files = 0;
    int read = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
        if (!Is3ds(entry.path())) {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const int triangles = ReadOrRefused(entry.path(), 0, true);
        if (triangles >= 0) {
            ++read;
            EXPECT_EQ(triangles, AssimpFaces(entry.path()));
        }
        C3dsFile file;
        ASSERT_TRUE(file.OpenBinaryRead(entry.path().string()));
        file.EnsureScanned();
        int sum = 0;
        for (int object = 0; object < file.ObjectCount(); ++object) {
            // A refused object returns -1 and must count as nothing: 12, -1 and 8 add up to 20,
            // not 19.
            sum += std::max(ReadOrRefused(entry.path(), object, false), 0);
        }
        if (triangles >= 0) {
            EXPECT_EQ(sum, triangles) << "the objects read one by one";
        }
    }
    // Without these two checks, a folder with no 3DS file, or one where every file is refused,
    // would pass with nothing compared.
    EXPECT_GT(files, 0);
    EXPECT_GT(read, 0);
}

} // namespace
