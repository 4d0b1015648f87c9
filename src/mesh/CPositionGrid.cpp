#include "mesh/CPositionGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double CELL_SIZE = 2.0 * MESH_COINCIDENT_DISTANCE;
// Cells far out are clamped; positions there differ by much more than the distance unless they
// are equal, and equal positions still share a cell.
constexpr double CELL_LIMIT = 4.0e18;

} // namespace

bool CPositionGrid::CellOf(const C3dVector& position, Cell& cell) {
    const float coordinates[3] = {position.x, position.y, position.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(coordinates[axis])) {
            return false;
        }
        double scaled = std::floor(static_cast<double>(coordinates[axis]) / CELL_SIZE);
        cell[static_cast<std::size_t>(axis)] =
            static_cast<std::int64_t>(std::clamp(scaled, -CELL_LIMIT, CELL_LIMIT));
    }
    return true;
}

CPositionGrid::CPositionGrid(std::span<const C3dVector> points) : m_points(points) {
    m_entries.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Cell cell;
        if (CellOf(points[i], cell)) {
            m_entries.push_back({cell, static_cast<int>(i)});
        }
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.index < b.index;
    });
}

void CPositionGrid::FindCoincident(const C3dVector& position, std::vector<int>& out) const {
    out.clear();
    Cell centre;
    if (!CellOf(position, centre)) {
        return;
    }
    auto byCell = [](const Entry& entry, const Cell& cell) { return entry.cell < cell; };
    // Cells are sorted with z last, so the three cells along z of each (x, y) column are one
    // run of entries: nine searches cover the 27 cells.
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const Cell first = {centre[0] + dx, centre[1] + dy, centre[2] - 1};
            const Cell last = {first[0], first[1], centre[2] + 1};
            auto it = std::lower_bound(m_entries.begin(), m_entries.end(), first, byCell);
            for (; it != m_entries.end() && !(last < it->cell); ++it) {
                if (IsCoincident(m_points[static_cast<std::size_t>(it->index)], position)) {
                    out.push_back(it->index);
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}
