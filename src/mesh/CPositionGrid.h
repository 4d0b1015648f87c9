#pragma once
// Finds the points of a set that lie closer than a small distance to a position without
// comparing every pair. The points are sorted into cubic cells twice the distance wide, so every
// point near a position lies in the position's cell or one of the 26 around it; the exact
// distance test then decides, so the answers are those of the pairwise rule.

#include "kit/C3dVector.h"

#include <array>
#include <cstdint>
#include <span>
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

private:
    using Cell = std::array<std::int64_t, 3>;
    struct Entry {
        Cell cell;
        int index;
    };

    static bool CellOf(const C3dVector& position, Cell& cell);

    std::span<const C3dVector> m_points;
    std::vector<Entry> m_entries; // sorted by cell, then index
};
