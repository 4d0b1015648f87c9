/*
 * Joins two meshes in two stages. First, tables are built that lead from source's group and
 * material numbers to those of the joined mesh, matching by name and creating what is lacking.
 * Then the elements are copied, with corners shifted by the counts the joined mesh had before and
 * group numbers sent through the tables. All of this happens on a scratch mesh, which replaces
 * target only at the end.
 */
#include "mesh/AppendMesh.h"

#include "mesh/CMesh.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// Index in target of each of source's vertex groups, MESH_NONE where the table is full.
std::vector<int> MapVertexGroups(CMesh& target, const CMesh& source) {
    std::vector<int> map(static_cast<std::size_t>(source.VertexGroupCount()), MESH_NONE);
    for (int g = 0; g < source.VertexGroupCount(); ++g) {
        const std::string& name = source.VertexGroupName(g);
        int found = target.FindVertexGroup(name);
        map[static_cast<std::size_t>(g)] =
            found != MESH_NONE ? found : target.CreateVertexGroup(name);
    }
    return map;
}

// Index in target of each of source's materials. A material found by name keeps target's width and
// height; source's are used only for a new one. One that cannot be added maps to MESH_NONE.
std::vector<int> MapMaterials(CMesh& target, const CMesh& source) {
    std::vector<int> map(static_cast<std::size_t>(source.MaterialCount()), MESH_NONE);
    for (int m = 0; m < source.MaterialCount(); ++m) {
        const std::string& name = source.MaterialName(m);
        int found = target.FindMaterial(name);
        if (found < 0) {
            found = target.AddMaterial(name, source.MaterialWidth(m), source.MaterialHeight(m));
        }
        map[static_cast<std::size_t>(m)] = found < 0 ? MESH_NONE : found;
    }
    return map;
}

// Needs the finished material table, since a new group's material must be given by its number in
// target. A group found by name keeps its own material, damage joint and attributes.
std::vector<int> MapTriGroups(CMesh& target, const CMesh& source,
                              const std::vector<int>& materials) {
    std::vector<int> map(static_cast<std::size_t>(source.TriGroupCount()), MESH_NONE);
    for (int g = 0; g < source.TriGroupCount(); ++g) {
        const std::string& name = source.TriGroupName(g);
        int group = target.FindTriGroup(name);
        if (group == MESH_NONE) {
            group = target.CreateTriGroup(name);
            if (group == MESH_NONE) {
                // The entry stays MESH_NONE, so the triangles of this group are still appended,
                // but without a group.
                continue;
            }
            const int material = source.TriGroupMaterial(g);
            target.SetTriGroupMaterial(group, material == MESH_NONE
                                                  ? MESH_NONE
                                                  : materials[static_cast<std::size_t>(material)]);
            target.SetTriGroupDamageJoint(group, source.TriGroupDamageJoint(g));
            target.SetTriGroupAttributes(group, source.TriGroupAttributes(g));
        }
        map[static_cast<std::size_t>(g)] = group;
    }
    return map;
}

// Looks a source number up in one of the tables. A number outside the table gives MESH_NONE, as
// index 3 does in a table of three entries.
int Mapped(const std::vector<int>& map, int index) {
    return index == MESH_NONE || index < 0 || index >= static_cast<int>(map.size())
               ? MESH_NONE
               : map[static_cast<std::size_t>(index)];
}

// The four limits are separate, and a sum exactly at the limit still fits. Checked before the
// scratch copy is made, so a join that is too large costs nothing.
bool Fits(const CMesh& target, const CMesh& source) {
    return target.VertexCount() + source.VertexCount() <= MESH_MAX_ELEMENTS &&
           target.TriangleCount() + source.TriangleCount() <= MESH_MAX_ELEMENTS &&
           target.TexVertexCount() + source.TexVertexCount() <= MESH_MAX_ELEMENTS &&
           target.NormalCount() + source.NormalCount() <= MESH_MAX_ELEMENTS;
}

bool AppendElements(CMesh& joined, const CMesh& source) {
    const std::vector<int> vertexGroups = MapVertexGroups(joined, source);
    const std::vector<int> materials = MapMaterials(joined, source);
    const std::vector<int> triGroups = MapTriGroups(joined, source, materials);
    // The bases must be taken before the first element is added. With 100 vertices already in the
    // joined mesh, source's triangle 0, 1, 2 becomes 100, 101, 102; texture vertices and normals
    // shift by their own counts.
    const int vertexBase = joined.VertexCount();
    const int texBase = joined.TexVertexCount();
    const int normalBase = joined.NormalCount();
    for (int v = 0; v < source.VertexCount(); ++v) {
        const int added = joined.AddVertex(source.Vertices()[static_cast<std::size_t>(v)]);
        // Both group numbers are translated, while the second weight is carried over as it is.
        if (added < 0 ||
            !joined.SetVertexGroups(added, Mapped(vertexGroups, source.VertexGroup1(v)),
                                    Mapped(vertexGroups, source.VertexGroup2(v)),
                                    source.VertexWeight2(v))) {
            return false;
        }
    }
    for (const MeshTexVertex& texVertex : source.TexVertices()) {
        if (joined.AddTexVertex(texVertex) < 0) {
            return false;
        }
    }
    for (const C3dVector& normal : source.Normals()) {
        if (joined.AddNormal(normal) < 0) {
            return false;
        }
    }
    for (int t = 0; t < source.TriangleCount(); ++t) {
        int a = 0, b = 0, c = 0;
        source.GetTriangle(t, a, b, c);
        const int added = joined.AddTriangle(vertexBase + a, vertexBase + b, vertexBase + c);
        if (added < 0) {
            return false;
        }
        // The calls here and below reuse a, b and c, so AddTriangle must have taken the vertex
        // corners first. A triangle without texture corners or normals in source gets none set
        // here.
        if (source.GetTexTriangle(t, a, b, c)) {
            joined.SetTexTriangle(added, texBase + a, texBase + b, texBase + c);
        }
        if (source.GetNormalTriangle(t, a, b, c)) {
            joined.SetNormalTriangle(added, normalBase + a, normalBase + b, normalBase + c);
        }
        joined.SetTriangleGroup(added, Mapped(triGroups, source.TriangleGroup(t)));
    }
    return true;
}

} // namespace

// Source is only read and target is written last, so a mesh may also be appended to itself.
bool AppendMesh(CMesh& target, const CMesh& source) {
    if (!Fits(target, source)) {
        return false;
    }
    // The work is done on a copy so that a failure half-way leaves the user's mesh whole.
    auto joined = std::unique_ptr<CMesh>(new (std::nothrow) CMesh);
    if (!joined || !joined->CopyFrom(target) || !AppendElements(*joined, source)) {
        return false;
    }
    // Cleared on the copy, so target keeps its records if anything before this failed.
    joined->LodRecords().Clear();
    // The only write to target; its result is the result of the join.
    return target.CopyFrom(*joined);
}
