#pragma once
// The list of the reorder dialog with its selected entry. Moving keeps the moved entry selected;
// moving the first entry up, the last entry down, or with nothing selected changes nothing.

#include <string>
#include <vector>

class CReorderList {
public:
    // initial outside the list selects nothing.
    CReorderList(std::vector<std::string> items, int initial);

    const std::vector<std::string>& Items() const { return m_items; }
    int Selection() const { return m_selection; }
    // Any index outside the list clears the selection.
    void Select(int index);

    // True when the list changed.
    bool MoveUp();
    bool MoveDown();

private:
    bool MoveBy(int step);

    std::vector<std::string> m_items;
    int m_selection = -1;
};
