#include "mesh/CMesh.h"

#include "skeleton/MakeUniqueName.h"

#include <optional>

namespace {

int ToGroupIndex(int found) {
    return found >= 0 ? found : MESH_NONE;
}

} // namespace

int CMesh::CreateGroup(int& count, std::span<std::string> names, std::string_view wanted) {
    if (count >= MESH_MAX_GROUPS) {
        return MESH_NONE;
    }
    // Uniqueness is checked among the existing groups only: the new slot may still hold the
    // text of a group deleted earlier, which must not count as a clash.
    std::optional<std::string> free =
        FreeName(std::string(wanted), [&](const std::string& candidate) {
            return FindName(names, count, candidate, MESH_GROUP_NAME_LENGTH) >= 0;
        });
    if (!free) {
        return MESH_NONE;
    }
    const int group = count++;
    StoreName(names[Size(group)], *free, MESH_GROUP_NAME_LENGTH, m_fixedCapacity);
    return group;
}

int CMesh::CreateTriGroup(std::string_view name) {
    return CreateGroup(m_triGroupCount, m_triGroupNames, name);
}

int CMesh::FindTriGroup(std::string_view name) const {
    return ToGroupIndex(FindName(m_triGroupNames, m_triGroupCount, name, MESH_GROUP_NAME_LENGTH));
}

int CMesh::CreateVertexGroup(std::string_view name) {
    return CreateGroup(m_vertexGroupCount, m_vertexGroupNames, name);
}

int CMesh::FindVertexGroup(std::string_view name) const {
    return ToGroupIndex(
        FindName(m_vertexGroupNames, m_vertexGroupCount, name, MESH_GROUP_NAME_LENGTH));
}

bool CMesh::SetTriangleGroup(int triangle, int group) {
    if (!InRange(triangle, m_triangleCount) ||
        (group != MESH_NONE && !InRange(group, m_triGroupCount))) {
        return false;
    }
    m_triangleGroup[Size(triangle)] = static_cast<std::uint8_t>(group);
    return true;
}

void CMesh::DeleteAllVertexGroups() {
    ClearNames(m_vertexGroupNames, m_fixedCapacity);
    m_vertexGroup1.fill(MESH_NONE);
    m_vertexGroup2.fill(MESH_NONE);
    m_vertexWeight2.fill(0);
    m_vertexGroupCount = 0;
}

bool CMesh::IsInVertexGroup(int vertex, int group) const {
    return InRange(vertex, m_vertexCount) &&
           (m_vertexGroup1[Size(vertex)] == group || m_vertexGroup2[Size(vertex)] == group);
}

bool CMesh::AddGroupToVertex(int vertex, int groupA, int groupB) {
    auto isGroupOrNone = [&](int group) {
        return group == MESH_NONE || InRange(group, m_vertexGroupCount);
    };
    if (!InRange(vertex, m_vertexCount) || !isGroupOrNone(groupA) || !isGroupOrNone(groupB)) {
        return false;
    }
    for (int group : {groupA, groupB}) {
        if (group == MESH_NONE) {
            continue;
        }
        std::uint8_t& first = m_vertexGroup1[Size(vertex)];
        std::uint8_t& second = m_vertexGroup2[Size(vertex)];
        if (first == MESH_NONE) {
            first = static_cast<std::uint8_t>(group);
        } else if (second == MESH_NONE) {
            second = static_cast<std::uint8_t>(group);
        }
    }
    return (groupA == MESH_NONE || IsInVertexGroup(vertex, groupA)) &&
           (groupB == MESH_NONE || IsInVertexGroup(vertex, groupB));
}

void CMesh::VertexGroupsFromTriGroups() {
    DeleteAllVertexGroups();
    for (int group = 0; group < m_triGroupCount; ++group) {
        CreateVertexGroup(m_triGroupNames[Size(group)]);
    }
    for (int t = 0; t < m_triangleCount; ++t) {
        int corners[3];
        if (GetTriangle(t, corners[0], corners[1], corners[2])) {
            for (int corner : corners) {
                AddGroupToVertex(corner, m_triangleGroup[Size(t)], MESH_NONE);
            }
        }
    }
    for (int v = 0; v < m_vertexCount; ++v) {
        if (m_vertexGroup1[Size(v)] != MESH_NONE && m_vertexGroup2[Size(v)] != MESH_NONE) {
            m_vertexWeight2[Size(v)] = 128;
        }
    }
}
