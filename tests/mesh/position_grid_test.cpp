// The coincidence search: every pair the pairwise distance test finds, and no other.

#include "mesh/CPositionGrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// Clusters of points closer and farther than the coincidence distance, many of them straddling
// cell borders, plus points that are not finite.
std::vector<C3dVector> ClusteredPoints() {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-0.002f, 0.002f);
    std::uniform_real_distribution<float> jitter(-0.00008f, 0.00008f);
    std::vector<C3dVector> points;
    for (int cluster = 0; cluster < 60; ++cluster) {
        C3dVector centre{place(random), place(random), place(random)};
        for (int i = 0; i < 5; ++i) {
            points.push_back(centre + C3dVector{jitter(random), jitter(random), jitter(random)});
        }
    }
    points.push_back({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    points.push_back({std::numeric_limits<float>::infinity(), 0, 0});
    points.push_back(points.front());
    return points;
}

TEST(PositionGrid, CoincidentPairsAreThoseOfThePairwiseTest) {
    const std::vector<C3dVector> points = ClusteredPoints();
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        for (int j = i + 1; j < static_cast<int>(points.size()); ++j) {
            if (IsCoincident(points[static_cast<size_t>(i)], points[static_cast<size_t>(j)])) {
                expected.emplace_back(i, j);
            }
        }
    }
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(CPositionGrid(points).CoincidentPairs(), expected);
}

} // namespace
