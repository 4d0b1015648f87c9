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
        return !Same(a.cell, b.cell) ? Less(a.cell, b.cell) : a.index < b.index;
    });
}

bool CPositionGrid::Less(const Cell& a, const Cell& b) {
    if (a[0] != b[0]) {
        return a[0] < b[0];
    }
    return a[1] != b[1] ? a[1] < b[1] : a[2] < b[2];
}

std::vector<std::pair<int, int>> CPositionGrid::CoincidentPairs() const {
    std::vector<std::pair<int, int>> pairs;
    const std::size_t count = m_entries.size();
    auto test = [&](std::size_t i, std::size_t j) {
        const int a = m_entries[i].index;
        const int b = m_entries[j].index;
        if (IsCoincident(m_points[static_cast<std::size_t>(a)],
                         m_points[static_cast<std::size_t>(b)])) {
            pairs.emplace_back(std::min(a, b), std::max(a, b));
        }
    };
    // Each pair of neighbouring cells is met once, from the lower cell: its own run, the next
    // cell along z (which follows it directly in the sorted entries), and the three cells along z
    // of each of the four (x, y) columns above it in the order. The cursor of each column only
    // moves forward, since the cells it looks for rise with the current one.
    constexpr std::int64_t COLUMNS[4][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};
    std::array<std::size_t, 4> cursor{};
    for (std::size_t begin = 0; begin < count;) {
        const Cell cell = m_entries[begin].cell;
        std::size_t end = begin + 1;
        while (end < count && Same(m_entries[end].cell, cell)) {
            ++end;
        }
        const Cell above = {cell[0], cell[1], cell[2] + 1};
        std::size_t aboveEnd = end;
        while (aboveEnd < count && Same(m_entries[aboveEnd].cell, above)) {
            ++aboveEnd;
        }
        for (std::size_t i = begin; i < end; ++i) {
            for (std::size_t j = i + 1; j < aboveEnd; ++j) {
                test(i, j);
            }
        }
        for (std::size_t column = 0; column < 4; ++column) {
            const Cell first = {cell[0] + COLUMNS[column][0], cell[1] + COLUMNS[column][1],
                                cell[2] - 1};
            const Cell last = {first[0], first[1], cell[2] + 1};
            std::size_t& at = cursor[column];
            while (at < count && Less(m_entries[at].cell, first)) {
                ++at;
            }
            for (std::size_t j = at; j < count && !Less(last, m_entries[j].cell); ++j) {
                for (std::size_t i = begin; i < end; ++i) {
                    test(i, j);
                }
            }
        }
        begin = end;
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void CPositionGrid::FindCoincident(const C3dVector& position, std::vector<int>& out) const {
    out.clear();
    Cell centre;
    if (!CellOf(position, centre)) {
        return;
    }
    auto byCell = [](const Entry& entry, const Cell& cell) { return Less(entry.cell, cell); };
    // Cells are sorted with z last, so the three cells along z of each (x, y) column are one
    // run of entries: nine searches cover the 27 cells.
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const Cell first = {centre[0] + dx, centre[1] + dy, centre[2] - 1};
            const Cell last = {first[0], first[1], centre[2] + 1};
            auto it = std::lower_bound(m_entries.begin(), m_entries.end(), first, byCell);
            for (; it != m_entries.end() && !Less(last, it->cell); ++it) {
                if (IsCoincident(m_points[static_cast<std::size_t>(it->index)], position)) {
                    out.push_back(it->index);
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}
