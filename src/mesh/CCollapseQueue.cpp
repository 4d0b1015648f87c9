/*
 * Keeps a heap in one array and, beside it, the heap index of each slot. Entries move through
 * Place, which updates both, so Set and Remove can go straight to a slot's entry and sift it from
 * there. Reset must come first, because slots index the position table unchecked.
 */
#include "mesh/CCollapseQueue.h"

#include <algorithm>
#include <new>

bool CCollapseQueue::Reset(int slots) {
    try {
        m_heap.clear();
        m_heap.reserve(static_cast<std::size_t>(slots));
        m_position.assign(static_cast<std::size_t>(slots), -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CCollapseQueue::Place(std::size_t at, const Node& node) {
    m_heap[at] = node;
    m_position[static_cast<std::size_t>(node.slot)] = static_cast<int>(at);
}

// The node is held aside while later parents move down into the gap, and it is written once at the
// end. Entries 1 to 4 have parent 0, and entry 5 has parent (5 - 1) / 4 = 1.
void CCollapseQueue::SiftUp(std::size_t at) {
    const Node node = m_heap[at];
    while (at > 0) {
        const std::size_t parent = (at - 1) / ARITY;
        if (!Before(node, m_heap[parent])) {
            break;
        }
        Place(at, m_heap[parent]);
        at = parent;
    }
    Place(at, node);
}

void CCollapseQueue::SiftDown(std::size_t at) {
    const Node node = m_heap[at];
    const std::size_t size = m_heap.size();
    for (;;) {
        const std::size_t first = ARITY * at + 1;
        if (first >= size) {
            break;
        }
        std::size_t best = first;
        // The last parent may have fewer than four children.
        const std::size_t end = std::min(first + ARITY, size);
        for (std::size_t child = first + 1; child < end; ++child) {
            if (Before(m_heap[child], m_heap[best])) {
                best = child;
            }
        }
        if (!Before(m_heap[best], node)) {
            break;
        }
        Place(at, m_heap[best]);
        at = best;
    }
    Place(at, node);
}

void CCollapseQueue::Set(int slot, double cost, std::uint32_t tieBreak) {
    const Node node{cost, tieBreak, slot};
    int& position = m_position[static_cast<std::size_t>(slot)];
    if (position < 0) {
        // Room for every slot was reserved, so this never allocates.
        m_heap.push_back(node);
        SiftUp(m_heap.size() - 1);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(position);
    // Compared before the old entry is overwritten, since the old order decides which way to sift.
    // An equal entry goes to SiftDown and stays put.
    const bool earlier = Before(node, m_heap[at]);
    m_heap[at] = node;
    if (earlier) {
        SiftUp(at);
    } else {
        SiftDown(at);
    }
}

void CCollapseQueue::Remove(int slot) {
    int& position = m_position[static_cast<std::size_t>(slot)];
    if (position < 0) {
        return;
    }
    // Copied out first, because position refers to the table entry that is reset next.
    const std::size_t at = static_cast<std::size_t>(position);
    position = -1;
    const Node last = m_heap.back();
    m_heap.pop_back();
    // The removed entry was the last one, so there is no gap to fill.
    if (at == m_heap.size()) {
        return;
    }
    m_heap[at] = last;
    // The last entry may come from another branch, so it can belong above its new parent as well
    // as below.
    if (at > 0 && Before(last, m_heap[(at - 1) / ARITY])) {
        SiftUp(at);
    } else {
        SiftDown(at);
    }
}
