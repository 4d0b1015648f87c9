#pragma once
// The two lists of the bone-rigidity dialog: the bones that stretch and the bones that are rigid,
// each kept in alphabetical order (letters compared ignoring case) as sorted list boxes show them.

#include <string>
#include <vector>

class CRigidBoneLists {
public:
    CRigidBoneLists(std::vector<std::string> stretch, std::vector<std::string> rigid);

    const std::vector<std::string>& Stretch() const { return m_stretch; }
    const std::vector<std::string>& Rigid() const { return m_rigid; }

    // "Move Bone ->" and "<- Move Bone": moves the entry at index to the other list; an index
    // outside its list (no selection is -1) changes nothing. Returns the moved bone's index in
    // its new list, or -1 when nothing moved.
    int MakeRigid(int stretchIndex);
    int MakeStretch(int rigidIndex);

private:
    static int Move(std::vector<std::string>& from, int index, std::vector<std::string>& to);

    std::vector<std::string> m_stretch;
    std::vector<std::string> m_rigid;
};
