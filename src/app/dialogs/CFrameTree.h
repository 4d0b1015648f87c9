#pragma once
// The items of the frame-selection tree: the root "Animation Sequences", one group per run of
// names with the same base (CDataFile::SplitFrameName: "walk_001" has the base "walk_", "7" is
// its own base, "123" has the base "1"), and under each group one frame item per name that
// differs from its base.
// Item data: a frame is its name's position in the list (>= 0), the root is -1, group g
// (counted from 0) is -(g + 2).

#include <string>
#include <vector>

struct FrameTreeFrame {
    std::string text;
    int data = 0;
};

struct FrameTreeGroup {
    std::string text;
    int data = -2;
    std::vector<FrameTreeFrame> frames;
};

class CFrameTree {
public:
    static constexpr const char* ROOT_TEXT = "Animation Sequences";
    static constexpr int ROOT_DATA = -1;

    // Builds the groups from the names in list order; sortGroups orders the groups by text
    // ignoring case (their data and frames keep what the list order gave them).
    CFrameTree(const std::vector<std::string>& names, bool sortGroups);

    const std::vector<FrameTreeGroup>& Groups() const { return m_groups; }
    // The text of the item with this data: the root's, a group's or a frame's; empty when no
    // item carries it.
    std::string ItemText(int data) const;

    // The group index of a group item's data, or -1 when data is a frame or the root.
    static int GroupIndex(int data);

private:
    std::vector<FrameTreeGroup> m_groups;
};
