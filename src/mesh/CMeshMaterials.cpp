/*
 * Keeps a mesh's table of materials, parallel arrays of name, width and height filled from slot 0
 * up to m_materialCount, and looks entries up by name. New entries go in at the end and a full
 * table refuses them; renaming takes each name from the caller or asks through the prompter.
 */
#include "mesh/CMesh.h"

#include "platform/CPrompter.h"

int CMesh::AddMaterial(std::string_view name, int width, int height) {
    if (m_materialCount >= MESH_MAX_MATERIALS) {
        return -1;
    }
    SetMaterialName(m_materialCount, name);
    m_materialWidth[Size(m_materialCount)] = width;
    m_materialHeight[Size(m_materialCount)] = height;
    return m_materialCount++;
}

// An index equal to m_materialCount is accepted because AddMaterial names the new slot before it
// raises the count.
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

// Gives -1 when the name is missing and the table is full; a new entry gets -1 for both sizes.
int CMesh::FindOrAddMaterial(std::string_view name) {
    int found = FindMaterial(name);
    return found >= 0 ? found : AddMaterial(name, -1, -1);
}

bool CMesh::RenameMaterial(CPrompter& prompter, const char* oldName, const char* newName) {
    if (m_materialCount == 0) {
        return false;
    }
    const int material = oldName != nullptr
                             ? FindMaterial(oldName)
                             : ChooseMaterial(prompter, "Select a material to rename:", MESH_NONE);
    if (!InRange(material, m_materialCount)) {
        return false;
    }
    std::optional<std::string> name = newName != nullptr
                                          ? std::optional<std::string>(newName)
                                          : AskNewName(prompter, m_materialNames[Size(material)]);
    return name && SetMaterialName(material, *name);
}

int CMesh::ListMaterialNames(std::vector<std::string>& out) const {
    out = ListNames(m_materialNames, m_materialCount);
    return m_materialCount;
}
