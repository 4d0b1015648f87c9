#pragma once
// Small meshes built in code, and what tests read back from a mesh.

#include "mesh/CMesh.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A unit square in the z = 0 plane: vertices (0,0,0) (1,0,0) (1,1,0) (0,1,0), triangles
// (0,1,2) and (0,2,3), texture vertex i at the x and y of vertex i; no groups or materials.
inline void BuildSquare(CMesh& mesh) {
    const C3dVector corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const C3dVector& p : corners) {
        mesh.AddVertex(p);
        mesh.AddTexVertex({p.x, p.y, 0});
    }
    mesh.SetTexTriangle(mesh.AddTriangle(0, 1, 2), 0, 1, 2);
    mesh.SetTexTriangle(mesh.AddTriangle(0, 2, 3), 0, 2, 3);
}

// A row of `quads` unit quads along x: vertices 2i (x = i, y = 0) and 2i + 1 (x = i, y = 1),
// quad i made of triangles 2i and 2i + 1 in triangle group "quad<i>" with material "mat<i>"
// (64 x 32); vertex v in vertex group "v<v mod 2>", and in "all" as its second group with
// weight v mod 256; one texture vertex and one normal used by every corner.
inline void BuildQuadRow(CMesh& mesh, int quads) {
    for (int i = 0; i <= quads; ++i) {
        mesh.AddVertex({static_cast<float>(i), 0, 0});
        mesh.AddVertex({static_cast<float>(i), 1, 0});
    }
    mesh.AddTexVertex({0.5f, 0.25f, 0});
    mesh.AddNormal({0, 0, -1});
    mesh.CreateVertexGroup("v0");
    mesh.CreateVertexGroup("v1");
    int all = mesh.CreateVertexGroup("all");
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        mesh.SetVertexGroups(v, v % 2, all, v % 256);
    }
    for (int i = 0; i < quads; ++i) {
        int group = mesh.CreateTriGroup("quad" + std::to_string(i));
        mesh.SetTriGroupMaterial(group, mesh.AddMaterial("mat" + std::to_string(i), 64, 32));
        int a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
        mesh.SetTriangleGroup(mesh.AddTriangle(a, c, d), group);
        mesh.SetTriangleGroup(mesh.AddTriangle(a, d, b), group);
    }
}

// A vertex or triangle set (any bit set) holding exactly these members.
template <class Set>
Set SetOf(std::initializer_list<int> members) {
    Set set;
    for (int i : members) {
        set.SetBits(i, 1);
    }
    return set;
}

// The triangle group of every triangle, in triangle order.
inline std::vector<int> TriangleGroups(const CMesh& mesh) {
    std::vector<int> groups;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        groups.push_back(mesh.TriangleGroup(t));
    }
    return groups;
}

// The names of the triangle groups, vertex groups and materials, in index order.
inline std::vector<std::string> TriGroupNames(const CMesh& mesh) {
    std::vector<std::string> names;
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        names.push_back(mesh.TriGroupName(g));
    }
    return names;
}

inline std::vector<std::string> VertexGroupNames(const CMesh& mesh) {
    std::vector<std::string> names;
    for (int g = 0; g < mesh.VertexGroupCount(); ++g) {
        names.push_back(mesh.VertexGroupName(g));
    }
    return names;
}

inline std::vector<std::string> MaterialNames(const CMesh& mesh) {
    std::vector<std::string> names;
    for (int m = 0; m < mesh.MaterialCount(); ++m) {
        names.push_back(mesh.MaterialName(m));
    }
    return names;
}

// Every vertex corner of every triangle, in order, read through the accessors.
inline std::vector<int> VertexCorners(const CMesh& mesh) {
    std::vector<int> corners;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a = -1, b = -1, c = -1;
        EXPECT_TRUE(mesh.GetTriangle(t, a, b, c));
        corners.insert(corners.end(), {a, b, c});
    }
    return corners;
}

// Everything observable of a mesh except its storage mode and capacities, as text, so that two
// meshes compare in one assertion and a difference shows where it is.
inline std::string DumpMesh(const CMesh& mesh) {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    auto vec = [](const C3dVector& v) {
        return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
    };
    line("counts " + std::to_string(mesh.VertexCount()) + " " +
         std::to_string(mesh.TriangleCount()) + " " + std::to_string(mesh.TexVertexCount()) + " " +
         std::to_string(mesh.NormalCount()));
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        line("v " + vec(mesh.Vertices()[static_cast<size_t>(v)]) + " " +
             std::to_string(mesh.VertexGroup1(v)) + " " + std::to_string(mesh.VertexGroup2(v)) +
             " " + std::to_string(mesh.VertexWeight2(v)));
    }
    for (const MeshTexVertex& t : mesh.TexVertices()) {
        line("vt " + vec({t.u, t.v, t.w}));
    }
    for (const C3dVector& n : mesh.Normals()) {
        line("vn " + vec(n));
    }
    for (auto records :
         {mesh.TriangleRecords(), mesh.TexTriangleRecords(), mesh.NormalTriangleRecords()}) {
        std::string text = "records";
        for (const MeshTriangle& r : records) {
            text += " " + std::to_string(r.cornerCount) + ":" + std::to_string(r.index[0]) + "," +
                    std::to_string(r.index[1]) + "," + std::to_string(r.index[2]);
        }
        line(text);
    }
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        line("tg " + std::to_string(mesh.TriangleGroup(t)));
    }
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        line("g " + mesh.TriGroupName(g) + " " + std::to_string(mesh.TriGroupMaterial(g)) + " " +
             std::to_string(mesh.TriGroupDamageJoint(g)) + " " +
             std::to_string(mesh.TriGroupAttributes(g)));
    }
    for (int g = 0; g < mesh.VertexGroupCount(); ++g) {
        line("vg " + mesh.VertexGroupName(g));
    }
    for (int m = 0; m < mesh.MaterialCount(); ++m) {
        line("m " + mesh.MaterialName(m) + " " + std::to_string(mesh.MaterialWidth(m)) + "x" +
             std::to_string(mesh.MaterialHeight(m)));
    }
    line("names " + mesh.SourcePath() + "|" + mesh.ObjectName() + "|" + mesh.MeshName());
    line(mesh.IsJointRelative() ? "joint-relative" : "absolute");
    std::string lod = "lod " + std::to_string(mesh.LodRecords().BaseVertexCount()) + " " +
                      std::to_string(mesh.LodRecords().RecordCount());
    for (std::int32_t word : mesh.LodRecords().Words()) {
        lod += " " + std::to_string(word);
    }
    line(lod);
    return out;
}

// The triangles with two equal vertex corners.
inline int DegenerateTriangles(const CMesh& mesh) {
    int count = 0;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a = -1, b = -1, c = -1;
        mesh.GetTriangle(t, a, b, c);
        count += (a == b || b == c || a == c) ? 1 : 0;
    }
    return count;
}

// Every index a read mesh holds names something that exists.
inline void ExpectValidIndices(const CMesh& mesh) {
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int c[3];
        ASSERT_TRUE(mesh.GetTriangle(t, c[0], c[1], c[2]));
        for (int k : c) {
            ASSERT_TRUE(k >= 0 && k < mesh.VertexCount()) << "triangle " << t;
        }
        ASSERT_TRUE(mesh.GetTexTriangle(t, c[0], c[1], c[2]));
        for (int k : c) {
            ASSERT_TRUE(k >= 0 && k < mesh.TexVertexCount()) << "triangle " << t;
        }
        if (mesh.NormalCount() > 0) {
            ASSERT_TRUE(mesh.GetNormalTriangle(t, c[0], c[1], c[2]));
            for (int k : c) {
                ASSERT_TRUE(k >= 0 && k < mesh.NormalCount()) << "triangle " << t;
            }
        }
        int group = mesh.TriangleGroup(t);
        ASSERT_TRUE(group == MESH_NONE || group < mesh.TriGroupCount());
    }
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        int material = mesh.TriGroupMaterial(g);
        ASSERT_TRUE(material == MESH_NONE || material < mesh.MaterialCount());
    }
}

// The state of a mesh after construction or clearing, storage aside.
inline void ExpectEmpty(const CMesh& mesh) {
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.TriangleCount(), 0);
    EXPECT_EQ(mesh.TexVertexCount(), 0);
    EXPECT_EQ(mesh.NormalCount(), 0);
    EXPECT_EQ(mesh.TriGroupCount(), 0);
    EXPECT_EQ(mesh.VertexGroupCount(), 0);
    EXPECT_EQ(mesh.MaterialCount(), 0);
    EXPECT_EQ(mesh.SourcePath() + mesh.ObjectName() + mesh.MeshName(), "");
    EXPECT_FALSE(mesh.IsJointRelative());
    EXPECT_EQ(mesh.LodRecords().RecordCount(), 0);
    EXPECT_EQ(mesh.LodRecords().CapacityWords(), 0);
}
