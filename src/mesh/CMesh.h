#pragma once
// The program's editable mesh: an indexed triangle mesh with texture vertices and normals, two
// vertex groups per vertex with a blend weight for the second, triangle groups that carry a
// material, a damage joint and an attribute word, a material table, three names and the
// level-of-detail collapse records.
//
// Storage modes. After Allocate a mesh has fixed capacity: it keeps every array and name buffer
// it was given and edits them in place; clearing resets the counts and keeps the storage, and
// copying writes into the existing arrays (an array grows only when a source does not fit).
// After construction or Release a mesh is in exact mode: copying sizes its arrays to the
// source's counts, and clearing frees them.
//
// Triangle i is record i of three parallel arrays: vertex, texture vertex and normal indices.
// Each array holds one record more than the triangle count; the record after the last triangle
// has corner count 0 and ends the list. Corners are read and written only through the virtual
// accessors (GetTriangle and its kin), so that a derived sectioned copy can translate its
// section-relative storage. Corner values are not checked when written (a reader may store
// triangles before the vertices they name); every operation that follows a corner to an element
// checks it against the element count.
//
// Results: operations that fail return false and change nothing; element indices use -1 for
// none, group, material and joint indices use MESH_NONE.

#include "kit/C3dVector.h"
#include "mesh/CLodRecordList.h"
#include "mesh/MeshLimits.h"
#include "mesh/MeshNames.h"

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class C3dMatrix;
class CPrompter;
class CTriangleSet;
class CVertexSet;

// A texture vertex: u, v and a third value w that is carried along.
struct MeshTexVertex {
    float u = 0.0f;
    float v = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const MeshTexVertex&) const = default;
};

// One record of a triangle array: the corner count (3, or 0 for the end marker) and three
// indices.
struct MeshTriangle {
    std::int32_t cornerCount = 0;
    std::array<std::int32_t, 3> index{};
    constexpr bool operator==(const MeshTriangle&) const = default;
};
static_assert(sizeof(MeshTriangle) == 16);

class CMesh {
public:
    // An empty mesh in exact mode: no arrays, no groups or materials, every group, material and
    // joint index MESH_NONE, every weight and attribute word 0.
    CMesh();
    // Copies go through CopyFrom, which reports a failure.
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;
    virtual ~CMesh();

    // Corners of triangle t, as whole-mesh indices. False for t outside 0 .. triangle count - 1
    // or a missing array; the corner count of the record is neither read nor written.
    virtual bool GetNormalTriangle(int triangle, int& a, int& b, int& c) const;
    virtual bool GetTexTriangle(int triangle, int& a, int& b, int& c) const;
    virtual bool GetTriangle(int triangle, int& a, int& b, int& c) const;
    virtual bool SetNormalTriangle(int triangle, int a, int b, int c);
    virtual bool SetTexTriangle(int triangle, int a, int b, int c);
    virtual bool SetTriangle(int triangle, int a, int b, int c);

    // Removes one element and renumbers the corners above it (a corner that named the removed
    // element then names the one that moved into its slot). With onlyIfUnused, an element that
    // some triangle uses is kept and the result is false. The vertex groups and weight of the
    // vertices move with them. Like every removal of elements or triangles, it discards the
    // collapse records.
    virtual bool DeleteVertex(int vertex, bool onlyIfUnused);
    virtual bool DeleteTexVertex(int texVertex, bool onlyIfUnused);
    virtual bool DeleteNormal(int normal, bool onlyIfUnused);
    // Removes triangle t from all three arrays (the later ones move down) and its group entry.
    // False when t is out of range or there is no vertex triangle array.
    virtual bool DeleteTriangle(int triangle);

    // Removes every triangle group: names freed (exact mode), each group slot's material and
    // damage joint MESH_NONE and attributes 0, every triangle ungrouped.
    virtual void DeleteAllTriGroups();
    // Removes triangle group g: later groups move down with their names, materials, damage
    // joints and attributes, its triangles become ungrouped, and AssignDefaultTriGroup
    // (defaultName) gives them a group; its result is returned. False for a group that does not
    // exist.
    virtual bool DeleteTriGroup(CPrompter& prompter, int group, const char* defaultName);
    // Stores the group of a triangle. False for a triangle out of range or a group that is
    // neither MESH_NONE nor an existing triangle group.
    virtual bool SetTriangleGroup(int triangle, int group);
    // SetTriangleGroup (t, group) for every member t of the set.
    virtual void AddToTriGroup(int group, const CTriangleSet& triangles);
    // Takes the triangle out of whatever group it is in. False for a triangle out of range.
    virtual bool ClearTriangleGroup(int triangle);
    // ClearTriangleGroup for every member of the set, whatever group it was in.
    virtual void SubtractFromTriGroup(int group, const CTriangleSet& triangles);
    // Moves every triangle of the group to another: with toNone to no group, otherwise to the
    // one the user picks ("Select new group for these faces:"). False for a group that does not
    // exist or a cancelled pick, with nothing changed.
    virtual bool EmptyTriGroup(CPrompter& prompter, int group, bool toNone);
    // Gives every ungrouped triangle the group of that name (found, else created; left
    // ungrouped when the table is full). With no name, the user is asked for one ("Enter new
    // default triangle group name:", offering "default") when the first ungrouped triangle is
    // met; Cancel returns false with nothing changed.
    virtual bool AssignDefaultTriGroup(CPrompter& prompter, const char* name);

    // Completes what a reader left out: a triangle group "default" holding every triangle when
    // there is none, a material "skin" for every group when there is none, a material
    // "skinTG<group>" for each group still without one, and three texture vertices (0, 0, 0),
    // (0, 0.999, 0), (0.999, 0, 0) used as corners 0, 1, 2 of every triangle when the mesh has
    // no texture vertices.
    virtual void EnsureDefaults();

    // Empties the mesh: counts 0, no groups or materials, empty names, no collapse records.
    // Fixed capacity keeps every array and name buffer; exact mode frees them.
    virtual void Clear();

    // Releases the mesh and gives it fixed capacity: the given number of zeroed vertices,
    // texture vertices and normals (none for a count of 0), triangle arrays of triangles + 1
    // zeroed records, and name buffers of full width. Counts stay 0. False (mesh released) when
    // a count is negative or above MESH_MAX_ELEMENTS, or memory runs out.
    bool Allocate(int vertices, int triangles, int texVertices, int normals);
    // Exact mode, then Clear: frees all storage.
    void Release();
    // Makes this mesh an exact copy of source (geometry with the end marker records, collapse
    // records, groups, materials, names). Triangle records are copied as stored (a sectioned
    // copy is copied whole with CSectionedMesh::CopyFromSectioned). A source without vertices
    // clears this mesh. The storage mode of this mesh is kept. False when memory runs out.
    bool CopyFrom(const CMesh& source);

    // Sets the triangle count to n and writes an end marker into record n of every triangle
    // array that exists. False when n is negative, above MESH_MAX_ELEMENTS or beyond the
    // arrays' records.
    bool SetTriangleCount(int n);

    // Appends an element and returns its index; -1 when MESH_MAX_ELEMENTS exist or memory runs
    // out. A new vertex has no groups and weight 0. A new triangle has the given vertex corners,
    // texture and normal corners 0, no group, and the end marker after it.
    int AddVertex(const C3dVector& position);
    int AddTexVertex(const MeshTexVertex& texVertex);
    int AddNormal(const C3dVector& normal);
    int AddTriangle(int a, int b, int c);

    // The lowest texture vertex whose u and v, widened to double, equal the arguments; -1 when
    // there is none.
    int FindTexVertex(double u, double v) const;
    // FindTexVertex, else a new texture vertex (u, v, 0); -1 when it is not found and
    // MESH_MAX_ELEMENTS texture vertices exist.
    int FindOrAddTexVertex(double u, double v);

    // The first triangle with an index above `after` (-1 searches from the start) whose
    // matching corners contain the element, else -1. The texture and normal searches find
    // nothing without their triangle array.
    int FindTriangleUsingVertex(int after, int vertex) const;
    int FindTriangleUsingTexVertex(int after, int texVertex) const;
    int FindTriangleUsingNormal(int after, int normal) const;
    // Whether triangle t has the vertex as a corner; false for t out of range.
    bool TriangleHasVertex(int vertex, int triangle) const;
    // The number of triangles using the vertex; when out is given it receives their indices in
    // ascending order.
    int ListTrianglesWithVertex(int vertex, std::vector<int>* out) const;

    // The group that governs the vertex: its second group when that group's weight exceeds
    // 128, else its first; MESH_NONE for an index out of range.
    int DominantVertexGroup(int vertex) const;

    // Position of a vertex; false when the index is out of range.
    bool GetVertex(int vertex, C3dVector& out) const;
    // Positions of the three corners of a triangle; false when the triangle or one of its
    // corners is out of range.
    bool GetTriangleCorners(int triangle, C3dVector& a, C3dVector& b, C3dVector& c) const;

    // The pickers: the names of all triangle groups, vertex groups or materials in index order,
    // shown with prompt as the caption and current preselected unless it is MESH_NONE. The
    // chosen index, or MESH_NONE when the user cancels or chooses nothing. Groups use the name
    // list; materials the image list, whose Preview button reopens it on the same entry.
    int ChooseTriGroup(CPrompter& prompter, const std::string& prompt, int current) const;
    int ChooseVertexGroup(CPrompter& prompter, const std::string& prompt, int current) const;
    int ChooseMaterial(CPrompter& prompter, const std::string& prompt, int current) const;

    // Groups. Create gives the group a free name (the wanted name cut to 31 characters, made
    // unique when another group of the kind has it) and returns its index, or MESH_NONE when
    // MESH_MAX_GROUPS exist; a triangle group slot keeps the material, damage joint and
    // attributes it had. Find returns the first group of exactly that name (cut to 31
    // characters), else MESH_NONE.
    int CreateTriGroup(std::string_view name);
    int FindTriGroup(std::string_view name) const;
    int CreateVertexGroup(std::string_view name);
    int FindVertexGroup(std::string_view name) const;
    // Renames a group; MESH_NONE lets the user pick it ("Select a vertex group to rename:"; a
    // cancelled pick says "No such vertex group!"), and a null name asks for the new one
    // ("Enter new name for '<old>':" offering the old name). The name is cut to 31 characters;
    // uniqueness is not checked. False when the mesh has no group of the kind, for an index
    // that is neither MESH_NONE nor a group, or on Cancel.
    bool RenameVertexGroup(CPrompter& prompter, int group, const char* name);
    bool RenameTriGroup(CPrompter& prompter, int group, const char* name);
    // Removes vertex group g: later names move down, memberships above g are renumbered, and a
    // vertex that was in g loses it (see RemoveGroupFromVertex). False for a group that does
    // not exist.
    bool DeleteVertexGroup(int group);
    // Removes every vertex group: names freed (exact mode), both slots of every vertex
    // MESH_NONE, every weight 0.
    void DeleteAllVertexGroups();

    // Whether one of the vertex's two slots holds the group.
    bool IsInVertexGroup(int vertex, int group) const;
    // Puts groupA, then groupB (each skipped when MESH_NONE) into the vertex's first free slot;
    // a vertex whose two slots are taken is left as it is, and a vertex already in the group
    // gets it a second time. Returns whether the vertex is now in both (MESH_NONE counts as
    // met); false, changing nothing, for a vertex or group out of range.
    bool AddGroupToVertex(int vertex, int groupA, int groupB);
    // Empties every slot of the vertex that holds groupA or groupB. A vertex that loses a group
    // gets weight 0, and a group left in the second slot moves into an emptied first slot.
    void RemoveGroupFromVertex(int vertex, int groupA, int groupB);
    // AddGroupToVertex / RemoveGroupFromVertex (v, group, MESH_NONE) for every member v.
    void AddToVertexGroup(int group, const CVertexSet& vertices);
    void SubtractFromVertexGroup(int group, const CVertexSet& vertices);
    // Takes every vertex out of the group. A vertex for which it was the only group gets a
    // replacement: none with toNone, otherwise the group the user picks ("This is the only group
    // assignment for some selected verteces. Please select a new group for them:"), asked only
    // when such a vertex exists. A group left in the second slot moves into the first; every
    // vertex that loses the group gets weight 0. False for a group that does not exist or a
    // cancelled pick, with nothing changed.
    bool EmptyVertexGroup(CPrompter& prompter, int group, bool toNone);

    // The members of a group as a set (cleared first; empty for a group that does not exist).
    void SelectVertexGroupMembers(int group, CVertexSet& out) const;
    void SelectTriGroupMembers(int group, CTriangleSet& out) const;
    // Whether the set holds exactly the members of the group; false for a group that does not
    // exist.
    bool SelectionIsVertexGroup(int group, const CVertexSet& vertices) const;
    bool SelectionIsTriGroup(int group, const CTriangleSet& triangles) const;
    // "Set Members": the group is emptied (to no group when the selection is exactly its
    // members, otherwise with the replacement pick of EmptyVertexGroup / EmptyTriGroup), then
    // the selection is added. False, with nothing changed, when the group does not exist or the
    // pick is cancelled.
    bool SetVertexGroupMembers(CPrompter& prompter, int group, const CVertexSet& vertices);
    bool SetTriGroupMembers(CPrompter& prompter, int group, const CTriangleSet& triangles);

    // Rebuilds the vertex groups from the triangle groups: one vertex group per triangle group
    // with its name, each triangle's corners added to its group's vertex group, and weight 128
    // on every vertex that ends with both slots set.
    void VertexGroupsFromTriGroups();
    // The triangles whose three corners are all members of the set (out is cleared first).
    void TrianglesInsideVertexSet(const CVertexSet& vertices, CTriangleSet& out) const;
    // Deletes every triangle that is not in the set (later triangles move down), then
    // RemoveUnusedElements; returns its result.
    bool DeleteTrianglesNotIn(const CTriangleSet& triangles);
    // Deletes the vertices and texture vertices no triangle uses, renumbering the corners;
    // normals are kept. Removing any discards the collapse records. False when the mesh refuses
    // element removal.
    bool RemoveUnusedElements();
    // "Isolate...": keeps only the triangles of the group (for a vertex group, those with all
    // three corners in it) and the elements they use. False, with nothing changed, for a group
    // that does not exist (a cancelled pick).
    bool IsolateVertexGroup(int group);
    bool IsolateTriGroup(int group);

    // Materials. Add returns the new index, or -1 when MESH_MAX_MATERIALS exist; names are cut
    // to 255 characters. SetMaterialName takes an index up to the count (the count names the
    // next slot). Find returns the first material of exactly that name, else -1.
    int AddMaterial(std::string_view name, int width, int height);
    // FindMaterial, else AddMaterial with size -1 x -1.
    int FindOrAddMaterial(std::string_view name);
    bool SetMaterialName(int index, std::string_view name);
    int FindMaterial(std::string_view name) const;
    // Renames the first material of exactly the old name, or with no old name the one the user
    // picks ("Select a material to rename:"); with no new name the user is asked ("Enter new
    // name for '<current>':" offering the current name). The name is cut to 255 characters;
    // uniqueness is not checked. False when there is no material, no material of the old name,
    // or on Cancel.
    bool RenameMaterial(CPrompter& prompter, const char* oldName, const char* newName);
    // The material names in index order (out is replaced); returns their number.
    int ListMaterialNames(std::vector<std::string>& out) const;

    // Makes this mesh a copy of source in which every wedge of the source is one vertex: a
    // wedge is one combination of source vertex, triangle group, that group's material and
    // texture vertex met at a triangle corner. The vertex, texture vertex and normal triangles
    // become identical (vertex i owns texture vertex i and normal i; a wedge takes the normal of
    // its last corner in triangle order). Triangle order, groups, materials, names and records
    // stay those of the source. origin receives the source vertex of each new vertex. False,
    // with this mesh cleared and origin empty, when the source has no vertices, a corner names
    // no element, the wedges exceed MESH_MAX_ELEMENTS, memory runs out, or source is this mesh.
    bool UnifyVertices(const CMesh& source, std::vector<int>& origin);

    // Level of detail. Collapse records are valid only for the numbering of vertices and
    // triangles they were computed on: every edit that removes elements (and so renumbers the
    // rest) discards them, and so does a weld.

    // WeldCoincidentVertices, DeleteDegenerateTriangles, then RemoveUnusedElements, whose
    // result is returned.
    bool CleanMesh();
    // Welds every vertex s to the lowest vertex r < s that lies closer than
    // MESH_COINCIDENT_DISTANCE and has the same first and the same second vertex group (so
    // coincident vertices of different body parts stay apart): in every triangle the first
    // corner equal to s becomes r, pairs taken in order of r, then s. Returns whether a corner
    // changed; a change discards the collapse records.
    bool WeldCoincidentVertices();
    // Deletes every triangle with two equal vertex corners; returns whether there was one.
    bool DeleteDegenerateTriangles();
    // FaceNormal of every triangle, (0, 0, 0) for one whose corners name no vertex.
    std::vector<C3dVector> FaceNormals() const;
    // Replaces the collapse records by those of reducing this mesh towards `target` triangles:
    // nothing to do when target is at least the triangle count; otherwise CleanMesh, then the
    // cheapest allowed collapses one by one (the mesh is collapsed as they are recorded), then
    // CleanMesh again, which keeps the records just made. The records name the vertices and
    // triangles of the mesh after the first CleanMesh, whose vertex count becomes the base
    // vertex count. False, with the list empty, when memory runs out.
    bool ComputeCollapseRecords(int target);
    // True at once when the mesh has collapse records. Otherwise CleanMesh, then the records of
    // the whole reduction (ComputeCollapseRecords (0)) computed on a copy, so this mesh keeps its
    // triangles. False when memory runs out.
    bool EnsureLodRecords();
    // EnsureLodRecords, then replays the records from the first until `target` triangles remain
    // or the next record would leave fewer (the result is the reachable count closest to target
    // from above, or the end of the list), deletes the triangles the replay made degenerate and
    // the elements no longer used, and discards the records (they no longer fit the numbering).
    // A texture table that is full keeps a corner's old texture vertex. False when memory runs
    // out.
    virtual bool ReduceToTriangles(int target);

    // Geometry. Positions closer than MESH_COINCIDENT_DISTANCE are coincident; a triangle is
    // degenerate when two of its vertex corners are equal.

    // Unit normal (P1 - P0) x (P2 - P0) of the triangle's corners; (0, 0, 0) for a triangle of
    // no area. False when the triangle or a corner is out of range.
    bool FaceNormal(int triangle, C3dVector& out) const;
    // Gives vertex i the normal i (the normal triangles become the vertex triangles): the sum
    // of the face normals of the non-degenerate triangles around the vertex, with `smooth` the
    // sum over every vertex coincident with it (itself included), normalised. False when memory
    // runs out.
    bool ComputeNormals(bool smooth);
    // The next triangle after `after` (-1: from the start) with a corner at the vertex: by
    // position, a corner coincident with the vertex's position; otherwise the vertex itself as a
    // corner. True with `after` set to it; false with `after` -1 when there is none, when the
    // vertex is out of range, or when the first triangle record is not a triangle.
    bool FindTriangleNear(int vertex, int& after, bool byPosition) const;
    // The average of the face normals of the non-degenerate triangles with a corner at the
    // vertex's position (not normalised). False with out (0, 0, 0) when there is none or the
    // vertex is out of range.
    bool VertexNormalAt(int vertex, C3dVector& out) const;
    // Bounds of all vertices; an empty mesh gives min (1000000, ...) and max (-1000000, ...).
    void BoundingBox(C3dVector& min, C3dVector& max) const;
    // Bounds of the vertices with the group in either slot; MESH_NONE means all vertices.
    // False, min and max unchanged, for a group that does not exist.
    bool GroupBoundingBox(int group, C3dVector& min, C3dVector& max) const;
    // Every vertex turned by the matrix (its translation is not applied), or moved by offset.
    void TransformVertices(const C3dMatrix& matrix);
    void TranslateVertices(const C3dVector& offset);
    // The first vertex (triangle centroid) at the smallest distance from the point; -1 unless
    // that distance is below MESH_COINCIDENT_DISTANCE.
    int NearestVertex(const C3dVector& point) const;
    int NearestTriangle(const C3dVector& point) const;

    bool IsFixedCapacity() const { return m_fixedCapacity; }
    int VertexCount() const { return m_vertexCount; }
    int TriangleCount() const { return m_triangleCount; }
    int TexVertexCount() const { return m_texVertexCount; }
    int NormalCount() const { return m_normalCount; }
    // Elements the arrays hold room for (the records of a triangle array less its end marker).
    int VertexCapacity() const { return static_cast<int>(m_vertices.size()); }
    int TexVertexCapacity() const { return static_cast<int>(m_texVertices.size()); }
    int NormalCapacity() const { return static_cast<int>(m_normals.size()); }
    int TriangleCapacity() const;

    // The elements in use; positions, texture vertices and normals may be edited in place.
    std::span<const C3dVector> Vertices() const { return {m_vertices.data(), Size(m_vertexCount)}; }
    std::span<C3dVector> Vertices() { return {m_vertices.data(), Size(m_vertexCount)}; }
    std::span<const MeshTexVertex> TexVertices() const {
        return {m_texVertices.data(), Size(m_texVertexCount)};
    }
    std::span<MeshTexVertex> TexVertices() {
        return {m_texVertices.data(), Size(m_texVertexCount)};
    }
    std::span<const C3dVector> Normals() const { return {m_normals.data(), Size(m_normalCount)}; }
    std::span<C3dVector> Normals() { return {m_normals.data(), Size(m_normalCount)}; }
    // The raw records in use, end marker included (section-relative in a sectioned copy).
    std::span<const MeshTriangle> TriangleRecords() const { return Records(m_triangles); }
    std::span<const MeshTriangle> TexTriangleRecords() const { return Records(m_texTriangles); }
    std::span<const MeshTriangle> NormalTriangleRecords() const {
        return Records(m_normalTriangles);
    }

    const std::string& SourcePath() const { return m_sourcePath; }
    const std::string& ObjectName() const { return m_objectName; }
    const std::string& MeshName() const { return m_meshName; }
    void SetSourcePath(std::string path) { m_sourcePath = std::move(path); }
    void SetObjectName(std::string name) { m_objectName = std::move(name); }
    void SetMeshName(std::string name) { m_meshName = std::move(name); }
    // Whether vertex positions are stored relative to the joint of their first vertex group (the
    // project and package formats) rather than as absolute positions (every other format).
    // Posing needs to know: an absolute vertex turns about its joint's rest position.
    bool IsJointRelative() const { return m_jointRelative; }
    void SetJointRelative(bool relative) { m_jointRelative = relative; }

    int TriGroupCount() const { return m_triGroupCount; }
    // Names, materials, damage joints and attributes of triangle groups; an empty name,
    // MESH_NONE or 0 for an index that is not a group.
    const std::string& TriGroupName(int group) const;
    int TriGroupMaterial(int group) const;
    int TriGroupDamageJoint(int group) const;
    std::int32_t TriGroupAttributes(int group) const;
    // False for a group that does not exist, or a material that is neither MESH_NONE nor below
    // the material count.
    bool SetTriGroupMaterial(int group, int material);
    bool SetTriGroupDamageJoint(int group, int joint);
    bool SetTriGroupAttributes(int group, std::int32_t attributes);
    // Group of a triangle; MESH_NONE when it has none or the index is out of range.
    int TriangleGroup(int triangle) const;
    // Material of a triangle's group; MESH_NONE when the triangle has no group, its group has no
    // material, or an index is out of range.
    int TriangleMaterial(int triangle) const;

    int VertexGroupCount() const { return m_vertexGroupCount; }
    const std::string& VertexGroupName(int group) const;
    // The two group slots and the weight of the second; MESH_NONE and 0 out of range.
    int VertexGroup1(int vertex) const;
    int VertexGroup2(int vertex) const;
    int VertexWeight2(int vertex) const;
    // Sets both slots and the weight (0 .. 255). False for a vertex out of range, a group that
    // is neither MESH_NONE nor below the vertex group count, or a weight out of range.
    bool SetVertexGroups(int vertex, int group1, int group2, int weight2);

    int MaterialCount() const { return m_materialCount; }
    const std::string& MaterialName(int material) const;
    // Texture size of a material, -1 when not given (also for an index that is not a material).
    int MaterialWidth(int material) const;
    int MaterialHeight(int material) const;

    const CLodRecordList& LodRecords() const { return m_lodRecords; }
    CLodRecordList& LodRecords() { return m_lodRecords; }

protected:
    enum class CornerKind { Vertex, TexVertex, Normal };

    static std::size_t Size(int count) { return static_cast<std::size_t>(count); }
    static bool InRange(int index, int count) { return index >= 0 && index < count; }
    // Grows an array to at least `size` elements; false when memory runs out.
    template <class T>
    static bool GrowTo(std::vector<T>& array, std::size_t size) {
        if (array.size() >= size) {
            return true;
        }
        try {
            array.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    std::span<const MeshTriangle> Records(const std::vector<MeshTriangle>& records) const;
    bool GetCorners(CornerKind kind, int triangle, int& a, int& b, int& c) const;
    bool SetCorners(CornerKind kind, int triangle, int a, int b, int c);
    int ElementCount(CornerKind kind) const;
    int FindTriangleUsing(CornerKind kind, int after, int element) const;
    // Removes the elements of one kind whose entry in `removed` is set (one entry per element),
    // moving the others down and renumbering every corner of that kind. A derived mesh whose
    // layout forbids it refuses with false.
    virtual bool RemoveElements(CornerKind kind, const std::vector<bool>& removed);
    // Removes the triangles whose entry in `removed` is set (one entry per triangle), moving the
    // later records, the end marker and the group entries down.
    virtual void RemoveTriangles(const std::vector<bool>& removed);
    void WriteEndMarkers();
    bool IsDegenerate(int triangle) const;
    int CreateGroup(int& count, std::span<std::string> names, std::string_view wanted);
    struct GroupKind;
    bool RenameGroup(CPrompter& prompter, int group, const char* name, const GroupKind& kind);
    void ClearVertexSlots(int vertex, bool first, bool second);
    bool RemoveUnused(CornerKind kind);
    // Asks for a new name with "Enter new name for '<current>':", offering the current name.
    static std::optional<std::string> AskNewName(CPrompter& prompter, const std::string& current);
    int ChooseName(CPrompter& prompter, const std::string& prompt, int current,
                   std::span<const std::string> names, int count) const;

    bool m_fixedCapacity = false;
    int m_vertexCount = 0;
    int m_triangleCount = 0;
    int m_texVertexCount = 0;
    int m_normalCount = 0;
    std::vector<C3dVector> m_vertices;
    std::vector<MeshTexVertex> m_texVertices;
    std::vector<C3dVector> m_normals;
    std::vector<MeshTriangle> m_triangles;
    std::vector<MeshTriangle> m_texTriangles;
    std::vector<MeshTriangle> m_normalTriangles;
    std::string m_sourcePath;
    std::string m_objectName;
    std::string m_meshName;
    bool m_jointRelative = false;
    int m_triGroupCount = 0;
    std::array<std::string, MESH_MAX_GROUPS> m_triGroupNames;
    std::array<std::uint8_t, MESH_MAX_GROUPS> m_triGroupMaterial;
    std::array<std::uint8_t, MESH_MAX_GROUPS> m_triGroupDamageJoint;
    std::array<std::int32_t, MESH_MAX_GROUPS> m_triGroupAttributes;
    std::array<std::uint8_t, MESH_MAX_ELEMENTS> m_triangleGroup;
    int m_vertexGroupCount = 0;
    std::array<std::string, MESH_MAX_GROUPS> m_vertexGroupNames;
    std::array<std::uint8_t, MESH_MAX_ELEMENTS> m_vertexGroup1;
    std::array<std::uint8_t, MESH_MAX_ELEMENTS> m_vertexGroup2;
    std::array<std::uint8_t, MESH_MAX_ELEMENTS> m_vertexWeight2;
    int m_materialCount = 0;
    std::array<std::string, MESH_MAX_MATERIALS> m_materialNames;
    std::array<std::int32_t, MESH_MAX_MATERIALS> m_materialWidth;
    std::array<std::int32_t, MESH_MAX_MATERIALS> m_materialHeight;
    CLodRecordList m_lodRecords;
};
