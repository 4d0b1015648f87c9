/*
 * Exports a mesh and a skeleton with ExportSkeletonFiles, reads skel.ms3d back field by field and
 * compares the result, together with the text of tweak.txt, with what the mesh and the skeleton
 * should give. In each row of EXPORT_CASES, build changes a fresh QuadMesh and an empty animation,
 * Export writes and parses the files, and check looks at the outcome. ParseMs3d walks the bytes
 * strictly forward, so its reads have to keep the file's order, and it checks the fixed fields on
 * the way. Two further tests cover folders that can't take the files and a reading of the export
 * by assimp.
 */
#include "formats/SkeletonExport.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads back what the writer wrote, field by field in the file's order.
class CByteCursor {
public:
    explicit CByteCursor(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::string Text(std::size_t width) { return Take(width); }
    // A fixed-width name up to its first NUL.
    std::string Name(std::size_t width) {
        // The full width is consumed even when the name is shorter, so the next read starts at the
        // next field. Without a NUL, find gives npos and substr keeps the whole field.
        const std::string field = Take(width);
        return field.substr(0, field.find('\0'));
    }
    unsigned Byte() { return static_cast<unsigned char>(Take(1)[0]); }
    unsigned Word() { return Number(2); }
    std::int32_t Int32() { return static_cast<std::int32_t>(Number(4)); }
    // Copies the bits instead of converting the number: the bytes 00 00 F0 41 make 0x41F00000,
    // which is 30.0f.
    float Float() {
        const std::uint32_t bits = Number(4);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void Skip(std::size_t count) { Take(count); }
    // After a read past the end m_at is larger than the size, so this stays false for a file that
    // was too short.
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    // Returns exactly count bytes, with zeros for those past the end, so that Byte and Number can
    // index the result without a check. The zeros also make a count read past the end 0, which
    // ends the loops of ParseMs3d on a short file.
    std::string Take(std::size_t count) {
        EXPECT_LE(m_at + count, m_bytes.size()) << "the file ends early";
        // substr throws when its start lies beyond the string, so the start is held at the size.
        const std::string part = m_bytes.substr(std::min(m_at, m_bytes.size()), count);
        m_at += count;
        return part + std::string(count - part.size(), '\0');
    }
    std::uint32_t Number(std::size_t count) {
        const std::string part = Take(count);
        std::uint32_t value = 0;
        // Goes from the last byte to the first because the low byte is stored first: 2C 01 gives
        // 0x01, then 0x012C = 300. The cast to unsigned char keeps bytes from 0x80 up from turning
        // negative and setting the higher bits.
        for (std::size_t i = count; i-- > 0;) {
            value = value << 8 | static_cast<unsigned char>(part[i]);
        }
        return value;
    }

    std::string m_bytes;
    std::size_t m_at = 0;
};

struct Ms3dVertex {
    float x, y, z;
    // bone is the vertex group the exporter chose, or 255 for none. references counts the
    // triangles that use the vertex and stops at 255.
    unsigned bone, references;
};

struct Ms3dGroup {
    std::string name;
    // All 32 bytes as stored, so that a check can also see what follows the first NUL, which name
    // leaves out.
    std::string nameField;
    std::vector<unsigned> triangles;
    unsigned material;
};

struct Ms3dJoint {
    // MS3D links joints by name, not by index; a root has an empty parent.
    std::string name, parent;
    float rotation[3], position[3];
};

// triangles and triangleGroups run in parallel, and so do materialNames and textures: entry i of
// both describes the same item.
struct Ms3dContent {
    std::vector<Ms3dVertex> vertices;
    std::vector<std::vector<unsigned>> triangles;
    std::vector<unsigned> triangleGroups;
    std::vector<Ms3dGroup> groups;
    std::vector<std::string> materialNames, textures;
    std::vector<Ms3dJoint> joints;
};

Ms3dContent ParseMs3d(const std::string& bytes) {
    CByteCursor in(bytes);
    Ms3dContent content;
    EXPECT_EQ(in.Text(10), "MS3D000000");
    EXPECT_EQ(in.Int32(), 4);
    for (unsigned count = in.Word(); count > 0; --count) {
        EXPECT_EQ(in.Byte(), 0u);
        // Reading inside braces is sound because a braced list is evaluated from left to right, so
        // x, y and z come in file order. The arguments of an ordinary call have no such order. The
        // triangle corners below rely on the same rule.
        Ms3dVertex vertex{in.Float(), in.Float(), in.Float(), 0, 0};
        vertex.bone = in.Byte();
        vertex.references = in.Byte();
        content.vertices.push_back(vertex);
    }
    for (unsigned count = in.Word(); count > 0; --count) {
        EXPECT_EQ(in.Word(), 0u);
        content.triangles.push_back({in.Word(), in.Word(), in.Word()});
        // Steps over 15 floats, 60 bytes: three normals of three numbers, then three s and three t
        // coordinates. Their values are not checked here.
        in.Skip(4 * 15);
        EXPECT_EQ(in.Byte(), 1u);
        content.triangleGroups.push_back(in.Byte());
    }
    for (unsigned count = in.Word(); count > 0; --count) {
        EXPECT_EQ(in.Byte(), 0u);
        Ms3dGroup group;
        group.nameField = in.Text(32);
        group.name = group.nameField.substr(0, group.nameField.find('\0'));
        for (unsigned members = in.Word(); members > 0; --members) {
            group.triangles.push_back(in.Word());
        }
        group.material = in.Byte();
        content.groups.push_back(group);
    }
    for (unsigned count = in.Word(); count > 0; --count) {
        content.materialNames.push_back(in.Name(32));
        // Steps over 18 floats, 72 bytes: four colours of four numbers, then shininess and
        // transparency.
        in.Skip(4 * 18);
        EXPECT_EQ(in.Byte(), 2u);
        content.textures.push_back(in.Name(128));
        EXPECT_EQ(in.Name(128), "");
    }
    // The key-frame data between materials and joints: 30 frames per second, current time 0 and
    // one frame in total.
    EXPECT_EQ(in.Float(), 30.0f);
    EXPECT_EQ(in.Float(), 0.0f);
    EXPECT_EQ(in.Int32(), 1);
    for (unsigned count = in.Word(); count > 0; --count) {
        EXPECT_EQ(in.Byte(), 8u);
        Ms3dJoint joint;
        joint.name = in.Name(32);
        joint.parent = in.Name(32);
        for (float& value : joint.rotation) {
            value = in.Float();
        }
        for (float& value : joint.position) {
            value = in.Float();
        }
        // The counts of rotation and position keys. Both have to be 0, since no key records are
        // read here and the next joint would otherwise start at the wrong byte.
        EXPECT_EQ(in.Word(), 0u);
        EXPECT_EQ(in.Word(), 0u);
        content.joints.push_back(joint);
    }
    // Catches bytes left over after the last joint, which none of the checks above would notice.
    EXPECT_TRUE(in.AtEnd());
    return content;
}

std::unique_ptr<CMesh> EmptyMesh() {
    auto mesh = std::make_unique<CMesh>();
    EXPECT_TRUE(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS));
    return mesh;
}

// A quad of two triangles in group "skin" with material "skin.tga", and one triangle in a group
// without a name and without material.
std::unique_ptr<CMesh> QuadMesh() {
    auto mesh = EmptyMesh();
    // The vertices are (0,0), (1,0), (0,1), (1,1) and (0,2), all different. The assimp test needs
    // that, because it counts vertices by distinct position.
    for (int i = 0; i < 5; ++i) {
        mesh->AddVertex({static_cast<float>(i % 2), static_cast<float>(i / 2), 0});
        mesh->AddTexVertex({0.25f * i, 0.5f, 0});
        mesh->AddNormal({0, 0, -1});
    }
    const int skin = mesh->CreateTriGroup("skin");
    mesh->SetTriGroupMaterial(skin, mesh->FindOrAddMaterial("skin.tga"));
    const int bare = mesh->CreateTriGroup("");
    // Vertices 0 to 4 are used by 1, 2, 3, 2 and 1 triangles; the reference counts expected below
    // follow from this table.
    const int corners[3][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}};
    for (int t = 0; t < 3; ++t) {
        const int triangle = mesh->AddTriangle(corners[t][0], corners[t][1], corners[t][2]);
        mesh->SetTexTriangle(triangle, corners[t][0], corners[t][1], corners[t][2]);
        mesh->SetNormalTriangle(triangle, corners[t][0], corners[t][1], corners[t][2]);
        mesh->SetTriangleGroup(triangle, t < 2 ? skin : bare);
    }
    return mesh;
}

// Hips at (0, 10, 0) with Spine 10 along +X of it (AddJoint's placement), Head beyond Spine.
void BuildSpine(CAnimation& animation) {
    // Hips, Spine and Head get the indices 0, 1 and 2, and the rows below address the joints by
    // these numbers.
    CSkeleton& skeleton = animation.Skeleton();
    const int hips = skeleton.CreateRoot("Hips");
    skeleton.MoveJoint(hips, {0, 10, 0});
    const int spine = skeleton.AddJoint(hips, "back", "Spine");
    skeleton.AddJoint(spine, "neck", "Head");
    skeleton.Joint(hips).m_group = 1;
    skeleton.Joint(hips).m_attributes = 16;
    animation.RefreshJointColumns();
}

struct Written {
    Ms3dContent ms3d;
    std::string tweak;
};

Written Export(const CMesh* mesh, const CAnimation& animation) {
    const std::filesystem::path folder = TestFolder();
    std::string reason;
    const std::optional<std::string> path =
        ExportSkeletonFiles(folder.string(), mesh, animation, reason);
    // An EXPECT does not stop the function, so value_or keeps the next line from reading an empty
    // optional when the export failed.
    EXPECT_TRUE(path) << reason;
    EXPECT_EQ(path.value_or(""), (folder / "skel.ms3d").string());
    return {ParseMs3d(ReadWholeFile(folder / "skel.ms3d")), ReadWholeFile(folder / "tweak.txt")};
}

struct ExportCase {
    const char* what;
    std::function<void(CMesh&, CAnimation&)> build;
    // When false the exporter gets a null mesh. build is still handed the QuadMesh, so a row of
    // this kind can leave it alone.
    bool withMesh;
    // Returns nothing, so ASSERT may be used inside. A failed one leaves just this call, and the
    // loop goes on to the next row.
    std::function<void(const Written&)> check;
};

// Taking the array by reference keeps its length in the type, so an array of another size does not
// compile.
void ExpectVector(const float (&actual)[3], float x, float y, float z) {
    EXPECT_FLOAT_EQ(actual[0], x);
    EXPECT_FLOAT_EQ(actual[1], y);
    EXPECT_FLOAT_EQ(actual[2], z);
}

const ExportCase EXPORT_CASES[] = {
    {"no model: four zero counts, then the key-frame data and the joints",
     [](CMesh&, CAnimation& animation) { BuildSpine(animation); }, false,
     [](const Written& w) {
         EXPECT_TRUE(w.ms3d.vertices.empty());
         EXPECT_TRUE(w.ms3d.triangles.empty());
         EXPECT_TRUE(w.ms3d.groups.empty());
         EXPECT_TRUE(w.ms3d.materialNames.empty());
         ASSERT_EQ(w.ms3d.joints.size(), 3u);
     }},
    {"the tweak list: a count line, then group, attributes and name per joint",
     [](CMesh&, CAnimation& animation) { BuildSpine(animation); }, false,
     [](const Written& w) {
         // Six zeros, then the group, a space and the attributes set to the right in six columns:
         // 16 is written as four spaces and "16". Just Hips has a group and attributes, set by
         // BuildSpine.
         EXPECT_EQ(w.tweak, "Joints:   3\n"
                            "0.0 0.0 0.0 0.0 0.0 0.0 1     16 // Hips\n"
                            "0.0 0.0 0.0 0.0 0.0 0.0 0      0 // Spine\n"
                            "0.0 0.0 0.0 0.0 0.0 0.0 0      0 // Head\n");
     }},
    {"attributes with the top bit set print as a negative number; control characters become _",
     [](CMesh&, CAnimation& animation) {
         BuildSpine(animation);
         // 0xFFFFFFFE read as a signed 32-bit number is -2, which is what the list has to show.
         animation.Skeleton().Joint(1).m_attributes = 0xFFFFFFFEu;
         // The list holds one line per joint, so a line break kept in a name would split its entry
         // in two.
         animation.Skeleton().RenameJoint(2, "He\nad\t1");
     },
     false,
     [](const Written& w) {
         EXPECT_NE(w.tweak.find("0.0 0.0 0.0 0.0 0.0 0.0 0     -2 // Spine\n"), std::string::npos);
         EXPECT_NE(w.tweak.find("// He_ad_1\n"), std::string::npos) << w.tweak;
     }},
    {"the dominant group is the second above weight 128, else the first",
     [](CMesh& mesh, CAnimation&) {
         mesh.CreateVertexGroup("a");
         mesh.CreateVertexGroup("b");
         mesh.CreateVertexGroup("c");
         mesh.CreateVertexGroup("d");
         mesh.CreateVertexGroup("e");
         mesh.CreateVertexGroup("f");
         // The arguments are vertex, first group, second group and the weight of the second. 200
         // is above 128, so vertex 0 goes to group 5; exactly 128 is not, so vertex 1 stays with
         // group 2. Vertex 4 is given no group and is written as 255.
         mesh.SetVertexGroups(0, 2, 5, 200);
         mesh.SetVertexGroups(1, 2, 5, 128);
     },
     true,
     [](const Written& w) {
         ASSERT_EQ(w.ms3d.vertices.size(), 5u);
         EXPECT_EQ(w.ms3d.vertices[0].bone, 5u);
         EXPECT_EQ(w.ms3d.vertices[1].bone, 2u);
         EXPECT_EQ(w.ms3d.vertices[4].bone, 255u);
     }},
    {"triangles, groups and materials as the mesh holds them", [](CMesh&, CAnimation&) {}, true,
     [](const Written& w) {
         ASSERT_EQ(w.ms3d.triangles.size(), 3u);
         // The corners keep the mesh's order; the export does not turn the triangles round.
         EXPECT_EQ(w.ms3d.triangles[1], (std::vector<unsigned>{1, 3, 2}));
         EXPECT_EQ(w.ms3d.triangleGroups, (std::vector<unsigned>{0, 0, 1}));
         EXPECT_EQ(w.ms3d.vertices[2].references, 3u);
         ASSERT_EQ(w.ms3d.groups.size(), 2u);
         EXPECT_EQ(w.ms3d.groups[0].name, "skin");
         EXPECT_EQ(w.ms3d.groups[0].triangles, (std::vector<unsigned>{0, 1}));
         EXPECT_EQ(w.ms3d.groups[0].material, 0u);
         // The second group was never given a material, and 255 stands for none.
         EXPECT_EQ(w.ms3d.groups[1].material, 255u);
         // The material's own name is a numbered one; the mesh's material name goes into the
         // texture field.
         EXPECT_EQ(w.ms3d.materialNames, (std::vector<std::string>{"material00"}));
         EXPECT_EQ(w.ms3d.textures, (std::vector<std::string>{"skin.tga"}));
     }},
    {"a triangle group with an empty name has 32 zero bytes as its name",
     [](CMesh&, CAnimation&) {}, true,
     [](const Written& w) {
         ASSERT_EQ(w.ms3d.groups.size(), 2u);
         // Compares the whole field, since the shortened name would look empty even with stray
         // bytes after the first NUL.
         EXPECT_EQ(w.ms3d.groups[1].nameField, std::string(32, '\0'));
         EXPECT_EQ(w.ms3d.groups[1].triangles, (std::vector<unsigned>{2}));
     }},
    {"a vertex used by more than 255 triangles counts 255",
     [](CMesh& mesh, CAnimation&) {
         // Vertices 0 and 4 are then used by 1 + 300 = 301 triangles. The count is stored in one
         // byte, where 301 would wrap to 45 if it were not held at 255. Vertex 3 is in none of the
         // new triangles and keeps its 2.
         for (int t = 0; t < 300; ++t) {
             mesh.SetTriangleGroup(mesh.AddTriangle(4, 0, 1), 1);
         }
     },
     true,
     [](const Written& w) {
         EXPECT_EQ(w.ms3d.vertices[4].references, 255u);
         EXPECT_EQ(w.ms3d.vertices[0].references, 255u);
         EXPECT_EQ(w.ms3d.vertices[3].references, 2u);
     }},
    {"frame 0 gives rotation in radians and the offset",
     [](CMesh&, CAnimation& animation) {
         BuildSpine(animation);
         ASSERT_TRUE(animation.AllocJointFrames(1, 3));
         // Frames hold degrees and the file radians: 90 degrees are written as 1.5707964. The
         // position also comes from the frame and replaces Spine's rest offset of (10, 0, 0).
         animation.GetJointFrame(0)[1].m_rotation = {0, 90, 0};
         animation.GetJointFrame(0)[1].m_position = {1, 2, 3};
     },
     false,
     [](const Written& w) {
         ASSERT_EQ(w.ms3d.joints.size(), 3u);
         ExpectVector(w.ms3d.joints[1].rotation, 0, 1.5707964f, 0);
         ExpectVector(w.ms3d.joints[1].position, 1, 2, 3);
     }},
    {"without frame 0: rotation 0 and the offset from the parent's rest position",
     [](CMesh&, CAnimation& animation) { BuildSpine(animation); }, false,
     [](const Written& w) {
         ASSERT_EQ(w.ms3d.joints.size(), 3u);
         // A root has no parent to subtract, so its rest position is written as it stands. Head's
         // is the distance from Spine, not its place in the model.
         ExpectVector(w.ms3d.joints[0].position, 0, 10, 0);
         ExpectVector(w.ms3d.joints[2].rotation, 0, 0, 0);
         ExpectVector(w.ms3d.joints[2].position, 10, 0, 0);
     }},
    {"a joint added after frame 0 was made takes its rest offset",
     [](CMesh&, CAnimation& animation) {
         BuildSpine(animation);
         ASSERT_TRUE(animation.AllocJointFrames(1, 3));
         animation.GetJointFrame(0)[2].m_rotation = {0, 0, 45};
         // Frame 0 was allocated for 3 joints, so Tail with index 3 has no entry in it. Head keeps
         // the rotation from the frame while Tail falls back to its rest offset.
         const int tail = animation.Skeleton().AddJoint(0, "tailbone", "Tail");
         // MoveJoint adds to the position AddJoint gave: (10, 0, 0) from Hips moved by (0, -4, 0)
         // is the (10, -4, 0) expected below.
         animation.Skeleton().MoveJoint(tail, {0, -4, 0});
     },
     false,
     [](const Written& w) {
         ASSERT_EQ(w.ms3d.joints.size(), 4u);
         ExpectVector(w.ms3d.joints[2].rotation, 0, 0, 0.7853982f);
         EXPECT_EQ(w.ms3d.joints[3].name, "Tail");
         ExpectVector(w.ms3d.joints[3].rotation, 0, 0, 0);
         ExpectVector(w.ms3d.joints[3].position, 10, -4, 0);
     }},
    {"used joints with a gap among them are all written, parents by name",
     [](CMesh&, CAnimation& animation) {
         BuildSpine(animation);
         CSkeleton& skeleton = animation.Skeleton();
         // Crown gets index 3 below Head. After the collapse slots 0, 2 and 3 are in use, so an
         // export that stopped at the first free slot, or took the joint count as the last index,
         // would lose joints.
         skeleton.AddJoint(2, "brow", "Crown");
         // Collapsing Spine's bone frees slot 1 and hangs Head under Hips.
         ASSERT_NE(skeleton.CollapseBone(skeleton.Joint(1).m_incomingBone), -1);
         ASSERT_FALSE(skeleton.IsJoint(1));
     },
     false,
     [](const Written& w) {
         // The count is that of the joints in use, not of the slots, and the joints follow each
         // other without a hole for slot 1.
         ASSERT_EQ(w.ms3d.joints.size(), 3u);
         EXPECT_EQ(w.ms3d.joints[0].name, "Hips");
         EXPECT_EQ(w.ms3d.joints[0].parent, "");
         EXPECT_EQ(w.ms3d.joints[1].name, "Head");
         EXPECT_EQ(w.ms3d.joints[1].parent, "Hips");
         EXPECT_EQ(w.ms3d.joints[2].name, "Crown");
         EXPECT_EQ(w.ms3d.joints[2].parent, "Head");
         EXPECT_EQ(w.tweak.substr(0, 12), "Joints:   3\n");
         EXPECT_NE(w.tweak.find("// Crown\n"), std::string::npos);
     }},
};

TEST(Ms3dExport, EdgeCases) {
    for (const ExportCase& c : EXPORT_CASES) {
        SCOPED_TRACE(c.what);
        auto mesh = QuadMesh();
        auto animation = std::make_unique<CAnimation>();
        c.build(*mesh, *animation);
        // The check runs on the parsed files, so the mesh and the animation are no longer needed
        // by then and the next row starts with new ones.
        c.check(Export(c.withMesh ? mesh.get() : nullptr, *animation));
    }
}

TEST(Ms3dExport, AFolderThatCannotTakeTheFilesLeavesNoFileAndSaysWhich) {
    auto animation = std::make_unique<CAnimation>();
    BuildSpine(*animation);
    const std::filesystem::path folder = TestFolder();
    std::string reason;
    EXPECT_FALSE(ExportSkeletonFiles((folder / "missing").string(), nullptr, *animation, reason));
    // rfind with position 0 looks at the start of the string alone, so this tests that the reason
    // begins with the name of the file that failed.
    EXPECT_EQ(reason.rfind("'skel.ms3d': ", 0), 0u) << reason;

    // A folder in the tweak list's place: the MS3D file is written, the tweak list is not, and
    // the old MS3D file keeps its bytes.
    WriteFile(folder / "skel.ms3d", "old");
    std::filesystem::create_directory(folder / "tweak.txt");
    // The entry inside makes the folder non-empty, so a plain remove can't clear it out of the way
    // for the new file.
    std::filesystem::create_directory(folder / "tweak.txt" / "inside");
    EXPECT_FALSE(ExportSkeletonFiles(folder.string(), nullptr, *animation, reason));
    EXPECT_EQ(reason.rfind("'tweak.txt': ", 0), 0u) << reason;
    EXPECT_EQ(ReadWholeFile(folder / "skel.ms3d"), "old");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so the names are sorted before the comparison.
    // The list has to hold just these two, which shows that no partly written file stays behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"skel.ms3d", "tweak.txt"}));
}

// The joints in depth-first order below the node that holds them.
void CollectJointNames(const aiNode* node, std::vector<std::string>& names) {
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        // A node's name is added before its children are visited, so parents come ahead of their
        // joints. The starting node itself is not listed.
        names.push_back(node->mChildren[i]->mName.C_Str());
        CollectJointNames(node->mChildren[i], names);
    }
}

// The importer gives every triangle corner a vertex of its own, so the mesh's vertices are
// counted as the distinct positions it read.
TEST(Ms3dExport, AssimpReadsTheSameCountsAndJointNames) {
    auto mesh = QuadMesh();
    auto animation = std::make_unique<CAnimation>();
    BuildSpine(*animation);
    const std::filesystem::path folder = TestFolder();
    std::string reason;
    ASSERT_TRUE(ExportSkeletonFiles(folder.string(), mesh.get(), *animation, reason)) << reason;
    Assimp::Importer importer;
    // The importer owns the scene, so it has to outlive all the reads of scene below.
    const aiScene* scene = importer.ReadFile((folder / "skel.ms3d").string(), 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    // assimp makes one mesh per triangle group, so the QuadMesh gives 2.
    EXPECT_EQ(scene->mNumMeshes, static_cast<unsigned>(mesh->TriGroupCount()));
    unsigned faces = 0;
    std::set<std::array<float, 3>> positions;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& read = *scene->mMeshes[m];
        faces += read.mNumFaces;
        for (unsigned v = 0; v < read.mNumVertices; ++v) {
            // The set drops repeated corners by exact float comparison: 3 triangles give 9
            // corners, which come down to the 5 positions of the mesh.
            positions.insert({read.mVertices[v].x, read.mVertices[v].y, read.mVertices[v].z});
        }
    }
    EXPECT_EQ(faces, static_cast<unsigned>(mesh->TriangleCount()));
    EXPECT_EQ(positions.size(), static_cast<std::size_t>(mesh->VertexCount()));
    // assimp hangs the joints of an MS3D file below a node with this name, and the root joints are
    // its children.
    const aiNode* joints = scene->mRootNode->FindNode("<MS3DJointRoot>");
    ASSERT_NE(joints, nullptr);
    std::vector<std::string> names;
    CollectJointNames(joints, names);
    EXPECT_EQ(names, (std::vector<std::string>{"Hips", "Spine", "Head"}));
}

} // namespace
