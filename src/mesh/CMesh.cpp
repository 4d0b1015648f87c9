/*
 * Stores a mesh as counted element arrays plus three parallel triangle arrays, whose records name
 * vertices, texture vertices and normals by number. The count members, not the array sizes, tell
 * what is in use, and a triangle array holds one more record as an end marker, so a change of
 * m_triangleCount is followed by WriteEndMarkers. Allocate turns on m_fixedCapacity, under which
 * Clear and CopyFrom keep the buffers; Release turns it off and frees them. Deleting elements or
 * triangles renumbers those above, which also invalidates the collapse records.
 */
#include "mesh/CMesh.h"

#include "platform/CPrompter.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint8_t NONE_BYTE = MESH_NONE;

// Releases the memory as well as the elements; clear() alone would keep the allocation.
template <class T>
void FreeArray(std::vector<T>& array) {
    std::vector<T>().swap(array);
}

// Copies the first `count` elements. A fixed-capacity target keeps its buffer (growing it only
// when the source does not fit); an exact one becomes an array of exactly `count` elements.
template <class T>
void CopyElements(std::vector<T>& target, const std::vector<T>& source, std::size_t count,
                  bool fixedCapacity) {
    // The source may hold fewer elements than asked for, so the count is cut to what can be read.
    count = std::min(count, source.size());
    if (!fixedCapacity) {
        // The new array is complete before the swap, so running out of memory here leaves the
        // target as it was.
        std::vector<T>(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(count))
            .swap(target);
        return;
    }
    if (target.size() < count) {
        target.resize(count);
    }
    std::copy_n(source.begin(), count, target.begin());
}

// Copies `records` triangle records; records the source lacks become zeroed ones, as a fresh
// allocation holds them.
void CopyRecords(std::vector<MeshTriangle>& target, const std::vector<MeshTriangle>& source,
                 std::size_t records, bool fixedCapacity) {
    std::size_t available = std::min(records, source.size());
    if (!fixedCapacity) {
        std::vector<MeshTriangle>(records).swap(target);
    } else if (target.size() < records) {
        target.resize(records);
    }
    std::copy_n(source.begin(), available, target.begin());
    // In a kept buffer these records may still hold the previous mesh's triangles, so the part the
    // source could not supply is overwritten too.
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(available),
              target.begin() + static_cast<std::ptrdiff_t>(records), MeshTriangle{});
}

// Reads one record for the three triangle getters. Both limits matter: records past the count may
// be stale, and a texture or normal array may be empty while the mesh has triangles. On false the
// outputs are not written, so callers must test the result before using them.
bool ReadRecord(const std::vector<MeshTriangle>& records, int count, int triangle, int& a, int& b,
                int& c) {
    if (triangle < 0 || triangle >= count || static_cast<std::size_t>(triangle) >= records.size()) {
        return false;
    }
    const auto& index = records[static_cast<std::size_t>(triangle)].index;
    a = index[0];
    b = index[1];
    c = index[2];
    return true;
}

bool WriteRecord(std::vector<MeshTriangle>& records, int count, int triangle, int a, int b, int c) {
    if (triangle < 0 || triangle >= count || static_cast<std::size_t>(triangle) >= records.size()) {
        return false;
    }
    // Only the corner numbers change; the record's cornerCount stays as it was.
    records[static_cast<std::size_t>(triangle)].index = {a, b, c};
    return true;
}

// Gives the name getters something to refer to for a bad index. The string is static, so the
// returned reference outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

// The tables start at NONE_BYTE because 0 is a valid group, material or joint number; zeroed
// tables would put everything into entry 0. Sizes start at -1, the value the size getters also
// return for a bad index.
CMesh::CMesh() {
    m_triGroupMaterial.fill(NONE_BYTE);
    m_triGroupDamageJoint.fill(NONE_BYTE);
    m_triGroupAttributes.fill(0);
    m_triangleGroup.fill(NONE_BYTE);
    m_vertexGroup1.fill(NONE_BYTE);
    m_vertexGroup2.fill(NONE_BYTE);
    m_vertexWeight2.fill(0);
    m_materialWidth.fill(-1);
    m_materialHeight.fill(-1);
}

CMesh::~CMesh() = default;

bool CMesh::GetNormalTriangle(int triangle, int& a, int& b, int& c) const {
    return ReadRecord(m_normalTriangles, m_triangleCount, triangle, a, b, c);
}

bool CMesh::GetTexTriangle(int triangle, int& a, int& b, int& c) const {
    return ReadRecord(m_texTriangles, m_triangleCount, triangle, a, b, c);
}

bool CMesh::GetTriangle(int triangle, int& a, int& b, int& c) const {
    return ReadRecord(m_triangles, m_triangleCount, triangle, a, b, c);
}

bool CMesh::SetNormalTriangle(int triangle, int a, int b, int c) {
    return WriteRecord(m_normalTriangles, m_triangleCount, triangle, a, b, c);
}

bool CMesh::SetTexTriangle(int triangle, int a, int b, int c) {
    return WriteRecord(m_texTriangles, m_triangleCount, triangle, a, b, c);
}

bool CMesh::SetTriangle(int triangle, int a, int b, int c) {
    return WriteRecord(m_triangles, m_triangleCount, triangle, a, b, c);
}

// Lets the removal and search code below work on any of the three triangle arrays through one
// parameter. Like the getters it calls, it leaves the outputs alone when it returns false.
bool CMesh::GetCorners(CornerKind kind, int triangle, int& a, int& b, int& c) const {
    switch (kind) {
    case CornerKind::Vertex:
        return GetTriangle(triangle, a, b, c);
    case CornerKind::TexVertex:
        return GetTexTriangle(triangle, a, b, c);
    case CornerKind::Normal:
        return GetNormalTriangle(triangle, a, b, c);
    }
    return false;
}

bool CMesh::SetCorners(CornerKind kind, int triangle, int a, int b, int c) {
    switch (kind) {
    case CornerKind::Vertex:
        return SetTriangle(triangle, a, b, c);
    case CornerKind::TexVertex:
        return SetTexTriangle(triangle, a, b, c);
    case CornerKind::Normal:
        return SetNormalTriangle(triangle, a, b, c);
    }
    return false;
}

int CMesh::ElementCount(CornerKind kind) const {
    switch (kind) {
    case CornerKind::Vertex:
        return m_vertexCount;
    case CornerKind::TexVertex:
        return m_texVertexCount;
    case CornerKind::Normal:
        return m_normalCount;
    }
    return 0;
}

// Removes every marked element in one pass and renumbers the triangle corners to match. The marks
// are read without a bounds check, so removed needs an entry for each element of this kind.
// Triangles that used a removed element are kept, so a caller that wants them gone must delete
// them itself.
bool CMesh::RemoveElements(CornerKind kind, const std::vector<bool>& removed) {
    const int count = ElementCount(kind);
    // Each entry is the number of kept elements below it. With 5 elements and 1 and 3 removed, the
    // table is 0, 1, 1, 2, 2: element 4 becomes 2, and a corner on removed element 3 also becomes
    // 2, the new number of the element that followed it.
    std::vector<int> newIndex(Size(count));
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        newIndex[Size(i)] = kept;
        if (!removed[Size(i)]) {
            ++kept;
        }
    }
    // Moves the kept entries down in place. This works front to back because next never passes i,
    // so no entry is overwritten before it has been read. The freed slots at the end are reset,
    // but the array keeps its size.
    auto compact = [&](auto& array, auto vacated) {
        int next = 0;
        for (int i = 0; i < count; ++i) {
            if (!removed[Size(i)]) {
                array[Size(next++)] = array[Size(i)];
            }
        }
        std::fill(array.begin() + kept, array.begin() + count, vacated);
    };
    switch (kind) {
    case CornerKind::Vertex:
        // The group and weight tables run parallel to the vertices and must be compacted with the
        // same marks, or vertices would take over their neighbours' groups.
        compact(m_vertices, C3dVector{});
        compact(m_vertexGroup1, NONE_BYTE);
        compact(m_vertexGroup2, NONE_BYTE);
        compact(m_vertexWeight2, std::uint8_t{0});
        m_vertexCount = kept;
        break;
    case CornerKind::TexVertex:
        compact(m_texVertices, MeshTexVertex{});
        m_texVertexCount = kept;
        break;
    case CornerKind::Normal:
        compact(m_normals, C3dVector{});
        m_normalCount = kept;
        break;
    }
    // One pass over the triangles renumbers every corner by the elements removed below it,
    // which is what removing them one at a time from the highest down would give.
    const int removedTotal = count - kept;
    if (removedTotal > 0) {
        // Collapse records name elements by number; after a renumbering they would replay
        // against the wrong ones.
        m_lodRecords.Clear();
    }
    // Negative corners are left alone. Corners at or beyond the old count have no table entry and
    // drop by the whole number removed, so in the example with 5 elements and 2 removed, corner 6
    // becomes 4.
    auto renumber = [&](int corner) {
        if (corner < 0) {
            return corner;
        }
        return corner < count ? newIndex[Size(corner)] : corner - removedTotal;
    };
    for (int t = 0; t < m_triangleCount; ++t) {
        int a, b, c;
        // False when this triangle array is absent, in which case there is nothing to renumber.
        if (GetCorners(kind, t, a, b, c)) {
            SetCorners(kind, t, renumber(a), renumber(b), renumber(c));
        }
    }
    return true;
}

// With onlyIfUnused, a vertex that some triangle still uses is refused and the mesh stays
// unchanged. Each call walks all the triangles, so many vertices are better removed by one
// RemoveElements call with several marks.
bool CMesh::DeleteVertex(int vertex, bool onlyIfUnused) {
    if (!InRange(vertex, m_vertexCount) ||
        (onlyIfUnused && FindTriangleUsingVertex(-1, vertex) >= 0)) {
        return false;
    }
    std::vector<bool> removed(Size(m_vertexCount));
    removed[Size(vertex)] = true;
    return RemoveElements(CornerKind::Vertex, removed);
}

bool CMesh::DeleteTexVertex(int texVertex, bool onlyIfUnused) {
    if (!InRange(texVertex, m_texVertexCount) ||
        (onlyIfUnused && FindTriangleUsingTexVertex(-1, texVertex) >= 0)) {
        return false;
    }
    std::vector<bool> removed(Size(m_texVertexCount));
    removed[Size(texVertex)] = true;
    return RemoveElements(CornerKind::TexVertex, removed);
}

bool CMesh::DeleteNormal(int normal, bool onlyIfUnused) {
    if (!InRange(normal, m_normalCount) ||
        (onlyIfUnused && FindTriangleUsingNormal(-1, normal) >= 0)) {
        return false;
    }
    std::vector<bool> removed(Size(m_normalCount));
    removed[Size(normal)] = true;
    return RemoveElements(CornerKind::Normal, removed);
}

// The marks cover every triangle, with only this one set, so the shared removal code also takes
// care of groups, markers and collapse records.
bool CMesh::DeleteTriangle(int triangle) {
    if (!InRange(triangle, m_triangleCount) || m_triangles.empty()) {
        return false;
    }
    std::vector<bool> removed(Size(m_triangleCount));
    removed[Size(triangle)] = true;
    RemoveTriangles(removed);
    return true;
}

// Closes the gaps in the three triangle arrays and the group table together, keeping the order of
// the remaining triangles. The marks must cover m_triangleCount entries. Vertices, texture
// vertices and normals stay, even when no triangle uses them any more.
void CMesh::RemoveTriangles(const std::vector<bool>& removed) {
    int kept = 0;
    for (int t = 0; t < m_triangleCount; ++t) {
        if (removed[Size(t)]) {
            continue;
        }
        for (std::vector<MeshTriangle>* records :
             {&m_triangles, &m_texTriangles, &m_normalTriangles}) {
            // The arrays may differ in length or be empty, so each is checked before its record is
            // moved.
            if (records->size() > Size(t)) {
                (*records)[Size(kept)] = (*records)[Size(t)];
            }
        }
        m_triangleGroup[Size(kept)] = m_triangleGroup[Size(t)];
        ++kept;
    }
    // Uses the old count to reset the vacated entries, so it must run before m_triangleCount
    // changes.
    std::fill(m_triangleGroup.begin() + kept, m_triangleGroup.begin() + m_triangleCount, NONE_BYTE);
    if (kept < m_triangleCount) {
        // Collapse records name triangles by number: renumbered, they are no longer valid.
        m_lodRecords.Clear();
    }
    // The count is set first because WriteEndMarkers places the marker at the new count.
    m_triangleCount = kept;
    WriteEndMarkers();
}

// Every triangle becomes ungrouped as well, so none keeps the number of a group that is gone. The
// triangles themselves stay.
void CMesh::DeleteAllTriGroups() {
    ClearNames(m_triGroupNames, m_fixedCapacity);
    m_triGroupMaterial.fill(NONE_BYTE);
    m_triGroupDamageJoint.fill(NONE_BYTE);
    m_triGroupAttributes.fill(0);
    m_triangleGroup.fill(NONE_BYTE);
    m_triGroupCount = 0;
}

// Fills in what a mesh lacks: a group, a material for each group, and texture vertices. The order
// matters, as the material steps go through the groups that the first step may have just created.
// Parts that already exist are kept.
void CMesh::EnsureDefaults() {
    if (m_triGroupCount == 0) {
        int group = CreateTriGroup("default");
        std::fill_n(m_triangleGroup.begin(), m_triangleCount, static_cast<std::uint8_t>(group));
    }
    if (m_materialCount == 0) {
        int material = AddMaterial("skin", -1, -1);
        // With no materials, any number a group held is meaningless, so all groups are pointed at
        // the new one.
        std::fill_n(m_triGroupMaterial.begin(), m_triGroupCount,
                    static_cast<std::uint8_t>(material));
    }
    // Covers groups without a material in a mesh that already has some. Group 2 would get a
    // material named "skinTG2"; if none can be added, the group stays without one.
    for (int group = 0; group < m_triGroupCount; ++group) {
        if (m_triGroupMaterial[Size(group)] == NONE_BYTE) {
            int material = AddMaterial("skinTG" + std::to_string(group), -1, -1);
            if (material >= 0) {
                m_triGroupMaterial[Size(group)] = static_cast<std::uint8_t>(material);
            }
        }
    }
    // Three shared texture vertices are enough: every triangle gets corners 0, 1 and 2, so each
    // one maps to the same area of the texture. If the array cannot grow, nothing is changed.
    if (m_texVertexCount == 0 && GrowTo(m_texVertices, 3)) {
        m_texVertices[0] = {0.0f, 0.0f, 0.0f};
        m_texVertices[1] = {0.0f, 0.999f, 0.0f};
        m_texVertices[2] = {0.999f, 0.0f, 0.0f};
        m_texVertexCount = 3;
        // The texture triangle array may be empty or short, so only records that exist are filled.
        std::size_t records = std::min(m_texTriangles.size(), Size(m_triangleCount));
        std::fill_n(m_texTriangles.begin(), records, MeshTriangle{3, {0, 1, 2}});
        WriteEndMarkers();
    }
}

void CMesh::Clear() {
    // A fixed-capacity mesh keeps its arrays so that it can be refilled; there, setting the counts
    // to 0 is what makes the old contents unreachable.
    const bool keep = m_fixedCapacity;
    if (!keep) {
        FreeArray(m_normals);
        FreeArray(m_normalTriangles);
    }
    m_normalCount = 0;
    ClearNames(m_materialNames, keep);
    m_materialCount = 0;
    ClearNames(m_vertexGroupNames, keep);
    m_vertexGroup1.fill(NONE_BYTE);
    m_vertexGroup2.fill(NONE_BYTE);
    m_vertexWeight2.fill(0);
    m_vertexGroupCount = 0;
    DeleteAllTriGroups();
    if (!keep) {
        FreeArray(m_vertices);
        FreeArray(m_texVertices);
        FreeArray(m_triangles);
        FreeArray(m_texTriangles);
    }
    m_vertexCount = 0;
    m_triangleCount = 0;
    m_texVertexCount = 0;
    // With the count at 0, the marker goes into record 0 of any array that was kept.
    WriteEndMarkers();
    m_sourcePath.clear();
    m_objectName.clear();
    m_meshName.clear();
    m_jointRelative = false;
    m_lodRecords.Clear();
}

// Sets up empty arrays of the given capacities; the counts stay 0 until elements are added. The
// old contents are released first, so they are lost even when a count is rejected or memory runs
// out.
bool CMesh::Allocate(int vertices, int triangles, int texVertices, int normals) {
    Release();
    for (int count : {vertices, triangles, texVertices, normals}) {
        if (!InRange(count, MESH_MAX_ELEMENTS + 1)) {
            return false;
        }
    }
    try {
        m_vertices.assign(Size(vertices), C3dVector{});
        m_texVertices.assign(Size(texVertices), MeshTexVertex{});
        m_normals.assign(Size(normals), C3dVector{});
        for (std::vector<MeshTriangle>* records :
             {&m_triangles, &m_texTriangles, &m_normalTriangles}) {
            // One record more than asked for, to hold the end marker of a full mesh. Allocating
            // 100 triangles gives 101 records, and TriangleCapacity() reports 100.
            records->assign(Size(triangles) + 1, MeshTriangle{});
        }
        ReserveNames(m_triGroupNames, MESH_GROUP_NAME_LENGTH);
        ReserveNames(m_vertexGroupNames, MESH_GROUP_NAME_LENGTH);
        ReserveNames(m_materialNames, MESH_MATERIAL_NAME_LENGTH);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    // Set only once everything has been allocated, so a failed call leaves an ordinary empty mesh.
    m_fixedCapacity = true;
    return true;
}

void CMesh::Release() {
    // Must come before Clear, which would otherwise keep the arrays.
    m_fixedCapacity = false;
    Clear();
}

// Makes this mesh a copy of source while keeping its own storage mode: a fixed-capacity target
// stays fixed. A source without vertices just clears this mesh. When memory runs out the result is
// an empty mesh, not the previous contents.
bool CMesh::CopyFrom(const CMesh& source) {
    if (this == &source) {
        return true;
    }
    if (source.m_vertexCount == 0) {
        Clear();
        return true;
    }
    const bool fixed = m_fixedCapacity;
    try {
        CopyElements(m_vertices, source.m_vertices, Size(source.m_vertexCount), fixed);
        CopyElements(m_texVertices, source.m_texVertices, Size(source.m_texVertexCount), fixed);
        CopyElements(m_normals, source.m_normals, Size(source.m_normalCount), fixed);
        // The extra record brings the end marker along with the triangles.
        const std::size_t records = Size(source.m_triangleCount) + 1;
        CopyRecords(m_triangles, source.m_triangles, records, fixed);
        CopyRecords(m_texTriangles, source.m_texTriangles, records, fixed);
        CopyRecords(m_normalTriangles, source.m_normalTriangles, records, fixed);
        if (!m_lodRecords.CopyFrom(source.m_lodRecords)) {
            // Sends the list's false return down the same cleanup path as a failed allocation.
            throw std::bad_alloc();
        }
        for (int i = 0; i < source.m_triGroupCount; ++i) {
            StoreName(m_triGroupNames[Size(i)], source.m_triGroupNames[Size(i)],
                      MESH_GROUP_NAME_LENGTH, fixed);
        }
        for (int i = 0; i < source.m_vertexGroupCount; ++i) {
            StoreName(m_vertexGroupNames[Size(i)], source.m_vertexGroupNames[Size(i)],
                      MESH_GROUP_NAME_LENGTH, fixed);
        }
        for (int i = 0; i < source.m_materialCount; ++i) {
            StoreName(m_materialNames[Size(i)], source.m_materialNames[Size(i)],
                      MESH_MATERIAL_NAME_LENGTH, fixed);
        }
        m_sourcePath = source.m_sourcePath;
        m_objectName = source.m_objectName;
        m_meshName = source.m_meshName;
        m_jointRelative = source.m_jointRelative;
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    // The counts are set only after everything that can fail, so they never describe arrays that
    // were only partly copied.
    m_vertexCount = source.m_vertexCount;
    m_texVertexCount = source.m_texVertexCount;
    m_normalCount = source.m_normalCount;
    m_triangleCount = source.m_triangleCount;
    // The per-element tables are copied whole: they are small, and entries past the counts
    // then never hold another mesh's leftovers.
    m_triGroupCount = source.m_triGroupCount;
    m_triGroupMaterial = source.m_triGroupMaterial;
    m_triGroupDamageJoint = source.m_triGroupDamageJoint;
    m_triGroupAttributes = source.m_triGroupAttributes;
    m_triangleGroup = source.m_triangleGroup;
    m_vertexGroupCount = source.m_vertexGroupCount;
    m_vertexGroup1 = source.m_vertexGroup1;
    m_vertexGroup2 = source.m_vertexGroup2;
    m_vertexWeight2 = source.m_vertexWeight2;
    m_materialCount = source.m_materialCount;
    m_materialWidth = source.m_materialWidth;
    m_materialHeight = source.m_materialHeight;
    return true;
}

void CMesh::WriteEndMarkers() {
    for (std::vector<MeshTriangle>* records : {&m_triangles, &m_texTriangles, &m_normalTriangles}) {
        // An array with no record at the count, such as an empty one, gets no marker.
        if (records->size() > Size(m_triangleCount)) {
            (*records)[Size(m_triangleCount)].cornerCount = 0;
        }
    }
}

// Sets the count without filling in records: those between the old and new count hold whatever the
// arrays contain, and the caller writes them. It does not grow the arrays, so the capacity must be
// there already.
bool CMesh::SetTriangleCount(int n) {
    // n itself must be a valid index, because the marker goes there: 101 records allow at most 100
    // triangles. Zero is also accepted when there is no array.
    if (!InRange(n, MESH_MAX_ELEMENTS + 1) || (n > 0 && Size(n) >= m_triangles.size())) {
        return false;
    }
    // An empty texture or normal array is allowed, but one that exists needs room for the marker
    // too.
    for (const std::vector<MeshTriangle>* records : {&m_texTriangles, &m_normalTriangles}) {
        if (!records->empty() && Size(n) >= records->size()) {
            return false;
        }
    }
    m_triangleCount = n;
    WriteEndMarkers();
    return true;
}

int CMesh::AddVertex(const C3dVector& position) {
    // The limit is tested as well as the growth because the group and weight tables below are
    // indexed by the same number and are not grown here.
    if (m_vertexCount >= MESH_MAX_ELEMENTS || !GrowTo(m_vertices, Size(m_vertexCount) + 1)) {
        return -1;
    }
    const std::size_t i = Size(m_vertexCount++);
    m_vertices[i] = position;
    // The slot is reset so that a new vertex does not inherit groups from an earlier one with that
    // number.
    m_vertexGroup1[i] = NONE_BYTE;
    m_vertexGroup2[i] = NONE_BYTE;
    m_vertexWeight2[i] = 0;
    return static_cast<int>(i);
}

int CMesh::AddTexVertex(const MeshTexVertex& texVertex) {
    if (m_texVertexCount >= MESH_MAX_ELEMENTS ||
        !GrowTo(m_texVertices, Size(m_texVertexCount) + 1)) {
        return -1;
    }
    m_texVertices[Size(m_texVertexCount)] = texVertex;
    return m_texVertexCount++;
}

int CMesh::AddNormal(const C3dVector& normal) {
    if (m_normalCount >= MESH_MAX_ELEMENTS || !GrowTo(m_normals, Size(m_normalCount) + 1)) {
        return -1;
    }
    m_normals[Size(m_normalCount)] = normal;
    return m_normalCount++;
}

// Appends a triangle in no group, with texture and normal corners at 0 until they are set. The
// vertex numbers are stored unchecked.
int CMesh::AddTriangle(int a, int b, int c) {
    // Room for the new record and the end marker after it, in all three arrays alike.
    const std::size_t records = Size(m_triangleCount) + 2;
    if (m_triangleCount >= MESH_MAX_ELEMENTS || !GrowTo(m_triangles, records) ||
        !GrowTo(m_texTriangles, records) || !GrowTo(m_normalTriangles, records)) {
        return -1;
    }
    const std::size_t t = Size(m_triangleCount++);
    m_triangles[t] = {3, {a, b, c}};
    m_texTriangles[t] = {3, {0, 0, 0}};
    m_normalTriangles[t] = {3, {0, 0, 0}};
    m_triangleGroup[t] = NONE_BYTE;
    WriteEndMarkers();
    return static_cast<int>(t);
}

// Returns the lowest match. The stored floats are widened and compared exactly, so a value no
// float holds, such as 0.1, finds nothing, and neither does NaN.
int CMesh::FindTexVertex(double u, double v) const {
    for (int i = 0; i < m_texVertexCount; ++i) {
        const MeshTexVertex& texVertex = m_texVertices[Size(i)];
        if (static_cast<double>(texVertex.u) == u && static_cast<double>(texVertex.v) == v) {
            return i;
        }
    }
    return -1;
}

int CMesh::FindOrAddTexVertex(double u, double v) {
    int found = FindTexVertex(u, v);
    if (found >= 0) {
        return found;
    }
    return AddTexVertex({static_cast<float>(u), static_cast<float>(v), 0.0f});
}

// Searches from the triangle after `after`, so -1 starts at the first, and passing each result
// back in visits all the users in turn. The result is -1 when there are no more.
int CMesh::FindTriangleUsing(CornerKind kind, int after, int element) const {
    for (int t = std::max(after + 1, 0); t < m_triangleCount; ++t) {
        int a, b, c;
        if (GetCorners(kind, t, a, b, c) && (a == element || b == element || c == element)) {
            return t;
        }
    }
    return -1;
}

int CMesh::FindTriangleUsingVertex(int after, int vertex) const {
    return FindTriangleUsing(CornerKind::Vertex, after, vertex);
}

int CMesh::FindTriangleUsingTexVertex(int after, int texVertex) const {
    return FindTriangleUsing(CornerKind::TexVertex, after, texVertex);
}

int CMesh::FindTriangleUsingNormal(int after, int normal) const {
    return FindTriangleUsing(CornerKind::Normal, after, normal);
}

bool CMesh::TriangleHasVertex(int vertex, int triangle) const {
    int a, b, c;
    return GetTriangle(triangle, a, b, c) && (a == vertex || b == vertex || c == vertex);
}

// Returns the number of triangles using the vertex. A null out only counts; otherwise the list is
// emptied first, so it never mixes with earlier results. A triangle is listed once even if several
// corners name the vertex.
int CMesh::ListTrianglesWithVertex(int vertex, std::vector<int>* out) const {
    if (out != nullptr) {
        out->clear();
    }
    int count = 0;
    for (int t = 0; t < m_triangleCount; ++t) {
        if (TriangleHasVertex(vertex, t)) {
            ++count;
            if (out != nullptr) {
                out->push_back(t);
            }
        }
    }
    return count;
}

int CMesh::DominantVertexGroup(int vertex) const {
    if (!InRange(vertex, m_vertexCount)) {
        return MESH_NONE;
    }
    // Group 2 wins only above 128, so at a weight of exactly 128 the vertex still counts as group
    // 1. The result can be MESH_NONE when the chosen slot has no group.
    return m_vertexWeight2[Size(vertex)] > 128 ? m_vertexGroup2[Size(vertex)]
                                               : m_vertexGroup1[Size(vertex)];
}

bool CMesh::GetVertex(int vertex, C3dVector& out) const {
    if (!InRange(vertex, m_vertexCount)) {
        return false;
    }
    out = m_vertices[Size(vertex)];
    return true;
}

bool CMesh::GetTriangleCorners(int triangle, C3dVector& a, C3dVector& b, C3dVector& c) const {
    int ia, ib, ic;
    // Collected in locals first, so the outputs stay untouched if any corner names a vertex that
    // does not exist.
    C3dVector pa, pb, pc;
    if (!GetTriangle(triangle, ia, ib, ic) || !GetVertex(ia, pa) || !GetVertex(ib, pb) ||
        !GetVertex(ic, pc)) {
        return false;
    }
    a = pa;
    b = pb;
    c = pc;
    return true;
}

// Shared by the two group choosers. A current value outside the list, such as MESH_NONE, starts
// with no selection (-1). The answer's index is checked again, so the caller gets either a valid
// index or MESH_NONE, which also stands for any answer other than OK.
int CMesh::ChooseName(CPrompter& prompter, const std::string& prompt, int current,
                      std::span<const std::string> names, int count) const {
    NameListRequest request;
    request.caption = prompt;
    request.names = ListNames(names, count);
    request.initial = InRange(current, count) ? current : -1;
    NameListAnswer answer = prompter.ChooseName(request);
    return answer.code == PROMPT_OK && InRange(answer.index, count) ? answer.index : MESH_NONE;
}

int CMesh::ChooseTriGroup(CPrompter& prompter, const std::string& prompt, int current) const {
    return ChooseName(prompter, prompt, current, m_triGroupNames, m_triGroupCount);
}

int CMesh::ChooseVertexGroup(CPrompter& prompter, const std::string& prompt, int current) const {
    return ChooseName(prompter, prompt, current, m_vertexGroupNames, m_vertexGroupCount);
}

int CMesh::ChooseMaterial(CPrompter& prompter, const std::string& prompt, int current) const {
    ImageListRequest request;
    request.caption = prompt;
    request.names = ListNames(m_materialNames, m_materialCount);
    request.initial = InRange(current, m_materialCount) ? current : -1;
    NameListAnswer answer = prompter.ChooseImage(request);
    // A material has no image of its own here, so Preview only reopens the list on the entry
    // the user pointed at.
    while (answer.code == PROMPT_PREVIEW) {
        // The caption and names are reused; only the starting entry changes between rounds.
        request.initial = answer.index;
        answer = prompter.ChooseImage(request);
    }
    return answer.code == PROMPT_OK && InRange(answer.index, m_materialCount) ? answer.index
                                                                              : MESH_NONE;
}

int CMesh::TriangleCapacity() const {
    // One record is set aside for the end marker, so an array of 1 record has room for 0
    // triangles.
    return m_triangles.empty() ? 0 : static_cast<int>(m_triangles.size()) - 1;
}

std::span<const MeshTriangle> CMesh::Records(const std::vector<MeshTriangle>& records) const {
    // Includes the end marker after the last triangle, so the span is one longer than the triangle
    // count. An absent array gives an empty span.
    return {records.data(), std::min(records.size(), Size(m_triangleCount) + 1)};
}

const std::string& CMesh::TriGroupName(int group) const {
    return InRange(group, m_triGroupCount) ? m_triGroupNames[Size(group)] : EmptyName();
}

int CMesh::TriGroupMaterial(int group) const {
    return InRange(group, m_triGroupCount) ? m_triGroupMaterial[Size(group)] : MESH_NONE;
}

int CMesh::TriGroupDamageJoint(int group) const {
    return InRange(group, m_triGroupCount) ? m_triGroupDamageJoint[Size(group)] : MESH_NONE;
}

std::int32_t CMesh::TriGroupAttributes(int group) const {
    return InRange(group, m_triGroupCount) ? m_triGroupAttributes[Size(group)] : 0;
}

// MESH_NONE is accepted and detaches the group from its material; any other value must be an
// existing material.
bool CMesh::SetTriGroupMaterial(int group, int material) {
    if (!InRange(group, m_triGroupCount) ||
        (material != MESH_NONE && !InRange(material, m_materialCount))) {
        return false;
    }
    m_triGroupMaterial[Size(group)] = static_cast<std::uint8_t>(material);
    return true;
}

bool CMesh::SetTriGroupDamageJoint(int group, int joint) {
    // The joint is only checked to fit the byte it is stored in, as the mesh has no joint count
    // here to compare it with.
    if (!InRange(group, m_triGroupCount) || !InRange(joint, 256)) {
        return false;
    }
    m_triGroupDamageJoint[Size(group)] = static_cast<std::uint8_t>(joint);
    return true;
}

bool CMesh::SetTriGroupAttributes(int group, std::int32_t attributes) {
    if (!InRange(group, m_triGroupCount)) {
        return false;
    }
    m_triGroupAttributes[Size(group)] = attributes;
    return true;
}

int CMesh::TriangleGroup(int triangle) const {
    return InRange(triangle, m_triangleCount) ? m_triangleGroup[Size(triangle)] : MESH_NONE;
}

int CMesh::TriangleMaterial(int triangle) const {
    // Ungrouped triangles and groups without a material are normal states; both mean "no
    // material" rather than an index into the tables.
    int material = TriGroupMaterial(TriangleGroup(triangle));
    // Checked against the materials that exist now, so the result can index the material tables
    // directly whenever it is not MESH_NONE.
    return InRange(material, m_materialCount) ? material : MESH_NONE;
}

const std::string& CMesh::VertexGroupName(int group) const {
    return InRange(group, m_vertexGroupCount) ? m_vertexGroupNames[Size(group)] : EmptyName();
}

int CMesh::VertexGroup1(int vertex) const {
    return InRange(vertex, m_vertexCount) ? m_vertexGroup1[Size(vertex)] : MESH_NONE;
}

int CMesh::VertexGroup2(int vertex) const {
    return InRange(vertex, m_vertexCount) ? m_vertexGroup2[Size(vertex)] : MESH_NONE;
}

int CMesh::VertexWeight2(int vertex) const {
    return InRange(vertex, m_vertexCount) ? m_vertexWeight2[Size(vertex)] : 0;
}

// All arguments are checked before the first write, so a rejected call leaves the vertex's old
// groups and weight together. The weight must fit a byte, 0 to 255; DominantVertexGroup compares
// it with 128.
bool CMesh::SetVertexGroups(int vertex, int group1, int group2, int weight2) {
    auto isGroupOrNone = [&](int group) {
        return group == MESH_NONE || InRange(group, m_vertexGroupCount);
    };
    if (!InRange(vertex, m_vertexCount) || !isGroupOrNone(group1) || !isGroupOrNone(group2) ||
        !InRange(weight2, 256)) {
        return false;
    }
    m_vertexGroup1[Size(vertex)] = static_cast<std::uint8_t>(group1);
    m_vertexGroup2[Size(vertex)] = static_cast<std::uint8_t>(group2);
    m_vertexWeight2[Size(vertex)] = static_cast<std::uint8_t>(weight2);
    return true;
}

const std::string& CMesh::MaterialName(int material) const {
    return InRange(material, m_materialCount) ? m_materialNames[Size(material)] : EmptyName();
}

// -1 means the size is not known, either because the index is bad or because the material was
// added without one, as EnsureDefaults does.
int CMesh::MaterialWidth(int material) const {
    return InRange(material, m_materialCount) ? m_materialWidth[Size(material)] : -1;
}

int CMesh::MaterialHeight(int material) const {
    return InRange(material, m_materialCount) ? m_materialHeight[Size(material)] : -1;
}
