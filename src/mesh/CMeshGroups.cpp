/*
 * Keeps the named vertex groups and triangle groups of a mesh, and edits the mesh by them. A
 * vertex has two group slots and a blend weight, a triangle has one slot, and the slots hold
 * indices into the name tables. Deleting a group closes the gap in those tables and renumbers the
 * slots, so an index kept from before may then mean another group. Replacing a group's members
 * empties it first and then adds the selection. Isolating a group turns it into a triangle set,
 * deletes the other triangles and then drops the vertices and texture vertices that no triangle
 * uses.
 */
#include "mesh/CMesh.h"

#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"
#include "mesh/MakeUniqueName.h"
#include "platform/CPrompter.h"

#include <algorithm>

namespace {

// Byte form of MESH_NONE for the slot tables. Some code compares a slot with MESH_NONE directly,
// so that value has to fit in a byte unchanged and lie above the valid group indices.
constexpr std::uint8_t NONE_BYTE = MESH_NONE;

int ToGroupIndex(int found) {
    return found >= 0 ? found : MESH_NONE;
}

// Calls visit for every member of the set, in ascending order.
template <class Visit>
void ForEachMember(const CBitSet& set, Visit visit) {
    for (int i = set.FindSet(0, 1); i >= 0; i = set.FindSet(i + 1, 1)) {
        visit(i);
    }
}

} // namespace

// What tells the two kinds of groups apart for the operations they share.
struct CMesh::GroupKind {
    // Pointers to members rather than to data, so one static description serves whichever mesh the
    // operation runs on.
    int CMesh::*count;
    std::array<std::string, MESH_MAX_GROUPS> CMesh::*names;
    // Gives the chosen group, or MESH_NONE when there is no choice to act on.
    int (CMesh::*choose)(CPrompter&, const std::string&, int) const;
    const char* renamePrompt;
    const char* noSuchGroup;
};

// The count and names passed in must belong to the same kind of group, since the new index is
// valid for both. A full table or no free name gives MESH_NONE and leaves the count as it was.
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
    // The old count is the index of the new slot: with 3 groups the new one is 3 and the count
    // becomes 4.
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

std::optional<std::string> CMesh::AskNewName(CPrompter& prompter, const std::string& current) {
    return prompter.AskName("Enter new name for '" + current + "':", current);
}

// MESH_NONE as the group asks the user to pick one, and a null name asks for the text. Giving up
// at either question leaves the stored name unchanged.
bool CMesh::RenameGroup(CPrompter& prompter, int group, const char* name, const GroupKind& kind) {
    const int count = this->*kind.count;
    // Tested before any prompt, so the user is never asked to choose from an empty list.
    if (count == 0 || (group != MESH_NONE && !InRange(group, count))) {
        return false;
    }
    if (group == MESH_NONE) {
        group = (this->*kind.choose)(prompter, kind.renamePrompt, MESH_NONE);
        if (group == MESH_NONE) {
            prompter.MessageOk(kind.noSuchGroup);
            return false;
        }
    }
    std::string& slot = (this->*kind.names)[Size(group)];
    std::optional<std::string> newName =
        name != nullptr ? std::optional<std::string>(name) : AskNewName(prompter, slot);
    if (!newName) {
        return false;
    }
    StoreName(slot, *newName, MESH_GROUP_NAME_LENGTH, m_fixedCapacity);
    return true;
}

bool CMesh::RenameVertexGroup(CPrompter& prompter, int group, const char* name) {
    static const GroupKind vertexGroups = {
        &CMesh::m_vertexGroupCount, &CMesh::m_vertexGroupNames, &CMesh::ChooseVertexGroup,
        "Select a vertex group to rename:", "No such vertex group!"};
    return RenameGroup(prompter, group, name, vertexGroups);
}

bool CMesh::RenameTriGroup(CPrompter& prompter, int group, const char* name) {
    static const GroupKind triGroups = {
        &CMesh::m_triGroupCount, &CMesh::m_triGroupNames, &CMesh::ChooseTriGroup,
        "Select a triangle group to rename:", "No such triangle group!"};
    return RenameGroup(prompter, group, name, triGroups);
}

// Empties the marked slots of one vertex. The caller must pass a valid vertex and work out both
// flags before the call, because the slots can trade places here.
void CMesh::ClearVertexSlots(int vertex, bool first, bool second) {
    // A vertex that loses nothing must leave here, or the reset below would wipe the blend of
    // vertices that a deletion doesn't concern.
    if (!first && !second) {
        return;
    }
    std::uint8_t& group1 = m_vertexGroup1[Size(vertex)];
    std::uint8_t& group2 = m_vertexGroup2[Size(vertex)];
    if (first) {
        group1 = NONE_BYTE;
    }
    if (second) {
        group2 = NONE_BYTE;
    }
    // A vertex that loses a group loses its blend, and the group it keeps governs it from the
    // first slot.
    m_vertexWeight2[Size(vertex)] = 0;
    // Slots 2 and 5 that lose 2 become none and 5, then 5 and none. If both are empty, the swap
    // changes nothing.
    if (group1 == NONE_BYTE) {
        std::swap(group1, group2);
    }
}

bool CMesh::DeleteVertexGroup(int group) {
    if (!InRange(group, m_vertexGroupCount)) {
        return false;
    }
    auto names = m_vertexGroupNames.begin();
    // Moves the deleted name to the end and keeps the others in order: deleting 1 from A, B, C, D
    // gives A, C, D, B, and the last slot is then cleared.
    std::rotate(names + group, names + group + 1, names + m_vertexGroupCount);
    --m_vertexGroupCount;
    ClearNames(std::span(&m_vertexGroupNames[Size(m_vertexGroupCount)], 1), m_fixedCapacity);
    for (int v = 0; v < m_vertexCount; ++v) {
        std::uint8_t& group1 = m_vertexGroup1[Size(v)];
        std::uint8_t& group2 = m_vertexGroup2[Size(v)];
        // Recorded before the renumbering below. When group 1 is deleted, a slot holding 2 becomes
        // 1 and would then look like a member of the deleted group.
        const bool lost1 = group1 == group;
        const bool lost2 = group2 == group;
        for (std::uint8_t* slot : {&group1, &group2}) {
            // The empty marker is left alone; lowering it would turn an empty slot into a number
            // that no longer means none.
            if (*slot != NONE_BYTE && *slot > group) {
                --*slot;
            }
        }
        ClearVertexSlots(v, lost1, lost2);
    }
    return true;
}

void CMesh::DeleteAllVertexGroups() {
    ClearNames(m_vertexGroupNames, m_fixedCapacity);
    m_vertexGroup1.fill(NONE_BYTE);
    m_vertexGroup2.fill(NONE_BYTE);
    m_vertexWeight2.fill(0);
    m_vertexGroupCount = 0;
}

// The result is that of the default group step at the end. If the user gives no name there, it is
// false although the group is already gone and its triangles are ungrouped.
bool CMesh::DeleteTriGroup(CPrompter& prompter, int group, const char* defaultName) {
    if (!InRange(group, m_triGroupCount)) {
        return false;
    }
    auto names = m_triGroupNames.begin();
    std::rotate(names + group, names + group + 1, names + m_triGroupCount);
    ClearNames(std::span(&m_triGroupNames[Size(m_triGroupCount - 1)], 1), m_fixedCapacity);
    // Closes the gap in a per-group table, using the count from before the deletion: with 4 groups
    // and 1 deleted, entries 2 and 3 move to 1 and 2. Copying forward is fine for the overlap
    // because the target lies before the source.
    auto moveDown = [&](auto& table) {
        std::copy(table.begin() + group + 1, table.begin() + m_triGroupCount,
                  table.begin() + group);
    };
    moveDown(m_triGroupMaterial);
    moveDown(m_triGroupDamageJoint);
    moveDown(m_triGroupAttributes);
    for (int t = 0; t < m_triangleCount; ++t) {
        std::uint8_t& triangleGroup = m_triangleGroup[Size(t)];
        if (triangleGroup == group) {
            triangleGroup = NONE_BYTE;
        } else if (triangleGroup != NONE_BYTE && triangleGroup > group) {
            --triangleGroup;
        }
    }
    // Lowered only after the tables have moved, but before the default group is looked up or
    // created, so that a new group takes the slot just vacated.
    --m_triGroupCount;
    return AssignDefaultTriGroup(prompter, defaultName);
}

// The group isn't range checked. With MESH_NONE this tells whether the vertex has an empty slot,
// so callers that mean a real group must rule that value out first.
bool CMesh::IsInVertexGroup(int vertex, int group) const {
    return InRange(vertex, m_vertexCount) &&
           (m_vertexGroup1[Size(vertex)] == group || m_vertexGroup2[Size(vertex)] == group);
}

// Each group goes into the first empty slot, and a vertex with both slots taken keeps them. False
// can follow a partial change: adding 1 and 2 to a vertex with slots 5 and none stores 1 but has
// no room for 2.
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
        if (first == NONE_BYTE) {
            first = static_cast<std::uint8_t>(group);
        } else if (second == NONE_BYTE) {
            second = static_cast<std::uint8_t>(group);
        }
    }
    return (groupA == MESH_NONE || IsInVertexGroup(vertex, groupA)) &&
           (groupB == MESH_NONE || IsInVertexGroup(vertex, groupB));
}

void CMesh::RemoveGroupFromVertex(int vertex, int groupA, int groupB) {
    if (!InRange(vertex, m_vertexCount)) {
        return;
    }
    auto lost = [&](std::uint8_t slot) {
        // An unused group argument is MESH_NONE and would match an empty slot. Without the first
        // test, removing group 2 from a vertex with slots 4 and none would count as a loss and
        // reset its weight.
        return slot != NONE_BYTE && (slot == groupA || slot == groupB);
    };
    ClearVertexSlots(vertex, lost(m_vertexGroup1[Size(vertex)]),
                     lost(m_vertexGroup2[Size(vertex)]));
}

// Vertices with no room for the group are passed over without a report.
void CMesh::AddToVertexGroup(int group, const CVertexSet& vertices) {
    ForEachMember(vertices, [&](int v) { AddGroupToVertex(v, group, MESH_NONE); });
}

void CMesh::SubtractFromVertexGroup(int group, const CVertexSet& vertices) {
    ForEachMember(vertices, [&](int v) { RemoveGroupFromVertex(v, group, MESH_NONE); });
}

// Takes the group away from its members but keeps the group itself. With toNone, vertices that
// have no other group end up ungrouped; otherwise the user is asked for a replacement, but only if
// such vertices exist.
bool CMesh::EmptyVertexGroup(CPrompter& prompter, int group, bool toNone) {
    if (!InRange(group, m_vertexGroupCount)) {
        return false;
    }
    int replacement = MESH_NONE;
    if (!toNone) {
        bool onlyGroupOfSome = false;
        for (int v = 0; v < m_vertexCount && !onlyGroupOfSome; ++v) {
            const int group1 = m_vertexGroup1[Size(v)];
            const int group2 = m_vertexGroup2[Size(v)];
            onlyGroupOfSome = (group1 == group && (group2 == group || group2 == MESH_NONE)) ||
                              (group2 == group && group1 == MESH_NONE);
        }
        if (onlyGroupOfSome) {
            replacement = ChooseVertexGroup(prompter,
                                            "This is the only group assignment for some "
                                            "selected verteces. Please select a new group "
                                            "for them:",
                                            MESH_NONE);
            // Giving up ends the call before any vertex has been changed.
            if (replacement == MESH_NONE) {
                return false;
            }
        }
    }
    const auto replacementByte = static_cast<std::uint8_t>(replacement);
    for (int v = 0; v < m_vertexCount; ++v) {
        std::uint8_t& group1 = m_vertexGroup1[Size(v)];
        std::uint8_t& group2 = m_vertexGroup2[Size(v)];
        if (group1 != group && group2 != group) {
            continue;
        }
        // The surviving group moves to the first slot before the second is cleared. When emptying
        // group 2, slots 2 and 4 become 4 and none, 4 and 2 also become 4 and none, and a vertex
        // with only 2 gets the replacement.
        if (group1 == group) {
            group1 = group2 != group && group2 != NONE_BYTE ? group2 : replacementByte;
        } else if (group1 == NONE_BYTE) {
            group1 = replacementByte;
        }
        group2 = NONE_BYTE;
        m_vertexWeight2[Size(v)] = 0;
    }
    return true;
}

// MESH_NONE is accepted and leaves the triangle ungrouped. Other values must name an existing
// group, so the cast to a byte keeps them intact.
bool CMesh::SetTriangleGroup(int triangle, int group) {
    if (!InRange(triangle, m_triangleCount) ||
        (group != MESH_NONE && !InRange(group, m_triGroupCount))) {
        return false;
    }
    m_triangleGroup[Size(triangle)] = static_cast<std::uint8_t>(group);
    return true;
}

void CMesh::AddToTriGroup(int group, const CTriangleSet& triangles) {
    ForEachMember(triangles, [&](int t) { SetTriangleGroup(t, group); });
}

bool CMesh::ClearTriangleGroup(int triangle) {
    if (!InRange(triangle, m_triangleCount)) {
        return false;
    }
    m_triangleGroup[Size(triangle)] = NONE_BYTE;
    return true;
}

void CMesh::SubtractFromTriGroup(int /*group*/, const CTriangleSet& triangles) {
    ForEachMember(triangles, [&](int t) { ClearTriangleGroup(t); });
}

// Unless toNone is set, the user is asked for a target even if the group has no triangles. Giving
// up changes nothing.
bool CMesh::EmptyTriGroup(CPrompter& prompter, int group, bool toNone) {
    if (!InRange(group, m_triGroupCount)) {
        return false;
    }
    int target = MESH_NONE;
    if (!toNone) {
        target = ChooseTriGroup(prompter, "Select new group for these faces:", MESH_NONE);
        if (target == MESH_NONE) {
            return false;
        }
    }
    std::replace(m_triangleGroup.begin(), m_triangleGroup.begin() + m_triangleCount,
                 static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(target));
    return true;
}

// Gives every ungrouped triangle a group, not just those of a group deleted a moment ago. With
// none ungrouped it succeeds without a prompt.
bool CMesh::AssignDefaultTriGroup(CPrompter& prompter, const char* name) {
    auto ungrouped = m_triangleGroup.begin() + m_triangleCount;
    auto first = std::find(m_triangleGroup.begin(), ungrouped, NONE_BYTE);
    if (first == ungrouped) {
        return true;
    }
    std::optional<std::string> wanted =
        name != nullptr ? std::optional<std::string>(name)
                        : prompter.AskName("Enter new default triangle group name:", "default");
    if (!wanted) {
        return false;
    }
    int group = FindTriGroup(*wanted);
    // An existing group of that name is reused. Going straight to CreateTriGroup would look for a
    // different, free name instead.
    if (group == MESH_NONE) {
        group = CreateTriGroup(*wanted);
    }
    std::replace(first, ungrouped, NONE_BYTE, static_cast<std::uint8_t>(group));
    return true;
}

void CMesh::SelectVertexGroupMembers(int group, CVertexSet& out) const {
    out.Clear();
    // The range test keeps MESH_NONE out, which would otherwise select vertices with an empty
    // slot. An invalid group gives an empty set.
    for (int v = 0; v < m_vertexCount && InRange(group, m_vertexGroupCount); ++v) {
        if (IsInVertexGroup(v, group)) {
            out.SetBits(v, 1);
        }
    }
}

void CMesh::SelectTriGroupMembers(int group, CTriangleSet& out) const {
    out.Clear();
    for (int t = 0; t < m_triangleCount && InRange(group, m_triGroupCount); ++t) {
        if (m_triangleGroup[Size(t)] == group) {
            out.SetBits(t, 1);
        }
    }
}

// Needs a match in both directions: a member missing from the set fails as much as an extra vertex
// in it. A set bit past the vertex count also fails, as no such vertex is in a group.
bool CMesh::SelectionIsVertexGroup(int group, const CVertexSet& vertices) const {
    if (!InRange(group, m_vertexGroupCount)) {
        return false;
    }
    for (int v = 0; v < vertices.BitCount(); ++v) {
        if (vertices.IsSet(v) != IsInVertexGroup(v, group)) {
            return false;
        }
    }
    return true;
}

bool CMesh::SelectionIsTriGroup(int group, const CTriangleSet& triangles) const {
    if (!InRange(group, m_triGroupCount)) {
        return false;
    }
    for (int t = 0; t < triangles.BitCount(); ++t) {
        if (triangles.IsSet(t) != (TriangleGroup(t) == group)) {
            return false;
        }
    }
    return true;
}

bool CMesh::SetVertexGroupMembers(CPrompter& prompter, int group, const CVertexSet& vertices) {
    // If the selection already equals the group, emptying to none avoids a needless question,
    // since the same vertices are added back. Emptying must come first because it frees the slots
    // for that. It also resets the members' blend weights.
    if (!EmptyVertexGroup(prompter, group, SelectionIsVertexGroup(group, vertices))) {
        return false;
    }
    AddToVertexGroup(group, vertices);
    return true;
}

bool CMesh::SetTriGroupMembers(CPrompter& prompter, int group, const CTriangleSet& triangles) {
    // Triangles that stay in the group pass through the chosen target for a moment and are put
    // back by the add below.
    if (!EmptyTriGroup(prompter, group, SelectionIsTriGroup(group, triangles))) {
        return false;
    }
    AddToTriGroup(group, triangles);
    return true;
}

// Rebuilds the vertex groups from the triangle groups and discards the previous ones, with their
// weights.
void CMesh::VertexGroupsFromTriGroups() {
    DeleteAllVertexGroups();
    for (int group = 0; group < m_triGroupCount; ++group) {
        // Created in order on an empty table, so each vertex group gets the index of its triangle
        // group. The loop below relies on this when it passes triangle group indices on as vertex
        // groups.
        CreateVertexGroup(m_triGroupNames[Size(group)]);
    }
    for (int t = 0; t < m_triangleCount; ++t) {
        int corners[3];
        if (GetTriangle(t, corners[0], corners[1], corners[2])) {
            for (int corner : corners) {
                // Only two slots exist, so triangle order decides which groups a shared vertex
                // keeps: triangles 0, 1 and 2 in groups 0, 1 and 2 leave it with 0 and 1. An
                // ungrouped triangle adds nothing.
                AddGroupToVertex(corner, m_triangleGroup[Size(t)], MESH_NONE);
            }
        }
    }
    for (int v = 0; v < m_vertexCount; ++v) {
        // Only vertices with both slots filled get a second weight; the others keep the 0 set by
        // the clearing above.
        if (m_vertexGroup1[Size(v)] != NONE_BYTE && m_vertexGroup2[Size(v)] != NONE_BYTE) {
            m_vertexWeight2[Size(v)] = 128;
        }
    }
}

// A triangle counts only if all three corners are selected, so one that reaches across the edge of
// the selection is left out.
void CMesh::TrianglesInsideVertexSet(const CVertexSet& vertices, CTriangleSet& out) const {
    out.Clear();
    // Corners are checked against the vertex count: the set counts an index outside it as a
    // member, which must not make a broken corner look selected.
    auto inside = [&](int v) { return InRange(v, m_vertexCount) && vertices.IsSet(v); };
    for (int t = 0; t < m_triangleCount; ++t) {
        int a, b, c;
        if (GetTriangle(t, a, b, c) && inside(a) && inside(b) && inside(c)) {
            out.SetBits(t, 1);
        }
    }
}

bool CMesh::DeleteTrianglesNotIn(const CTriangleSet& triangles) {
    std::vector<bool> removed(Size(m_triangleCount));
    bool any = false;
    for (int t = 0; t < m_triangleCount; ++t) {
        removed[Size(t)] = !triangles.IsSet(t);
        any = any || removed[Size(t)];
    }
    // One compaction gives what deleting them one by one from the lowest would give.
    if (any) {
        RemoveTriangles(removed);
    }
    // Runs even if no triangle was deleted, as the mesh may already hold unused elements.
    return RemoveUnusedElements();
}

// Marks every element for removal and then clears the mark of those a triangle refers to. With 5
// elements and corners 0, 1 and 3 in use, 2 and 4 go.
bool CMesh::RemoveUnused(CornerKind kind) {
    const int count = ElementCount(kind);
    std::vector<bool> removed(Size(count), true);
    for (int t = 0; t < m_triangleCount; ++t) {
        int corners[3];
        if (GetCorners(kind, t, corners[0], corners[1], corners[2])) {
            for (int corner : corners) {
                // A corner outside the array names no element to keep, and would index past the
                // end of the flags.
                if (InRange(corner, count)) {
                    removed[Size(corner)] = false;
                }
            }
        }
    }
    if (std::find(removed.begin(), removed.end(), true) == removed.end()) {
        return true;
    }
    return RemoveElements(kind, removed);
}

bool CMesh::RemoveUnusedElements() {
    // The vertices go first; if that fails, the texture vertices aren't tried.
    return RemoveUnused(CornerKind::Vertex) && RemoveUnused(CornerKind::TexVertex);
}

// Keeps only triangles that lie wholly inside the group. Member vertices used by none of those go
// as well, and a group that encloses no triangle leaves none.
bool CMesh::IsolateVertexGroup(int group) {
    if (!InRange(group, m_vertexGroupCount)) {
        return false;
    }
    CVertexSet members;
    SelectVertexGroupMembers(group, members);
    CTriangleSet inside;
    TrianglesInsideVertexSet(members, inside);
    DeleteTrianglesNotIn(inside);
    return true;
}

bool CMesh::IsolateTriGroup(int group) {
    if (!InRange(group, m_triGroupCount)) {
        return false;
    }
    CTriangleSet members;
    SelectTriGroupMembers(group, members);
    DeleteTrianglesNotIn(members);
    return true;
}
