/*
 * Tests CBodyShape, which turns a mesh into the face groups that are drawn and reads loaded face
 * groups back as mesh data. A plain mesh becomes one group, a sectioned mesh one group per section
 * that has triangles; later updates move the vertices and need the same layout as the build. The
 * shape's texture follows its visible, highlighted and flashing states, or comes from a lookup by
 * material name. The reading tests run the other way, numbering faces through all groups, and the
 * last tests cover resetting frames and taking their orientation as a matrix.
 */
#include "TestFiles.h"
#include "kit/C3dMatrix.h"
#include "kit/C3dScene.h"
#include "kit/C3dTexture.h"
#include "kit/C3dXFile.h"
#include "mesh/CMesh.h"
#include "mesh/CSectionedMesh.h"
#include "platform/CStdioFile.h"
#include "skeleton/CBodyShape.h"

#include "KitTestUtil.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The colour textures a main window would hand its shapes.
class ColourTextures {
public:
    // Four distinct texture objects let the tests compare addresses and so tell which state a
    // shape is showing.
    ColourTextures() {
        m_black.MakeSolidColor(4, 0, 0, 0);
        m_white.MakeSolidColor(4, 255, 255, 255);
        m_red.MakeSolidColor(4, 255, 0, 0);
        m_green.MakeSolidColor(4, 0, 255, 0);
    }
    // Hands out pointers to this object's own members, so it has to outlive each shape built with
    // them.
    BodyShapeTextures Set() { return {&m_black, &m_white, &m_red, &m_green}; }

    C3dTexture m_black, m_white, m_red, m_green;
};

// A square of two triangles sharing the diagonal 0-2.
void BuildSquare(CMesh& mesh) {
    // The corners all lie in the plane z = 0, so a generated normal can only point along z.
    for (const C3dVector& p :
         {C3dVector{0, 0, 0}, C3dVector{1, 0, 0}, C3dVector{1, 1, 0}, C3dVector{0, 1, 0}}) {
        mesh.AddVertex(p);
    }
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(0, 2, 3);
}

// Every texture the shape's face groups show.
std::vector<const C3dTexture*> GroupTextures(const CBodyShape& shape) {
    std::vector<const C3dTexture*> textures;
    for (const C3dFaceGroup& group : shape.GetFaceGroups()) {
        textures.push_back(group.texture);
    }
    return textures;
}

// With no normals in the mesh, the shape has to make its own. The corners are compared through the
// triangle numbers, which must be the same in the shape as in the mesh.
TEST(BodyShapePlain, FacesAreTheMeshTrianglesWithGeneratedNormals) {
    ColourTextures colours;
    CMesh mesh;
    BuildSquare(mesh);
    CBodyShape shape(colours.Set());
    ASSERT_TRUE(shape.BuildFromMesh(mesh));
    EXPECT_EQ(shape.Kind(), BodyShapeKind::Mesh);
    EXPECT_TRUE(shape.IsVisible());
    EXPECT_FALSE(shape.IsHighlighted());
    EXPECT_FALSE(shape.IsGrouped());
    ASSERT_EQ(shape.GetGroupCount(), 1);
    EXPECT_EQ(shape.FaceCount(), 2);
    // A visible shape that is neither highlighted nor flashing shows white.
    EXPECT_EQ(shape.GetFaceGroups()[0].texture, &colours.m_white);
    for (int t = 0; t < 2; ++t) {
        C3dVector a, b, c;
        ASSERT_TRUE(mesh.GetTriangleCorners(t, a, b, c));
        auto corners = shape.GetFaceCornerPositions(0, t);
        ASSERT_EQ(corners.size(), 3u);
        EXPECT_TRUE(VectorNear(corners[0], a) && VectorNear(corners[1], b) &&
                    VectorNear(corners[2], c))
            << t;
    }
    for (const C3dVertex& vertex : shape.GetFaceGroups()[0].vertices) {
        // The absolute value leaves open which side of the square the generated normals point to.
        EXPECT_NEAR(std::fabs(vertex.normal.z), 1.0f, 1e-5f);
    }
}

TEST(BodyShapePlain, EachCornerCarriesTheNormalItsNormalTriangleNames) {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.AddNormal({0, 0, -1});
    mesh.AddNormal({0, 1, 0});
    mesh.SetNormalTriangle(0, 0, 0, 0);
    mesh.SetNormalTriangle(1, 1, 1, 1); // vertices 0 and 2 appear with both normals
    CBodyShape shape;
    ASSERT_TRUE(shape.BuildFromMesh(mesh));
    const C3dFaceGroup& group = shape.GetFaceGroups()[0];
    // A record is kept for each pair of vertex and normal: vertices 1 and 3 need one each,
    // vertices 0 and 2 two each, which makes 6 from 4 mesh vertices.
    EXPECT_EQ(group.vertices.size(), 6u);
    const C3dVector expected[2] = {{0, 0, -1}, {0, 1, 0}};
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            // Corner k of triangle t is found through the index list, at place 3 * t + k, because
            // the records no longer have the mesh's vertex numbers.
            EXPECT_TRUE(VectorNear(group.vertices[group.indices[3 * t + k]].normal, expected[t]))
                << t;
        }
    }
    // A posed copy moves the vertices; every record of a vertex follows it.
    mesh.Vertices()[0] = {5, 5, 5};
    ASSERT_TRUE(shape.UpdateFromMesh(mesh));
    EXPECT_TRUE(VectorNear(shape.GetFaceCornerPositions(0, 0)[0], {5, 5, 5}));
    EXPECT_TRUE(VectorNear(shape.GetFaceCornerPositions(0, 1)[0], {5, 5, 5}));
    // indices[3] is the first corner of triangle 1, vertex 0 with the second normal. The move
    // changed its position, but the mesh's own normal stays and is not replaced by a generated
    // one.
    EXPECT_TRUE(VectorNear(shape.GetFaceGroups()[0].vertices[group.indices[3]].normal, {0, 1, 0}));
}

TEST(BodyShapePlain, UpdateGeneratesNormalsForTheMovedShape) {
    CMesh mesh;
    BuildSquare(mesh);
    CBodyShape shape;
    ASSERT_TRUE(shape.BuildFromMesh(mesh));
    // Taken before the update, since the version has to grow for a holder of the old number to
    // notice that the geometry changed.
    const std::uint64_t version = shape.GetGeometryVersion();
    // Tipped up into the x-z plane: the normals must follow.
    for (C3dVector& p : mesh.Vertices()) {
        // Swaps the square from the x-y into the x-z plane, which turns the expected normal from z
        // to y.
        p = {p.x, 0, p.y};
    }
    ASSERT_TRUE(shape.UpdateFromMesh(mesh));
    EXPECT_GT(shape.GetGeometryVersion(), version);
    for (const C3dVertex& vertex : shape.GetFaceGroups()[0].vertices) {
        EXPECT_NEAR(std::fabs(vertex.normal.y), 1.0f, 1e-5f);
    }
    CMesh smaller;
    smaller.AddVertex({0, 0, 0});
    // One vertex can't supply positions for a shape built from four, so the update is refused.
    EXPECT_FALSE(shape.UpdateFromMesh(smaller));
}

TEST(BodyShapePlain, RefusedMeshesLeaveAnEmptyPlainShape) {
    const struct {
        const char* what;
        // The value -2 means that no square is built at all and 0 that the triangles stay as they
        // are; other values become the third corner of triangle 1.
        int badCorner;
        bool normals;
        int badNormal;
    } cases[] = {
        {"no triangles", -2, false, 0},
        {"a corner past the vertices", 4, false, 0},
        {"a negative corner", -1, false, 0},
        {"a normal past the normals", 0, true, 3},
    };
    for (const auto& c : cases) {
        CMesh mesh;
        if (c.badCorner != -2) {
            BuildSquare(mesh);
            // Corner 3 is what BuildSquare already put there, so the case about normals keeps
            // valid triangles and fails by its normal alone.
            mesh.SetTriangle(1, 0, 2, c.badCorner == 0 ? 3 : c.badCorner);
        }
        if (c.normals) {
            mesh.AddNormal({0, 0, 1});
            // The mesh has one normal, number 0, so 3 lies past the end.
            mesh.SetNormalTriangle(0, 0, c.badNormal, 0);
        }
        CBodyShape shape;
        EXPECT_FALSE(shape.BuildFromMesh(mesh)) << c.what;
        EXPECT_EQ(shape.Kind(), BodyShapeKind::Plain) << c.what;
        EXPECT_EQ(shape.GetGroupCount(), 0) << c.what;
        // After a failed build there is nothing to update, even from the same mesh.
        EXPECT_FALSE(shape.UpdateFromMesh(mesh)) << c.what;
    }
    CMesh mesh;
    BuildSquare(mesh);
    CBodyShape shape;
    ASSERT_TRUE(shape.BuildFromMesh(mesh));
    EXPECT_FALSE(shape.BuildFromMesh(mesh)); // rebuilding means a new shape
    // The refused second build must leave the group of the first one in place.
    EXPECT_EQ(shape.GetGroupCount(), 1);
}

// Two squares in groups "a" and "b" with an empty group between them; the model lists b's
// triangles first. With texture vertices (x / 4, y) and one normal when asked.
void BuildGroupedModel(CMesh& model, bool withTexVertices, bool withNormal) {
    // The first square gets vertices 0 to 3 at x from 0 to 1, the second 4 to 7 at x from 2 to 3.
    // The texture coordinate x / 4 therefore differs between the squares and shows a mix-up of
    // vertices.
    for (float x0 : {0.0f, 2.0f}) {
        for (const C3dVector& p : {C3dVector{x0, 0, 0}, C3dVector{x0 + 1, 0, 0},
                                   C3dVector{x0 + 1, 1, 0}, C3dVector{x0, 1, 0}}) {
            model.AddVertex(p);
            if (withTexVertices) {
                model.AddTexVertex({p.x / 4, p.y, 0});
            }
        }
    }
    if (withNormal) {
        model.AddNormal({0, 0, -1});
    }
    const int a = model.CreateTriGroup("a");
    model.CreateTriGroup("empty");
    const int b = model.CreateTriGroup("b");
    // The materials get the numbers 0 for "skin" and 1 for "cloth", which the texture tests use
    // directly.
    model.SetTriGroupMaterial(a, model.AddMaterial("skin", 64, 64));
    model.SetTriGroupMaterial(b, model.AddMaterial("cloth", 64, 64));
    // Adds (4, 5, 6) and (4, 6, 7) for b before (0, 1, 2) and (0, 2, 3) for a, so that the order
    // of the sections can't be mistaken for the order of the triangles.
    for (auto [first, group] : {std::pair{4, b}, std::pair{0, a}}) {
        for (auto [p, q] : {std::pair{1, 2}, std::pair{2, 3}}) {
            const int t = model.AddTriangle(first, first + p, first + q);
            model.SetTexTriangle(t, first, first + p, first + q);
            model.SetTriangleGroup(t, group);
        }
    }
}

class BodyShapeSectioned : public ::testing::Test {
protected:
    void Build(bool withTexVertices, bool withNormal) {
        BuildGroupedModel(m_model, withTexVertices, withNormal);
        // The sections are built first because the shape reads them from the display mesh, not
        // from the model. These ASSERTs leave only this helper when they fail.
        ASSERT_TRUE(m_display.BuildSections(m_model));
        ASSERT_TRUE(m_shape.BuildFromMesh(m_display));
    }

    // Declared before m_shape because the shape's initialiser takes pointers into it; members are
    // also destroyed in reverse, so the textures outlast the shape.
    ColourTextures m_colours;
    CMesh m_model;
    CSectionedMesh m_display;
    CBodyShape m_shape{m_colours.Set()};
};

TEST_F(BodyShapeSectioned, OneFaceGroupPerSectionWithVerticesInSectionOrder) {
    Build(true, true);
    EXPECT_EQ(m_shape.Kind(), BodyShapeKind::Mesh);
    EXPECT_TRUE(m_shape.IsGrouped());
    EXPECT_FALSE(m_shape.IsHighlighted());
    ASSERT_EQ(m_shape.GetGroupCount(), 2);
    EXPECT_EQ(m_shape.SectionCount(), 3);
    // Face groups are numbered without gaps: the empty middle section gets none, shown as -1, and
    // the third section gets group 1. The mesh's sections record the same numbers.
    const int expected[3] = {0, -1, 1};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m_shape.SectionGroup(s), expected[s]) << s;
        EXPECT_EQ(m_display.Sections()[std::size_t(s)].displayGroupId, expected[s]) << s;
    }
    // A section number past the end gives -1 too, the same answer as for an empty section.
    EXPECT_EQ(m_shape.SectionGroup(3), -1);
    EXPECT_EQ(m_shape.FaceCount(), 4);
    // Face f of the shape is triangle f of the sectioned mesh, whose group a comes first.
    int offset = 0;
    for (int g = 0; g < 2; ++g) {
        for (int f = 0; f < m_shape.GetFaceGroups()[std::size_t(g)].FaceCount(); ++f) {
            C3dVector a, b, c;
            ASSERT_TRUE(m_display.GetTriangleCorners(offset + f, a, b, c));
            auto corners = m_shape.GetFaceCornerPositions(g, f);
            EXPECT_TRUE(VectorNear(corners[0], a) && VectorNear(corners[1], b) &&
                        VectorNear(corners[2], c));
            // Face group 1 belongs to triangle group 2, as triangle group 1 is the empty one.
            EXPECT_EQ(m_display.TriangleGroup(offset + f), g == 0 ? 0 : 2);
        }
        // GetFaceCornerPositions counts faces within a group while the mesh counts triangles
        // throughout, so the offset grows by each group's face count: 0 for the first, 2 for the
        // second.
        offset += m_shape.GetFaceGroups()[std::size_t(g)].FaceCount();
    }
    for (const C3dFaceGroup& group : m_shape.GetFaceGroups()) {
        EXPECT_EQ(group.texture, &m_colours.m_white);
        for (const C3dVertex& vertex : group.vertices) {
            // The coordinates were made from the positions as x / 4 and y, so each record can be
            // checked by itself, whatever its order in the group.
            EXPECT_NEAR(vertex.u, vertex.position.x / 4, 1e-6f);
            EXPECT_NEAR(vertex.v, vertex.position.y, 1e-6f);
            EXPECT_TRUE(VectorNear(vertex.normal, {0, 0, -1}));
            EXPECT_EQ(vertex.color, 0xff000000u);
        }
    }
}

TEST_F(BodyShapeSectioned, WithoutTextureVerticesOrNormalsCoordinatesAreZeroAndNormalsMade) {
    // The model still names texture vertices in its texture triangles here but has none, and the
    // records must come out with 0 for both coordinates.
    Build(false, false);
    for (const C3dFaceGroup& group : m_shape.GetFaceGroups()) {
        for (const C3dVertex& vertex : group.vertices) {
            EXPECT_EQ(vertex.u, 0.0f);
            EXPECT_EQ(vertex.v, 0.0f);
            EXPECT_NEAR(std::fabs(vertex.normal.z), 1.0f, 1e-5f);
        }
    }
}

TEST_F(BodyShapeSectioned, APosedCopyMovesTheVerticesOfEverySection) {
    Build(true, true);
    CSectionedMesh posed;
    // The posed mesh is a copy with the same sections, which is what lets the shape match its
    // vertices to the groups it already has.
    ASSERT_TRUE(posed.CopyFromSectioned(m_display));
    for (C3dVector& p : posed.Vertices()) {
        p += C3dVector{0, 0, 7};
    }
    ASSERT_TRUE(m_shape.UpdateFromMesh(posed));
    for (const C3dFaceGroup& group : m_shape.GetFaceGroups()) {
        for (const C3dVertex& vertex : group.vertices) {
            EXPECT_EQ(vertex.position.z, 7.0f);
        }
    }
    // A mesh of another layout no longer fits the face groups.
    CMesh other;
    BuildGroupedModel(other, true, true);
    // The extra triangle brings the first group from two faces to three and makes it use vertices
    // 4 and 5 of the other square, so the section's contents differ from those the shape was built
    // with.
    other.AddTriangle(0, 4, 5);
    other.SetTriangleGroup(other.TriangleCount() - 1, 0);
    CSectionedMesh changed;
    ASSERT_TRUE(changed.BuildSections(other));
    EXPECT_FALSE(m_shape.UpdateFromMesh(changed));
}

TEST_F(BodyShapeSectioned, ACornerOutsideItsSectionFailsTheBuild) {
    // The steps of Build are written out because the mesh has to be damaged between making the
    // sections and building the shape, and Build expects success.
    BuildGroupedModel(m_model, true, true);
    ASSERT_TRUE(m_display.BuildSections(m_model));
    int a, b, c;
    ASSERT_TRUE(m_display.GetTriangle(0, a, b, c));
    // Triangle 0 is in the first section; vertex 5 lies in the last one.
    ASSERT_TRUE(m_display.SetTriangle(0, a, b, 5));
    EXPECT_FALSE(m_shape.BuildFromMesh(m_display));
    EXPECT_EQ(m_shape.Kind(), BodyShapeKind::Plain);
    EXPECT_FALSE(m_shape.IsGrouped());
    // A failed build must leave nothing behind, in the shape or in the mesh: no section may keep
    // the number of a face group that doesn't exist.
    EXPECT_EQ(m_shape.SectionCount(), 0);
    for (const MeshSection& section : m_display.Sections()) {
        EXPECT_EQ(section.displayGroupId, -1);
    }
}

TEST_F(BodyShapeSectioned, LibraryTexturesByMaterialNameWhiteWhenMissing) {
    BuildGroupedModel(m_model, true, true);
    m_model.SetTriGroupMaterial(1, 0); // the empty group shows nothing either way
    ASSERT_TRUE(m_display.BuildSections(m_model));
    ASSERT_TRUE(m_shape.BuildFromMesh(m_display));
    C3dTexture skin;
    std::vector<std::string> asked;
    auto lookup = [&](const std::string& name) -> C3dTexture* {
        // Records the names, so the test can check which lookups were made and in which order, not
        // only their results.
        asked.push_back(name);
        return name == "skin" ? &skin : nullptr;
    };
    ASSERT_TRUE(m_shape.ApplyLibraryTextures(m_display, lookup));
    // The empty group now has the material "skin" as well, so a lookup for it would list that name
    // twice. "cloth" has no texture in the library and its group falls back to white.
    EXPECT_EQ(asked, (std::vector<std::string>{"skin", "cloth"}));
    EXPECT_EQ(GroupTextures(m_shape), (std::vector<const C3dTexture*>{&skin, &m_colours.m_white}));
    // A group without a material has no name to look up.
    m_display.SetTriGroupMaterial(0, MESH_NONE);
    // Clears the names of the first call, so the list shows the second call alone.
    asked.clear();
    ASSERT_TRUE(m_shape.ApplyLibraryTextures(m_display, lookup));
    EXPECT_EQ(asked, (std::vector<std::string>{"cloth"}));
    EXPECT_EQ(GroupTextures(m_shape).front(), &m_colours.m_white);

    // Gives the first group its material back, so that ClearTextures has a library texture to
    // replace with white.
    m_display.SetTriGroupMaterial(0, 0);
    m_shape.ApplyLibraryTextures(m_display, lookup);
    m_shape.ClearTextures();
    EXPECT_EQ(GroupTextures(m_shape),
              (std::vector<const C3dTexture*>{&m_colours.m_white, &m_colours.m_white}));

    CMesh plain;
    BuildSquare(plain);
    CBodyShape notGrouped;
    ASSERT_TRUE(notGrouped.BuildFromMesh(plain));
    // A shape built from a mesh without sections has no groups to match with materials, so the
    // call reports failure.
    EXPECT_FALSE(notGrouped.ApplyLibraryTextures(plain, lookup));
}

TEST(BodyShapeStates, ColourFollowsVisibleHighlightedAndFlashing) {
    ColourTextures colours;
    CMesh mesh;
    BuildSquare(mesh);
    CBodyShape shape(colours.Set());
    ASSERT_TRUE(shape.BuildFromMesh(mesh));
    // The table below is one continuous run on a single shape, so each expected texture depends on
    // the steps before it.
    enum Step { Show, Hide, Highlight, Unhighlight, StartFlash, StopFlash };
    const struct {
        Step step;
        const C3dTexture* expected;
    } steps[] = {
        {Highlight, &colours.m_red},     {Hide, &colours.m_black},
        {Unhighlight, &colours.m_black},                         // hidden stays black
        {Highlight, &colours.m_black},   {Show, &colours.m_red}, // the highlight it had
        {StartFlash, &colours.m_green},  {StopFlash, &colours.m_red},
        {Unhighlight, &colours.m_white}, {Hide, &colours.m_black},
        {Show, &colours.m_white},
    };
    int index = 0;
    // Hidden shows black whatever the highlight is, but changes to the highlight are still kept:
    // after Hide, Unhighlight and Highlight, Show brings up red. Flashing covers the highlight
    // with green, and ending it uncovers the red again.
    for (const auto& s : steps) {
        switch (s.step) {
        case Show:
            shape.SetVisible(true);
            break;
        case Hide:
            shape.SetVisible(false);
            break;
        case Highlight:
            shape.SetHighlighted(true);
            break;
        case Unhighlight:
            shape.SetHighlighted(false);
            break;
        case StartFlash:
            shape.Flash();
            EXPECT_TRUE(shape.IsFlashing());
            break;
        case StopFlash:
            shape.EndFlash();
            EXPECT_FALSE(shape.IsFlashing());
            break;
        }
        EXPECT_EQ(shape.GetTexture(), s.expected) << "step " << index;
        // The shape's own texture and those of its face groups are checked separately, since a
        // change of state has to reach both.
        for (const C3dTexture* texture : GroupTextures(shape)) {
            EXPECT_EQ(texture, s.expected) << "step " << index;
        }
        ++index;
    }
}

TEST(BodyShapeStates, SolidAndWireframeQualities) {
    CBodyShape shape;
    EXPECT_TRUE(shape.IsSolid());
    shape.CreateCuboid(1, 1, 1);
    // Gives the shape more face groups after the cuboid, so the setting is checked on each group
    // and not only on the first.
    shape.CreateSphere(1, 4);
    // Goes to false, to true and back, so both directions of the change are covered.
    for (bool solid : {false, true, false}) {
        shape.SetSolid(solid);
        EXPECT_EQ(shape.IsSolid(), solid);
        for (const C3dFaceGroup& group : shape.GetFaceGroups()) {
            EXPECT_EQ(group.quality, solid ? 137u : 64u);
        }
    }
}

TEST(BodyShapeKitReading, FacesVerticesAndTextureCoordinatesThroughAllGroups) {
    CBodyShape shape;
    std::vector<C3dVertex> first(3), second(4);
    for (int i = 0; i < 3; ++i) {
        first[i].position = {float(i), 0, 0};
        first[i].u = 0.5f * float(i);
        first[i].v = 1.0f;
    }
    for (int i = 0; i < 4; ++i) {
        second[i].position = {float(i), 1, 0};
        second[i].u = 1.0f;
        second[i].v = 0.25f * float(i);
    }
    shape.AddFaceGroup(first, {0, 1, 2});
    shape.AddFaceGroup(second, {0, 1, 2, 0, 2, 3});
    // Vertices are numbered through the groups: the first has 0 to 2, so the second starts at 3
    // and its face (0, 2, 3) reads as (3, 5, 6) in the list below.
    EXPECT_EQ(shape.KitVertexCount(), 7);
    std::vector<MeshTriangle> faces;
    ASSERT_TRUE(shape.ReadKitFaces(faces));
    const std::vector<MeshTriangle> expected = {
        {3, {0, 1, 2}}, {3, {3, 4, 5}}, {3, {3, 5, 6}}, {0, {0, 0, 0}}};
    // The list ends with a record of zero corners, so it is one longer than the number of faces.
    EXPECT_EQ(faces, expected);
    auto positions = shape.ReadKitVertices();
    ASSERT_EQ(positions.size(), 7u);
    // Number 4 is the second vertex of the second group, at (1, 1, 0).
    EXPECT_TRUE(VectorNear(positions[4], {1, 1, 0}));
    auto coordinates = shape.ReadKitTexCoords();
    ASSERT_EQ(coordinates.size(), 7u);
    // Kept as fractions: 1.0 stays 1.0, never 255 or 256.
    EXPECT_EQ(coordinates[2], (MeshTexVertex{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(coordinates[6], (MeshTexVertex{1.0f, 0.75f, 0.0f}));
}

TEST(BodyShapeKitReading, AFaceThatIsNotATriangleRefusesTheFaces) {
    CBodyShape shape;
    std::vector<C3dVertex> vertices(5);
    shape.AddFaceGroup({vertices.begin(), vertices.begin() + 3}, {0, 1, 2});
    // The counts {3, 4} split the seven indices into a triangle and a quad. The quad alone is
    // enough to refuse the whole reading, even though valid triangles come before it.
    shape.AddPolygonGroup(vertices, {3, 4}, {0, 1, 2, 0, 2, 3, 4});
    // Filled beforehand to show that a refusal also empties the list instead of leaving old faces
    // in it.
    std::vector<MeshTriangle> faces = {{3, {1, 2, 3}}};
    EXPECT_FALSE(shape.ReadKitFaces(faces));
    EXPECT_TRUE(faces.empty());
}

std::string TempPath(const std::string& name) {
    return (TestFolder() / name).string();
}

bool WriteText(const std::string& path, const std::string& text) {
    CStdioFile file;
    // WriteString runs only if the file could be opened, and a failure of either step gives false.
    return file.Open(path, CStdioFile::modeWrite) && file.WriteString(text);
}

// A real ".x" file through the kit's loading: texture coordinates come out as the file's
// fractions, and a quad reaches the face reading as two triangles.
TEST(BodyShapeKitReading, LoadedDirectXFiles) {
    const std::string triangles = "xof 0303txt 0032\nMesh m {\n4;\n0;0;0;,\n1;0;0;,\n1;1;0;,\n"
                                  "0;1;0;;\n2;\n3;0,1,2;,\n3;0,2,3;;\n"
                                  "MeshTextureCoords {\n4;\n0;0;,\n1;0;,\n1;1;,\n0;1;;\n}\n}\n";
    const std::string quad =
        "xof 0303txt 0032\nMesh m {\n4;\n0;0;0;,\n1;0;0;,\n1;1;0;,\n0;1;0;;\n1;\n4;0,1,2,3;;\n}\n";
    const std::string path = TempPath("body_shape_test.x");
    ASSERT_TRUE(WriteText(path, triangles));
    CBodyShape shape;
    std::string reason;
    ASSERT_TRUE(C3dXFile::Load(path, shape, reason)) << reason;
    std::vector<MeshTriangle> faces;
    ASSERT_TRUE(shape.ReadKitFaces(faces));
    // Two triangles and the closing record.
    EXPECT_EQ(faces.size(), 3u);
    EXPECT_EQ(shape.KitVertexCount(), 4);
    float largest = 0.0f;
    for (const MeshTexVertex& t : shape.ReadKitTexCoords()) {
        largest = std::max({largest, t.u, t.v});
    }
    // The file's largest coordinate is 1, so a reading scaled to bytes would show up here.
    EXPECT_FLOAT_EQ(largest, 1.0f);

    ASSERT_TRUE(WriteText(path, quad));
    CBodyShape quadShape;
    ASSERT_TRUE(C3dXFile::Load(path, quadShape, reason)) << reason;
    ASSERT_TRUE(quadShape.ReadKitFaces(faces));
    // The quad (0, 1, 2, 3) is split into a fan around its first corner, giving (0, 1, 2) and (0,
    // 2, 3).
    const std::vector<MeshTriangle> fan = {{3, {0, 1, 2}}, {3, {0, 2, 3}}, {0, {0, 0, 0}}};
    EXPECT_EQ(faces, fan);
    std::filesystem::remove(path);
}

TEST(BodyShapeKitReading, SampleFilesGiveFacesInsideTheirVertices) {
    const std::filesystem::path folder = std::string(QUORVANE_TESTDATA) + "/x";
    // Without the samples the test is reported as skipped; an empty run would otherwise fail at
    // the last check.
    if (!SampleFolder("x")) {
        GTEST_SKIP() << "no sample files";
    }
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        CBodyShape shape;
        std::string reason;
        if (!C3dXFile::Load(entry.path().string(), shape, reason)) {
            // Files the loader turns down are passed over, which is why the loaded ones are
            // counted and at least one is required at the end.
            continue;
        }
        // The kit hands over triangles only.
        std::vector<MeshTriangle> faces;
        ASSERT_TRUE(shape.ReadKitFaces(faces)) << entry.path();
        ++read;
        // Has to stop the test when it fails, because back() on an empty vector is undefined.
        ASSERT_FALSE(faces.empty());
        EXPECT_EQ(faces.back().cornerCount, 0) << entry.path();
        // Leaves out the closing record, whose zeros are no corner numbers.
        for (std::size_t f = 0; f + 1 < faces.size(); ++f) {
            for (int corner : faces[f].index) {
                ASSERT_GE(corner, 0) << entry.path();
                ASSERT_LT(corner, shape.KitVertexCount()) << entry.path();
            }
        }
        EXPECT_EQ(shape.ReadKitTexCoords().size(), std::size_t(shape.KitVertexCount()));
    }
    EXPECT_GT(read, 0);
}

TEST(BodyShapeFrames, ResetFramePutsTheFrameAtTheSceneOriginFacingZ) {
    C3dScene scene;
    C3dFrame parent;
    scene.AddChild(&parent);
    // The parent is moved and turned so that a reset relative to the parent would not give the
    // scene's origin and axes.
    parent.SetPosition({5, 6, 7});
    parent.AddRotation({1, 1, 0}, 40);
    C3dFrame frame;
    parent.AddChild(&frame);
    frame.SetPosition({1, 2, 3});
    frame.AddRotation({0, 0, 1}, 70);
    frame.SetSpin({1, 0, 0}, 5.0);
    CBodyShape::ResetFrame(frame, &scene);
    EXPECT_TRUE(VectorNear(frame.GetPosition(&scene), {0, 0, 0}));
    C3dVector direction, up;
    frame.GetOrientation(direction, up, &scene);
    EXPECT_TRUE(VectorNear(direction, {0, 0, 1}));
    EXPECT_TRUE(VectorNear(up, {0, 1, 0}));
    // A spin about x that was still set would tilt the direction away from +z during this tick.
    frame.Tick(1.0); // no spin left
    EXPECT_TRUE(VectorNear(frame.GetPosition(&scene), {0, 0, 0}));
    frame.GetOrientation(direction, up, &scene);
    EXPECT_TRUE(VectorNear(direction, {0, 0, 1}));
}

// The matrix turns reference coordinates as the frame does: applied to the frame's own axes it
// gives them as the reference sees them.
TEST(BodyShapeFrames, OrientationMatrixIsTheFramesTurnRelativeToTheReference) {
    const struct {
        C3dVector direction, up;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}},
        {{0, -1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}},
        {{1, 2, 3}, {-2, 1, 0}},
        {{-1, -1, 0.2f}, {0.3f, -0.5f, 1}},
    };
    C3dFrame reference;
    // The reference is turned and moved itself, so a matrix taken relative to anything else would
    // not match.
    reference.AddRotation({0, 1, 1}, 33);
    reference.SetPosition({4, 0, -2});
    for (const auto& c : cases) {
        C3dFrame frame;
        reference.AddChild(&frame);
        ASSERT_TRUE(frame.SetOrientation(c.direction, c.up, &reference));
        frame.SetPosition({9, 9, 9}, &reference); // the position plays no part
        C3dMatrix matrix;
        CBodyShape::OrientationMatrix(frame, &reference, matrix);
        C3dVector direction, up;
        // The axes are read back from the frame and not taken from the case, since several cases
        // aren't of unit length and in the last one direction and up aren't perpendicular: their
        // dot product is 0.4.
        frame.GetOrientation(direction, up, &reference);
        // The frame's own direction is +z and its own up is +y, so sending these two through the
        // matrix must give the axes as the reference sees them.
        EXPECT_TRUE(VectorNear(matrix.Transform({0, 0, 1}), direction, 1e-5f)) << c.direction.x;
        EXPECT_TRUE(VectorNear(matrix.Transform({0, 1, 0}), up, 1e-5f)) << c.direction.x;
        EXPECT_TRUE(VectorNear(matrix.GetTranslation(), {0, 0, 0}));
        // A frame facing +z with +y up is the identity.
        if (c.direction == C3dVector{0, 0, 1} && c.up == C3dVector{0, 1, 0}) {
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    EXPECT_NEAR(matrix.m[row][column], row == column ? 1.0 : 0.0, 1e-6);
                }
            }
        }
        // The frame ends with this pass of the loop while the reference lives on, so it is taken
        // out before its address becomes invalid.
        reference.RemoveChild(&frame);
    }
}

} // namespace
