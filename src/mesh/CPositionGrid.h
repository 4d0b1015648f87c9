#pragma once
// Finds the points of a set that lie closer than a small distance to a position without
// comparing every pair. The points are sorted into cubic cells twice the distance wide, so every
// point near a position lies in the position's cell or one of the 26 around it; the exact
// distance test then decides, so the answers are those of the pairwise rule.

#include "kit/C3dVector.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// Two positions closer than this are coincident.
constexpr float MESH_COINCIDENT_DISTANCE = 0.0001f;

inline bool IsCoincident(const C3dVector& a, const C3dVector& b) {
    return (a - b).Length() < MESH_COINCIDENT_DISTANCE;
}

class CPositionGrid {
public:
    // The points must outlive the grid and stay unchanged while it is used.
    explicit CPositionGrid(std::span<const C3dVector> points);

    // Indices of the points coincident with `position`, ascending. A point with a coordinate
    // that is not finite is coincident with nothing, itself included, as the distance test says.
    void FindCoincident(const C3dVector& position, std::vector<int>& out) const;
    // Every pair of coincident points (i, j) with i < j, in ascending order of i, then j: one
    // sweep over the cells, faster than asking for each point.
    std::vector<std::pair<int, int>> CoincidentPairs() const;

private:
    using Cell = std::array<std::int64_t, 3>;
    struct Entry {
        Cell cell;
        int index;
    };

    static bool CellOf(const C3dVector& position, Cell& cell);
    // Cell order and equality, spelt out: the array operators compare through memcmp, which
    // costs more than the search itself.
    static bool Less(const Cell& a, const Cell& b);
    static bool Same(const Cell& a, const Cell& b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }

    std::span<const C3dVector> m_points;
    std::vector<Entry> m_entries; // sorted by cell, then index
};
