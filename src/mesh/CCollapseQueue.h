#pragma once
// The candidate collapses of a reduction, cheapest first: a four-ary min-heap over numbered
// slots (one per edge and direction) that knows where each slot sits, so a slot's cost is changed
// or taken out in place and the heap never holds more than one entry per slot. Four children a
// node keep the heap shallow, and an entry of 16 bytes lets a node's children share a cache line.
//
// Order: by cost, then by a tie-break key the caller gives with the cost (a random one makes
// the choice among equal costs random).

#include <cstdint>
#include <vector>

class CCollapseQueue {
public:
    // Empties the queue and makes room for slots 0 .. slots - 1. False when memory runs out.
    bool Reset(int slots);
    // Puts the slot in with this cost and key, or moves it there when it is in already.
    void Set(int slot, double cost, std::uint32_t tieBreak);
    // Takes the slot out; nothing happens when it is not in.
    void Remove(int slot);
    bool Empty() const { return m_heap.empty(); }
    // The slot of the smallest cost (and key among equal costs); the queue must not be empty.
    int Top() const { return m_heap.front().slot; }

private:
    struct Node {
        double cost;
        std::uint32_t tieBreak;
        std::int32_t slot;
    };
    static constexpr std::size_t ARITY = 4;

    static bool Before(const Node& a, const Node& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.tieBreak < b.tieBreak;
    }
    void Place(std::size_t at, const Node& node);
    void SiftUp(std::size_t at);
    void SiftDown(std::size_t at);

    std::vector<Node> m_heap;
    std::vector<int> m_position; // per slot, its index in the heap; -1 when not in
};
