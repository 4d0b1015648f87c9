/*
 * Writes models with SaveScm, reads them back through CScmFile or the importer, and compares
 * meshes, skeletons, textures and animations with what went in. Many tests change single bytes or
 * replace a whole section between the two steps, to reach content the writer does not produce.
 * Sections are found by number with SeekSection: 2 holds the meshes, 3 the joints, 5 the
 * animations and 8 the collapse records. Within a section the tests count offsets by hand, so they
 * depend on the exact record layout. A failed read is expected to clear its target, which is why
 * some targets are filled beforehand.
 */
#include "formats/CModelDispatch.h"
#include "formats/CScmFile.h"
#include "formats/ScmLayout.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"
#include "skeleton/CAnimation.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "MeshFixtures.h"
#include "ScmFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a mesh holds, corner by corner, in a form tests compare whole.
struct CornerTable {
    // Three vertex numbers a triangle, in corner order.
    std::vector<int> vertices;
    // Six numbers a triangle: u and v for each corner in the same order.
    std::vector<float> uv;
    bool operator==(const CornerTable&) const = default;
};

// Texture coordinates are looked up and compared by value, not by number. The file stores them
// with the corners, so a mesh read back may number its texture vertices differently and still be
// the same model.
CornerTable Corners(const CMesh& mesh) {
    CornerTable table;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int v[3], tex[3];
        mesh.GetTriangle(t, v[0], v[1], v[2]);
        mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]);
        for (int k = 0; k < 3; ++k) {
            table.vertices.push_back(v[k]);
            const MeshTexVertex& uv = mesh.TexVertices()[static_cast<std::size_t>(tex[k])];
            table.uv.push_back(uv.u);
            table.uv.push_back(uv.v);
        }
    }
    return table;
}

// Where two files first differ, for the failure message of a byte comparison.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    // With both ends given, the search stops at the end of the shorter text. If one file is the
    // beginning of the other, the result is the shorter length; it is also the full length when
    // they are equal.
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

// Three numbers a vertex: first group, second group and the second group's weight, so an element's
// index divided by three gives the vertex that differs.
std::vector<int> Skinning(const CMesh& mesh) {
    std::vector<int> table;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        table.push_back(mesh.VertexGroup1(v));
        table.push_back(mesh.VertexGroup2(v));
        table.push_back(mesh.VertexWeight2(v));
    }
    return table;
}

std::vector<std::string> GroupMaterials(const CMesh& mesh) {
    std::vector<std::string> names;
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        const int material = mesh.TriGroupMaterial(g);
        names.push_back(material == MESH_NONE ? "(none)" : mesh.MaterialName(material));
    }
    return names;
}

// Copied into a vector so that the records of two meshes can be compared, and printed on failure,
// as a whole.
std::vector<std::int32_t> Words(const CMesh& mesh) {
    auto words = mesh.LodRecords().Words();
    return {words.begin(), words.end()};
}

class ScmFile : public CTempFolderTest {
protected:
    // Imports the file as body parts; the mesh's stored name is kept, so no question is asked
    // unless the file holds several meshes.
    bool Import(const std::string& path, CMesh& mesh, std::string* reason = nullptr) {
        // The reason is handed over on success as well, so a caller's old text does not survive. A
        // cancelled question returns false with an empty reason, which sets it apart from a file
        // that could not be read.
        MeshIoFailure failure;
        const bool read = ImportMesh(mesh, path, m_prompter, failure).has_value();
        if (reason != nullptr) {
            *reason = failure.reason;
        }
        return read;
    }

    // The start of section n of the file.
    static std::size_t SectionAt(const std::string& path, int n) {
        // These checks cannot be ASSERTs, as those return without a value and this function has to
        // return one. A failed seek gives a negative number, which would turn into a huge offset
        // once converted.
        CScmFile file;
        EXPECT_TRUE(file.OpenBinaryRead(path));
        const std::int64_t at = file.SeekSection(n);
        EXPECT_GE(at, 0) << "section " << n;
        return static_cast<std::size_t>(at);
    }

    CScriptedPrompter m_prompter;
};

TEST_F(ScmFile, ASkinnedModelSavesAndReadsBackToTheByte) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    CScmTextures textures;
    const std::string path = In("hero.kvr");
    // A project loaded from the file it is saved to, as "&Save" writes it back.
    model.SetSourcePath(FullPath(path));
    EXPECT_EQ(SaveScm(model, path, skeleton.get(), textures.Lookup(), true), "");
    const std::string first = ReadWholeFile(path);

    CMesh back;
    ASSERT_TRUE(Import(path, back));
    EXPECT_TRUE(m_prompter.Questions().empty());
    EXPECT_EQ(back.MeshName(), "hero");
    // A body part keeps the file's form: each vertex relative to the joint of its first group.
    EXPECT_TRUE(back.IsJointRelative());
    ASSERT_EQ(back.VertexCount(), model.VertexCount());
    for (int v = 0; v < model.VertexCount(); ++v) {
        const C3dVector joint = skeleton->Joint(model.VertexGroup1(v)).m_position;
        // The comparison is exact: coordinates are stored as full floats, and the fixture numbers
        // its vertex groups like its joints, so a group number finds the joint to subtract.
        EXPECT_EQ(back.Vertices()[v], model.Vertices()[v] - joint) << v;
    }
    EXPECT_EQ(Corners(back), Corners(model));
    EXPECT_EQ(TriangleGroups(back), TriangleGroups(model));
    // The file has a fixed table of 16 triangle groups, so a model with three reads back with 16.
    // Those without a name are named after their number in hexadecimal, from "TriGroup3" to
    // "TriGroupF".
    ASSERT_EQ(back.TriGroupCount(), 16);
    std::vector<std::string> names = TriGroupNames(back);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"legs", "body", "face", "TriGroup3"}));
    EXPECT_EQ(names.back(), "TriGroupF");
    std::vector<std::string> materials = GroupMaterials(back);
    EXPECT_EQ(std::vector<std::string>(materials.begin(), materials.begin() + 4),
              (std::vector<std::string>{"cloth", "skin", "skin", "(none)"}));
    EXPECT_EQ(back.MaterialCount(), 2);
    EXPECT_EQ(back.MaterialWidth(0), 3);
    EXPECT_EQ(back.MaterialHeight(0), 2);
    EXPECT_EQ(back.TriGroupAttributes(1), 0x1234);
    EXPECT_EQ(back.TriGroupDamageJoint(2), 2);
    EXPECT_EQ(VertexGroupNames(back), (std::vector<std::string>{"root", "spine", "head"}));
    EXPECT_EQ(Skinning(back), Skinning(model));
    EXPECT_EQ(back.LodRecords().RecordCount(), 2);
    EXPECT_EQ(Words(back), Words(model));

    // The loaded mesh with the skeleton read from the file saves back to the same bytes.
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    auto loaded = std::make_unique<CSkeleton>();
    ASSERT_TRUE(file.ReadSkeleton(*loaded)) << file.Error();
    // Closed first, because the next save writes to the same path.
    file.Close();
    EXPECT_EQ(loaded->Joint(1).m_group, 3);
    EXPECT_EQ(loaded->Joint(1).m_attributes, 0x51u);
    // The mesh is already relative to its joints here. The writer has to notice that and store the
    // vertices as they are; subtracting the joint positions a second time would change the bytes.
    SaveScm(back, path, loaded.get(), textures.Lookup(), true);
    const std::string second = ReadWholeFile(path);
    EXPECT_TRUE(second == first) << "first difference at byte " << FirstDifference(first, second);
}

TEST_F(ScmFile, TexturesAreStoredBottomRowFirstAndReadBackTopRowFirst) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    CScmTextures textures;
    const std::string path = In("hero.scm");
    SaveScm(model, path, nullptr, textures.Lookup(), false);
    const std::string bytes = ReadWholeFile(path);
    const C3dImage& cloth = textures.Image("cloth");
    // Texture 0 ("cloth", 3 x 2): name, palette, width, height, then its rows.
    const std::size_t pixels = SCM_HEADER_BYTES + 4 + SCM_TEXTURE_RECORD_BYTES;
    ASSERT_GT(bytes.size(), pixels + 6);
    // Rows are three bytes wide with no padding, so the second stored row starts at pixels + 3.
    // Row 1 is the bottom one of this two-row image and has to come first.
    EXPECT_EQ(std::memcmp(bytes.data() + pixels, cloth.Row(1), 3), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + pixels + 3, cloth.Row(0), 3), 0);

    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    C3dImage image;
    std::string name;
    ASSERT_TRUE(file.ReadTexture(image, name, 0)) << file.Error();
    EXPECT_EQ(name, "cloth");
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(std::memcmp(image.Row(y), cloth.Row(y), 3), 0) << y;
    }
    EXPECT_EQ(image.Palette(), cloth.Palette());
    // Only textures 0 and 1 exist. The image still holds "cloth" from the read before, so finding
    // it empty shows that a failed read clears it.
    EXPECT_FALSE(file.ReadTexture(image, name, 2));
    EXPECT_TRUE(image.IsEmpty());
    std::vector<ScmTextureEntry> entries;
    ASSERT_TRUE(file.ListTextureEntries(entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "skin");
    EXPECT_EQ(entries[1].width, 2);
}

TEST_F(ScmFile, AMaterialWithoutTextureIsSavedWithThePureBlueOne) {
    CMesh model;
    BuildQuadRow(model, 1);
    const std::string path = In("row.scm");
    // No texture lookup is passed, so the writer has no image for "mat0". It stores a stand-alone
    // 256 x 256 image under the material's name, and a reader still finds a texture for the
    // material.
    SaveScm(model, path, nullptr, {}, false);
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    C3dImage image;
    std::string name;
    ASSERT_TRUE(file.ReadTexture(image, name, 0));
    EXPECT_EQ(name, "mat0");
    EXPECT_EQ(image.Width(), 256);
    EXPECT_EQ(image.Height(), 256);
    EXPECT_EQ(image.PixelColor(17, 200), 0x0000FFu);
}

// A one-triangle-group square without materials: the mesh section starts right after the
// header and the empty texture section, so the tests below find its fields by offset.
constexpr std::size_t MESH_NAME_AT = SCM_HEADER_BYTES + 4 + 4;
// The 4 is the triangle count, so TRIANGLES_AT - 4 addresses the count itself. A record has three
// corners of four bytes, a 16-bit vertex number then u and v, with the group byte at offset 12.
constexpr std::size_t TRIANGLES_AT = MESH_NAME_AT + SCM_NAME_WIDTH + 4;
// Holds only while the square has exactly two triangles. VERTICES_AT - 4 is the vertex count; in a
// vertex record the joint byte is at offset 12, after three floats, and the weight byte at 13.
constexpr std::size_t VERTICES_AT = TRIANGLES_AT + 2 * SCM_TRIANGLE_BYTES + 4;

// A square of four vertices and two triangles on two joints, "root" and "tip", with one vertex
// group for each in the same order. Vertices 1 and 3 go to group 1 and vertex 2 to group 0, while
// vertex 0 is left without a group for the case that needs one.
struct SquareFile {
    CMesh mesh;
    std::unique_ptr<CSkeleton> skeleton = std::make_unique<CSkeleton>();
    SquareFile() {
        BuildSquare(mesh);
        mesh.CreateTriGroup("square");
        mesh.SetTriangleGroup(0, 0);
        mesh.SetTriangleGroup(1, 0);
        mesh.SetMeshName("square");
        skeleton->CreateRoot("root");
        skeleton->AddJoint(0, "root_b", "tip");
        mesh.CreateVertexGroup("root");
        mesh.CreateVertexGroup("tip");
        for (int v = 1; v < 4; ++v) {
            mesh.SetVertexGroups(v, v % 2, MESH_NONE, 0);
        }
    }
};

struct EdgeCase {
    const char* name;
    // Before and patch may be null when a case does not need them; check is called without a test,
    // so each case must supply it.
    std::function<void(SquareFile&)> before; // changes the model before it is saved
    std::function<void(std::string&)> patch; // changes the file's bytes
    std::function<void(const std::string& bytes, const CMesh& back)> check;
};

// Gives googletest a readable name for a case; otherwise it would print the bytes of the struct,
// function objects included.
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

// Overwrites in place and never lengthens the text, so the values must fit between the offset and
// the end. They are plain ints so that bytes from 0x80 up can be listed without casts.
void PutAt(std::string& bytes, std::size_t at, std::initializer_list<int> values) {
    for (int value : values) {
        bytes[at++] = static_cast<char>(value);
    }
}

// Goes through an unsigned byte because char may be signed: 0x80 would otherwise compare as -128
// instead of 128.
std::uint8_t ByteAt(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

// Each case changes the model before saving, the bytes after saving, or neither, and then looks at
// the bytes and at the mesh read from them.
const EdgeCase EDGE_CASES[] = {
    {"u_half_is_byte_128_and_reads_back_as_half",
     [](SquareFile& f) {
         f.mesh.TexVertices()[0] = {0.5f, 0.25f, 0.0f};
     },
     nullptr,
     [](const std::string& bytes, const CMesh& back) {
         // A coordinate is stored in 256ths: 0.5 becomes 128 and 0.25 becomes 64. Reading divides
         // by 256 again, which gives back exactly the same floats.
         EXPECT_EQ(ByteAt(bytes, TRIANGLES_AT + 2), 128);
         EXPECT_EQ(ByteAt(bytes, TRIANGLES_AT + 3), 64);
         EXPECT_EQ(back.TexVertices()[0], (MeshTexVertex{0.5f, 0.25f, 0.0f}));
     }},
    {"a_coordinate_of_one_is_the_largest_byte",
     [](SquareFile& f) {
         f.mesh.TexVertices()[0] = {1.0f, 2.0f, 0.0f};
     },
     nullptr,
     [](const std::string& bytes, const CMesh&) {
         // 1.0 would be 256 in this scale, which does not fit in a byte, so it is held at 255, and
         // 2.0 ends at the same value. Without the limit, 1.0 would wrap round to 0.
         EXPECT_EQ(ByteAt(bytes, TRIANGLES_AT + 2), 255);
         EXPECT_EQ(ByteAt(bytes, TRIANGLES_AT + 3), 255);
     }},
    {"a_vertex_without_groups_is_joint_0_weight_255_and_reads_back_in_group_0", nullptr, nullptr,
     [](const std::string& bytes, const CMesh& back) {
         // The file cannot say "no group" for a vertex without one, so it is written as fully
         // bound to joint 0. The round trip is not exact here: the vertex had no group and comes
         // back in group 0.
         EXPECT_EQ(ByteAt(bytes, VERTICES_AT + 12), 0);
         EXPECT_EQ(ByteAt(bytes, VERTICES_AT + 13), 255);
         EXPECT_EQ(back.VertexGroup1(0), 0);
         EXPECT_EQ(back.VertexGroup2(0), MESH_NONE);
     }},
    {"the_high_half_of_the_subversion_is_ignored", nullptr,
     [](std::string& bytes) {
         // Bytes 10 and 11 are the upper two of the 32-bit subversion, stored low byte first.
         PutAt(bytes, 10, {0xCD, 0xAB});
     },
     [](const std::string&, const CMesh& back) { EXPECT_EQ(back.VertexCount(), 4); }},
    {"a_name_that_fills_its_field_is_cut_and_the_field_is_zeroed",
     [](SquareFile& f) { f.mesh.SetMeshName(std::string(40, 'n')); }, nullptr,
     [](const std::string& bytes, const CMesh& back) {
         // Of the 40 letters 31 are kept, leaving room for the closing zero in the 32-byte field.
         EXPECT_EQ(bytes.substr(MESH_NAME_AT, SCM_NAME_WIDTH), std::string(31, 'n') + '\0');
         EXPECT_EQ(back.MeshName(), std::string(31, 'n'));
     }},
    {"a_short_name_leaves_the_rest_of_its_field_zero", nullptr, nullptr,
     [](const std::string& bytes, const CMesh&) {
         // Checks the whole field, so leftover memory after the name cannot slip into the file and
         // make two saves of one model differ.
         EXPECT_EQ(bytes.substr(MESH_NAME_AT, SCM_NAME_WIDTH),
                   "square" + std::string(SCM_NAME_WIDTH - 6, '\0'));
     }},
    {"a_group_byte_of_16_reads_as_no_group", nullptr,
     [](std::string& bytes) { PutAt(bytes, TRIANGLES_AT + 12, {16}); },
     [](const std::string&, const CMesh& back) {
         // Group numbers run from 0 to 15, so 16 is the first that names no group. Only the first
         // triangle's byte was changed; the second must keep its group, as one bad number does not
         // spoil the mesh.
         EXPECT_EQ(back.TriangleGroup(0), MESH_NONE);
         EXPECT_EQ(back.TriangleGroup(1), 0);
     }},
    {"a_joint_byte_at_the_joint_count_reads_as_no_group", nullptr,
     [](std::string& bytes) { PutAt(bytes, VERTICES_AT + 28 + 12, {2}); },
     [](const std::string&, const CMesh& back) {
         // The patch hits the joint byte of vertex 1, one 28-byte record on. With two joints, 2 is
         // the first number that names none, and such a vertex loses its binding instead of
         // failing the read. Vertex 2 is the control.
         EXPECT_EQ(back.VertexGroup1(1), MESH_NONE);
         EXPECT_EQ(back.VertexGroup1(2), 0);
     }},
};

// Parameters are added to the temporary folder's fixture through the interface alone, so that the
// class has a single Test base.
class ScmEdgeCases : public CTempFolderTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(ScmEdgeCases, TheFileHoldsAndGivesBackWhatItShould) {
    const EdgeCase& c = GetParam();
    SquareFile square;
    // Calling an empty std::function throws, so the optional steps are tested first.
    if (c.before) {
        c.before(square);
    }
    const std::string path = In("square.kvr");
    SaveScm(square.mesh, path, square.skeleton.get(), {}, false);
    std::string bytes = ReadWholeFile(path);
    if (c.patch) {
        // The patched bytes are also what check gets, so a case sees exactly the content the
        // reader was given.
        c.patch(bytes);
        WriteFile(path, bytes);
    }
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    CMesh back;
    ASSERT_TRUE(file.ReadMesh(back, 0)) << file.Error();
    c.check(bytes, back);
}

INSTANTIATE_TEST_SUITE_P(Square, ScmEdgeCases, testing::ValuesIn(EDGE_CASES),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             // The name is used as it stands, so a case's name may contain only
                             // letters, digits and underscores and must not occur twice.
                             return std::string(info.param.name);
                         });

TEST_F(ScmFile, SavingWithoutVariableLodWritesTwoZeroCountsAndReadsNoRecords) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    const std::string path = In("hero.kvr");
    SaveScm(model, path, skeleton.get(), {}, false);
    const std::string bytes = ReadWholeFile(path);
    // With one mesh the file ends in a single collapse block, and an empty block is just its two
    // 32-bit counts.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string(8, '\0'));
    CMesh back;
    ASSERT_TRUE(Import(path, back));
    EXPECT_EQ(back.LodRecords().RecordCount(), 0);
    EXPECT_EQ(back.LodRecords().UsedWords(), 0);
}

// Saving never renumbers the user's joints: a copy is put root first, and the vertices follow
// it, so each vertex reads back in the group named after the joint it was bound to.
TEST_F(ScmFile, TheWorkingSkeletonKeepsItsNumbersAndTheVerticesFollowTheFilesOrder) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    ASSERT_EQ(skeleton->MakeRoot(2), 2); // "head" becomes the root, still joint 2
    const std::string path = In("hero.kvr");
    SaveScm(model, path, skeleton.get(), {}, false);
    EXPECT_EQ(skeleton->Root(), 2);
    EXPECT_EQ(skeleton->Joint(2).m_name, "head");

    CMesh back;
    ASSERT_TRUE(Import(path, back));
    // Parents are stored before their children: "root" now hangs under "spine".
    EXPECT_EQ(VertexGroupNames(back), (std::vector<std::string>{"head", "spine", "root"}));
    for (int v = 0; v < model.VertexCount(); ++v) {
        // Numbers cannot be compared here, as "head" is joint 2 in the working skeleton and joint
        // 0 in the file, and "root" the other way round. The names show that each vertex followed
        // its joint.
        EXPECT_EQ(back.VertexGroupName(back.VertexGroup1(v)),
                  skeleton->Joint(model.VertexGroup1(v)).m_name)
            << v;
    }
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    auto loaded = std::make_unique<CSkeleton>();
    ASSERT_TRUE(file.ReadSkeleton(*loaded));
    EXPECT_EQ(loaded->Root(), 0);
    EXPECT_EQ(loaded->Joint(0).m_name, "head");
    EXPECT_EQ(loaded->ParentOf(loaded->FindJoint("root")), loaded->FindJoint("spine"));

    // The planes of "head" (now joint 0) bound the vertices of its old vertex group 2, as the
    // file stores them.
    const std::size_t joints = SectionAt(path, 3);
    const std::string bytes = ReadWholeFile(path);
    float maxX = 0.0f;
    // The offset skips the joint count, the name, the parent, 24 bytes of other fields and then
    // the three minimum coordinates, arriving at the maximum x of the first joint. It is copied
    // out because a float at this offset need not be aligned.
    std::memcpy(&maxX, bytes.data() + joints + 4 + SCM_NAME_WIDTH + 4 + 16 + 8 + 12, 4);
    C3dVector min, max;
    back.GroupBoundingBox(0, min, max);
    EXPECT_EQ(maxX, max.x);
}

// The child slots keep the user's order through the file, so the skeleton saves back the same.
TEST_F(ScmFile, AJointsChildrenKeepTheirOrderThroughTheFile) {
    SquareFile square;
    CSkeleton& skeleton = *square.skeleton;
    // Replaces the square's own "root" and "tip", so that "x" becomes joint 1 and "y" joint 2.
    skeleton.ResetSkeleton();
    skeleton.CreateRoot("root");
    skeleton.AddJoint(0, "x_b", "x");
    skeleton.AddJoint(0, "y_b", "y");
    // "y" before "x" in the root's slots, as an edit of the tree can leave them.
    std::swap(skeleton.Joint(0).m_childBones[0], skeleton.Joint(0).m_childBones[1]);
    // Follows the first child slot through its bone to the joint and returns the name. It works on
    // slots, not joint numbers, so it holds even if the file numbers the children differently.
    auto firstChild = [](const CSkeleton& s) {
        return s.Joint(s.Bone(s.Joint(s.Root()).m_childBones[0]).m_childJoint).m_name;
    };
    ASSERT_EQ(firstChild(skeleton), "y");
    // The square already has two groups, so this one gets number 2, the same as joint "y", and
    // vertex 0 is bound to it.
    square.mesh.CreateVertexGroup("y");
    square.mesh.SetVertexGroups(0, 2, MESH_NONE, 0);
    const std::string path = In("order.kvr");
    square.mesh.SetSourcePath(FullPath(path));
    SaveScm(square.mesh, path, &skeleton, {}, false);
    const std::string first = ReadWholeFile(path);

    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    auto loaded = std::make_unique<CSkeleton>();
    ASSERT_TRUE(file.ReadSkeleton(*loaded));
    CMesh back;
    ASSERT_TRUE(file.ReadMesh(back, 0));
    file.Close();
    EXPECT_EQ(firstChild(*loaded), "y");
    back.SetSourcePath(FullPath(path)); // as the import sets it
    SaveScm(back, path, loaded.get(), {}, false);
    const std::string second = ReadWholeFile(path);
    EXPECT_TRUE(second == first) << "first difference at byte " << FirstDifference(first, second);
}

TEST_F(ScmFile, AModelWithoutSkeletonStoresNoJointsAndSaysWhatItLost) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    // The three groups of the fixture and fifteen more make 18, so groups 16 and 17 have no place
    // in the file's table of 16.
    for (int g = 3; g < 18; ++g) {
        model.CreateTriGroup("extra" + std::to_string(g));
    }
    const std::string path = In("hero.scm");
    // Both losses are reported in one text, joined by a comma, in this order.
    EXPECT_EQ(SaveScm(model, path, nullptr, {}, false),
              "vertex groups without a skeleton, triangle groups from 16 on");
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    EXPECT_EQ(file.ReadJointCount(), 0);
    auto loaded = std::make_unique<CSkeleton>();
    // A file with no joints counts as having no skeleton: the read returns false, and the skeleton
    // stays empty.
    EXPECT_FALSE(file.ReadSkeleton(*loaded));
    EXPECT_TRUE(loaded->IsEmpty());
    CMesh back;
    ASSERT_TRUE(file.ReadMesh(back, 0));
    EXPECT_EQ(back.VertexGroupCount(), 0);
    EXPECT_EQ(back.VertexGroup1(4), MESH_NONE);
}

// Collapse records that do not fit the mesh they are saved with are not written, and ones in a
// file that do not fit its mesh are dropped while the mesh is read.
TEST_F(ScmFile, CollapseRecordsThatNameNoElementOfTheMeshAreNotKept) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    const std::string path = In("hero.kvr");
    SaveScm(model, path, skeleton.get(), {}, true);
    const std::string good = ReadWholeFile(path);
    const std::size_t block = SectionAt(path, 8);
    struct Case {
        const char* name;
        std::size_t at; // from the block's start
        std::initializer_list<int> bytes;
    };
    // Both offsets count from the start of the whole file, so the cases can patch the bytes
    // directly. The eight bytes skipped are the block's two counts. In the record, the vertex
    // collapsed is at 4, its target at 6, the number of changed triangles at 14, and the first
    // change, triangle then corner, at 16 and 18.
    const std::size_t record = block + 8;
    const Case cases[] = {
        {"from at the vertex count", record + 4, {10, 0}},
        {"to beyond the vertices", record + 6, {0xFF, 0xFF}},
        {"a changed triangle at the triangle count", record + 16, {8, 0}},
        {"a corner of 3", record + 18, {3, 0}},
        {"a removed triangle beyond the triangles", record + 24, {9, 0}},
        {"more changes than the block holds", record + 14, {200, 0}},
        {"a block size beyond the file", block + 4, {0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the intact file, so each case carries its own change only. The model
        // has 10 vertices and 8 triangles, which makes 10 and 8 the first numbers out of range,
        // while corners end at 2.
        std::string bytes = good;
        PutAt(bytes, c.at, c.bytes);
        WriteFile(path, bytes);
        CScmFile file;
        ASSERT_TRUE(file.OpenBinaryRead(path));
        CMesh back;
        const bool read = file.ReadMesh(back, 0);
        // Two outcomes are allowed: the mesh is read without its records, or the file is refused
        // with an error and an empty mesh. Keeping some of the records or half a mesh is not.
        if (read) {
            EXPECT_EQ(back.VertexCount(), 10);
            EXPECT_EQ(back.LodRecords().RecordCount(), 0);
        } else {
            EXPECT_FALSE(file.Error().empty());
            EXPECT_EQ(back.VertexCount(), 0);
        }
    }

    // Vertices run from 0 to 9, so vertex 10 does not exist. This one record makes the writer
    // leave out the whole set, including the two valid records the fixture made.
    model.LodRecords().AddCollapse(10, 2);
    EXPECT_EQ(SaveScm(model, path, skeleton.get(), {}, true),
              "collapse records that do not fit the mesh");
    CMesh back;
    ASSERT_TRUE(Import(path, back));
    EXPECT_EQ(back.LodRecords().RecordCount(), 0);
}

TEST_F(ScmFile, AHostileFileIsRefusedAndLeavesNothingRead) {
    SquareFile square;
    const std::string path = In("square.kvr");
    SaveScm(square.mesh, path, square.skeleton.get(), {}, false);
    const std::string good = ReadWholeFile(path);
    const std::size_t joints = SectionAt(path, 3);
    struct Case {
        const char* name;
        std::size_t at;
        std::initializer_list<int> bytes;
        bool meshRefused;
        bool skeletonRefused;
    };
    // The two flags differ where only one part is damaged. A wrong count near the start refuses
    // both, because later sections are found by stepping over earlier ones. 65 joints refuse the
    // mesh too, whereas a wrong parent only spoils the skeleton. Parents must come before their
    // children and only the first joint may be a root. 0x2001 is 8193, one above the limit of
    // 8192.
    const Case cases[] = {
        {"a wrong magic", 0, {'S', 'C', 'N'}, true, true},
        {"another version", 4, {2}, true, true},
        {"a corner beyond the vertices", TRIANGLES_AT, {4, 0}, true, false},
        {"a triangle count beyond the file",
         TRIANGLES_AT - 4,
         {0xFF, 0xFF, 0xFF, 0xFF},
         true,
         true},
        {"8193 triangles", TRIANGLES_AT - 4, {0x01, 0x20, 0, 0}, true, true},
        {"a vertex count beyond the file", VERTICES_AT - 4, {0, 0, 1, 0}, true, true},
        {"65 joints", joints, {65}, true, true},
        {"a second root",
         joints + 4 + SCM_JOINT_BYTES + SCM_NAME_WIDTH,
         {0xFF, 0xFF, 0xFF, 0xFF},
         false,
         true},
        {"a parent after its child",
         joints + 4 + SCM_JOINT_BYTES + SCM_NAME_WIDTH,
         {1},
         false,
         true},
        {"a root that has a parent", joints + 4 + SCM_NAME_WIDTH, {1, 0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        PutAt(bytes, c.at, c.bytes);
        WriteFile(path, bytes);
        CScmFile file;
        ASSERT_TRUE(file.OpenBinaryRead(path));
        CMesh back;
        // The mesh starts with four vertices, so zero after a refusal shows that old content was
        // cleared and not merely left unread.
        BuildSquare(back);
        EXPECT_EQ(file.ReadMesh(back, 0), !c.meshRefused);
        EXPECT_EQ(back.VertexCount(), c.meshRefused ? 0 : 4);
        auto skeleton = std::make_unique<CSkeleton>();
        skeleton->CreateRoot("previous");
        // The same open file is asked for the skeleton after the mesh was tried. For the corner
        // case the mesh fails and the skeleton must still load, so a failed read may not stop the
        // next one.
        EXPECT_EQ(file.ReadSkeleton(*skeleton), !c.skeletonRefused);
        EXPECT_EQ(skeleton->IsEmpty(), c.skeletonRefused);
        EXPECT_FALSE(c.meshRefused && c.skeletonRefused && file.Error().empty());
    }
}

// The file that holds what the writer writes at capacity reads back whole: 8192 triangles and
// vertices, 64 joints, 32 textures (groups using the last 16 of them keep their materials).
TEST_F(ScmFile, AModelAtCapacityReadsBackWhole) {
    auto model = std::make_unique<CMesh>();
    auto skeleton = std::make_unique<CSkeleton>();
    skeleton->CreateRoot("j0");
    for (int j = 1; j < 64; ++j) {
        skeleton->AddJoint(j - 1, "b" + std::to_string(j), "j" + std::to_string(j));
        // Creates the group of the previous joint, so after the loop only "j63" is missing. Group
        // numbers thus match joint numbers in the whole chain.
        model->CreateVertexGroup("j" + std::to_string(j - 1));
    }
    model->CreateVertexGroup("j63");
    for (int v = 0; v < 8192; ++v) {
        model->AddVertex({static_cast<float>(v), static_cast<float>(v % 7), 0.0f});
        model->SetVertexGroups(v, v % 64, MESH_NONE, 0);
    }
    model->AddTexVertex({0.25f, 0.75f, 0.0f});
    model->SetMeshName("full");
    for (int m = 0; m < 32; ++m) {
        model->AddMaterial("mat" + std::to_string(m), -1, -1);
    }
    for (int g = 0; g < 16; ++g) {
        // Only materials 16 to 31 are used, so a reader that stopped at 16 textures would lose the
        // material of every group.
        model->SetTriGroupMaterial(model->CreateTriGroup("g" + std::to_string(g)), 16 + g);
    }
    for (int t = 0; t < 8192; ++t) {
        // Corners wrap at the end: triangle 8191 uses vertices 8191, 0 and 1.
        model->SetTriangleGroup(model->AddTriangle(t, (t + 1) % 8192, (t + 2) % 8192), t % 16);
    }
    C3dImage pixel;
    pixel.Create(1, 1, 8);
    const std::string path = In("full.kvr");
    // One 1 x 1 image serves all 32 materials and has to outlive the call, since the lookup
    // returns a pointer to it.
    SaveScm(
        *model, path, skeleton.get(), [&pixel](const std::string&) { return &pixel; }, false);
    auto back = std::make_unique<CMesh>();
    std::string reason;
    ASSERT_TRUE(Import(path, *back, &reason)) << reason;
    EXPECT_EQ(back->TriangleCount(), 8192);
    EXPECT_EQ(back->VertexCount(), 8192);
    EXPECT_EQ(back->VertexGroupCount(), 64);
    EXPECT_EQ(back->VertexGroup1(8191), 63);
    // Of the 32 textures only the 16 in use become materials, numbered anew from 0. "mat16" is
    // therefore material 0, and the groups' links must have been shifted with it.
    ASSERT_EQ(back->MaterialCount(), 16);
    EXPECT_EQ(back->MaterialName(0), "mat16");
    EXPECT_EQ(back->MaterialName(back->TriGroupMaterial(15)), "mat31");
}

// Splices a section of the file: the bytes of section n are replaced by `section`.
std::string Splice(const std::string& path, int n, const std::string& section) {
    CScmFile file;
    EXPECT_TRUE(file.OpenBinaryRead(path));
    const auto start = static_cast<std::size_t>(file.SeekSection(n));
    // The end of section n is where the next one starts, so this needs a section n + 1 and cannot
    // replace the last. The result is returned, not written, and the file stays as it was.
    const auto end = static_cast<std::size_t>(file.SeekSection(n + 1));
    std::string bytes = ReadWholeFile(path);
    return bytes.substr(0, start) + section + bytes.substr(end);
}

// Takes the machine's own byte order, which matches the file's low-byte-first numbers on a
// little-endian machine.
std::string U32(std::uint32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The text must not be longer than the width: the difference is unsigned and would wrap to a huge
// length.
std::string Field(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), '\0');
}

// One animation as the file stores it, with its frames right behind the header. The data length
// comes from the text itself and the frame count is given separately, so a test can claim more
// frames than the data holds.
std::string AnimationHeader(const std::string& name, std::uint32_t frames, float rate,
                            const std::string& data) {
    std::string rateBytes(4, '\0');
    std::memcpy(rateBytes.data(), &rate, 4);
    return Field(name, SCM_NAME_WIDTH) + U32(0) + U32(frames) + rateBytes + std::string(1, '\0') +
           U32(static_cast<std::uint32_t>(data.size())) + data;
}

// Two animations of one name in a row run together as one sequence; the frames read take the
// name and rate of the animation their first frame belongs to, never of the sequence's number.
TEST_F(ScmFile, ASequenceTakesTheNameAndRateOfItsFirstFramesAnimation) {
    SquareFile square;
    const std::string path = In("moves.kvr");
    SaveScm(square.mesh, path, square.skeleton.get(), {}, false);
    // Two joints a frame: first the root at x 1.5, then the tip turned 90 degrees about x.
    const std::string walk =
        std::string("\x01\x80\x01\x00", 4) + std::string("\x00\x80\x00\x40", 4);
    // Two joints at rest, one zero flag byte each. The length is passed explicitly because a plain
    // string would end at the first zero.
    const std::string rest("\x00\x00", 2);
    const std::string section = U32(3) + AnimationHeader("walk", 2, 10.0f, walk) +
                                AnimationHeader("walk", 1, 20.0f, rest) +
                                AnimationHeader("run", 1, 15.0f, rest);
    WriteFile(path, Splice(path, 5, section));

    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    int count = 0;
    std::vector<std::string> names;
    file.ListFrameNames(count, names, 0);
    // Numbers start again with each stored animation, not with each sequence, so the third frame
    // is "walk_001" once more.
    EXPECT_EQ(names, (std::vector<std::string>{"walk_001", "walk_002", "walk_001", "run_001"}));
    auto animation = std::make_unique<CAnimation>();
    // The two "walk" animations form sequence 0, so sequence 1 is "run", though it is the third
    // animation. Taking the number as an index into the animations would give the second "walk"
    // with rate 20 instead of 15.
    ASSERT_TRUE(file.ReadFrames(*animation, false, 1, -2)) << file.Error();
    EXPECT_EQ(animation->Name(), "run");
    EXPECT_EQ(animation->FrameRate(), 15.0f);
    EXPECT_EQ(animation->FrameCount(), 1);
    ASSERT_TRUE(file.ReadFrames(*animation, false, 0, -2));
    EXPECT_EQ(animation->Name(), "walk");
    // The sequence's three frames come from animations with rates 10 and 20, and the first frame's
    // animation decides.
    EXPECT_EQ(animation->FrameRate(), 10.0f);
    ASSERT_EQ(animation->FrameCount(), 3);
    EXPECT_EQ(animation->Kind(), ANIMATION_KIND_SCM);
    // The bytes 01 80 01 set position x only: 0x0180 is 384, and 384 / 256 is 1.5. In the next
    // frame the tip's 80 00 40 gives 0x4000, 64 units of 1.40625 degrees, which is 90.
    EXPECT_EQ(animation->GetJointFrame(0)[0].m_position, (C3dVector{1.5f, 0.0f, 0.0f}));
    EXPECT_EQ(animation->GetJointFrame(0)[1].m_rotation, (C3dVector{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(animation->GetJointFrame(1)[0].m_position, (C3dVector{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(animation->GetJointFrame(1)[1].m_rotation, (C3dVector{90.0f, 0.0f, 0.0f}));
    EXPECT_EQ(animation->Skeleton().UsedJoints(), 2);

    // A frame that runs past its animation's data is refused with the whole table.
    const std::string cut = U32(1) + AnimationHeader("walk", 3, 10.0f, walk);
    WriteFile(path, Splice(path, 5, cut));
    CScmFile shorter;
    ASSERT_TRUE(shorter.OpenBinaryRead(path));
    // Three frames are announced, but the eight bytes hold just two. The animation still has three
    // frames from the read above, so the checks below also show that a refusal empties it.
    EXPECT_FALSE(shorter.ReadFrames(*animation, false, 0, -2));
    EXPECT_EQ(animation->FrameCount(), 0);
    EXPECT_TRUE(animation->Skeleton().IsEmpty());
    EXPECT_EQ(shorter.ObjectCount(), 0);
}

// With several meshes the user picks one by name, and its stored name is kept.
TEST_F(ScmFile, AFileOfSeveralMeshesAsksWhichToLoad) {
    SquareFile square;
    const std::string path = In("two.scm");
    SaveScm(square.mesh, path, square.skeleton.get(), {}, false);
    const std::size_t meshes = SectionAt(path, 2);
    const std::size_t joints = SectionAt(path, 3);
    const std::size_t blocks = SectionAt(path, 8);
    const std::string bytes = ReadWholeFile(path);
    std::string body =
        bytes.substr(meshes + 4 + SCM_NAME_WIDTH, joints - meshes - 4 - SCM_NAME_WIDTH);
    std::string other = body;
    other[0] = 1; // one triangle only
    // The low byte of the triangle count went from 2 to 1, so the second triangle's record has to
    // go as well; otherwise the reader would take it for the vertex count and what follows.
    other.erase(4 + SCM_TRIANGLE_BYTES, SCM_TRIANGLE_BYTES);
    const std::string block = bytes.substr(blocks);
    std::string spliced = Splice(path, 2,
                                 U32(2) + Field("first", SCM_NAME_WIDTH) + body +
                                     Field("second", SCM_NAME_WIDTH) + other);
    // The collapse section has one block for each mesh and ends the file, so the second mesh's
    // block can simply be appended.
    WriteFile(path, spliced + block);

    m_prompter.QueueIndex(1);
    CMesh mesh;
    ASSERT_TRUE(Import(path, mesh));
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Type or select name of mesh to load");
    EXPECT_EQ(m_prompter.Questions()[0].list, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(mesh.MeshName(), "second");
    EXPECT_EQ(mesh.TriangleCount(), 1);

    m_prompter.QueueCancel();
    std::string reason;
    // Cancelling is not an error: there is no reason to show, and the mesh loaded before stays
    // untouched.
    EXPECT_FALSE(Import(path, mesh, &reason));
    EXPECT_TRUE(reason.empty());
    EXPECT_EQ(mesh.MeshName(), "second");
}

} // namespace

namespace {

// The files in tests/data were written by this program's writer from the fixtures above (hero:
// the skinned model with its textures and collapse records; row: two quads without skeleton,
// every material with a 1 x 1 texture). They also seed the fuzzing of the reader, so they must
// go on reading as what they were made from.
TEST(ScmFixtureFiles, TheCommittedFilesReadAsTheModelsTheyWereMadeFrom) {
    const std::string folder = QUORVANE_TEST_FIXTURES;
    CMesh hero;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(hero, *skeleton);
    CScmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(folder + "/hero.kvr"));
    CMesh back;
    ASSERT_TRUE(file.ReadMesh(back, 0)) << file.Error();
    EXPECT_EQ(Corners(back), Corners(hero));
    EXPECT_EQ(Skinning(back), Skinning(hero));
    EXPECT_EQ(Words(back), Words(hero));
    EXPECT_EQ(GroupMaterials(back)[0], "cloth");

    CMesh row;
    BuildQuadRow(row, 2);
    CScmFile rowFile;
    ASSERT_TRUE(rowFile.OpenBinaryRead(folder + "/row.scm"));
    // Reads into the mesh that still holds the hero, so the missing vertex groups further down
    // also show that the old content was replaced.
    ASSERT_TRUE(rowFile.ReadMesh(back, 0)) << rowFile.Error();
    EXPECT_EQ(back.MeshName(), "row");
    EXPECT_EQ(Corners(back), Corners(row));
    const std::vector<std::string> materials = GroupMaterials(back);
    // Just the first two of the 16 group slots belong to the row's quads.
    EXPECT_EQ(std::vector<std::string>(materials.begin(), materials.begin() + 2),
              (std::vector<std::string>{"mat0", "mat1"}));
    EXPECT_EQ(back.MaterialWidth(1), 1);
    EXPECT_EQ(back.VertexGroupCount(), 0);
    EXPECT_EQ(rowFile.ReadJointCount(), 0);
}

} // namespace
