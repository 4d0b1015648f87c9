/*
 * Holds two sorted bone lists and moves names between them. The constructor sorts both, and Move
 * inserts at the sorted place, so the order holds without sorting again.
 */
#include "CRigidBoneLists.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <utility>

// Sorted list boxes order names ignoring case; equal names of different case keep a fixed order
// so the dialog shows the same lists every time.
static bool BoneBefore(const std::string& a, const std::string& b) {
    if (LessIgnoringCase(a, b)) {
        return true;
    }
    // "Arm" and "arm" tie when case is ignored; the exact comparison then puts "Arm" first.
    return !LessIgnoringCase(b, a) && a < b;
}

static void SortBones(std::vector<std::string>& bones) {
    std::sort(bones.begin(), bones.end(), BoneBefore);
}

CRigidBoneLists::CRigidBoneLists(std::vector<std::string> stretch, std::vector<std::string> rigid)
    : m_stretch(std::move(stretch)), m_rigid(std::move(rigid)) {
    SortBones(m_stretch);
    SortBones(m_rigid);
}

int CRigidBoneLists::MakeRigid(int stretchIndex) {
    return Move(m_stretch, stretchIndex, m_rigid);
}

int CRigidBoneLists::MakeStretch(int rigidIndex) {
    return Move(m_rigid, rigidIndex, m_stretch);
}

int CRigidBoneLists::Move(std::vector<std::string>& from, int index, std::vector<std::string>& to) {
    if (index < 0 || static_cast<std::size_t>(index) >= from.size()) {
        return -1;
    }
    // The name is taken out before the erase, which shifts later entries into its slot.
    std::string bone = std::move(from[static_cast<std::size_t>(index)]);
    from.erase(from.begin() + index);
    // The binary search needs the target list sorted by this same BoneBefore.
    auto place = std::upper_bound(to.begin(), to.end(), bone, BoneBefore);
    place = to.insert(place, std::move(bone));
    return static_cast<int>(place - to.begin());
}
