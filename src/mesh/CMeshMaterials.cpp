#include "mesh/CMesh.h"

int CMesh::AddMaterial(std::string_view name, int width, int height) {
    if (m_materialCount >= MESH_MAX_MATERIALS) {
        return -1;
    }
    SetMaterialName(m_materialCount, name);
    m_materialWidth[Size(m_materialCount)] = width;
    m_materialHeight[Size(m_materialCount)] = height;
    return m_materialCount++;
}

bool CMesh::SetMaterialName(int index, std::string_view name) {
    if (index < 0 || index > m_materialCount || index >= MESH_MAX_MATERIALS) {
        return false;
    }
    StoreName(m_materialNames[Size(index)], name, MESH_MATERIAL_NAME_LENGTH, m_fixedCapacity);
    return true;
}

int CMesh::FindMaterial(std::string_view name) const {
    return FindName(m_materialNames, m_materialCount, name, MESH_MATERIAL_NAME_LENGTH);
}

int CMesh::FindOrAddMaterial(std::string_view name) {
    int found = FindMaterial(name);
    return found >= 0 ? found : AddMaterial(name, -1, -1);
}
