/*
 * Keeps a list and one selected index, which is either -1 or a valid position; both moves go
 * through MoveBy, which swaps neighbours.
 */
#include "CReorderList.h"

#include <utility>

CReorderList::CReorderList(std::vector<std::string> items, int initial)
    : m_items(std::move(items)) {
    Select(initial);
}

void CReorderList::Select(int index) {
    bool inside = index >= 0 && static_cast<std::size_t>(index) < m_items.size();
    m_selection = inside ? index : -1;
}

bool CReorderList::MoveUp() {
    return MoveBy(-1);
}

bool CReorderList::MoveDown() {
    return MoveBy(1);
}

bool CReorderList::MoveBy(int step) {
    if (m_selection < 0) {
        return false;
    }
    int target = m_selection + step;
    // At either end the target falls outside the list, and nothing has been changed yet.
    if (target < 0 || static_cast<std::size_t>(target) >= m_items.size()) {
        return false;
    }
    std::swap(m_items[static_cast<std::size_t>(m_selection)],
              m_items[static_cast<std::size_t>(target)]);
    // The selection follows the entry, so repeated moves carry the same one along.
    m_selection = target;
    return true;
}
