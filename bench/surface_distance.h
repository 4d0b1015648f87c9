#pragma once
// How far a simplified surface lies from the original: points sampled evenly by area on one
// surface, each measured to the nearest triangle of the other (closest point on a triangle as in
// Ericson, Real-Time Collision Detection, 5.1.5). Measured both ways, since a reduction can stay
// close to the original while leaving parts of it uncovered (original -> reduced catches that),
// and the original can cover a reduced surface that bulges away (reduced -> original).

#include "lod_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

struct DistanceStats {
    double mean = 0.0;
    double max = 0.0;
};

namespace surface_distance {

using Point = std::array<double, 3>;

inline Point Sub(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Point AddScaled(const Point& a, const Point& d, double s) {
    return {a[0] + d[0] * s, a[1] + d[1] * s, a[2] + d[2] * s};
}
inline double Dot(const Point& a, const Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double Length(const Point& a) {
    return std::sqrt(Dot(a, a));
}
inline double Area(const Point& a, const Point& b, const Point& c) {
    const Point u = Sub(b, a), v = Sub(c, a);
    const Point n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                     u[0] * v[1] - u[1] * v[0]};
    return 0.5 * Length(n);
}

inline Point ClosestOnTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    const Point ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) {
        return a;
    }
    const Point bp = Sub(p, b);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) {
        return b;
    }
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        return AddScaled(a, ab, d1 / (d1 - d3));
    }
    const Point cp = Sub(p, c);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) {
        return c;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        return AddScaled(a, ac, d2 / (d2 - d6));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        return AddScaled(b, Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const double denominator = 1.0 / (va + vb + vc);
    return AddScaled(AddScaled(a, ab, vb * denominator), ac, vc * denominator);
}

// The triangles of a mesh with the sphere around each, which lets most of them be passed over
// without the exact test.
class TriangleSoup {
public:
    explicit TriangleSoup(const IndexedMesh& mesh) {
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            Triangle triangle;
            for (int k = 0; k < 3; ++k) {
                const std::size_t v = mesh.indices[t + static_cast<std::size_t>(k)];
                triangle.corners[static_cast<std::size_t>(k)] = {
                    mesh.positions[3 * v], mesh.positions[3 * v + 1], mesh.positions[3 * v + 2]};
            }
            const auto& [a, b, c] = triangle.corners;
            triangle.area = Area(a, b, c);
            // A triangle without area has no surface to sample or to be near to.
            if (triangle.area <= 0.0) {
                continue;
            }
            for (int axis = 0; axis < 3; ++axis) {
                const auto i = static_cast<std::size_t>(axis);
                triangle.centre[i] = (a[i] + b[i] + c[i]) / 3.0;
            }
            triangle.radius =
                std::max({Length(Sub(a, triangle.centre)), Length(Sub(b, triangle.centre)),
                          Length(Sub(c, triangle.centre))});
            m_triangles.push_back(triangle);
        }
    }

    bool Empty() const { return m_triangles.empty(); }

    // count points spread over the surface in proportion to area, the same ones for a given seed.
    std::vector<Point> Sample(int count, std::uint32_t seed) const {
        std::vector<double> cumulative;
        double total = 0.0;
        for (const Triangle& t : m_triangles) {
            total += t.area;
            cumulative.push_back(total);
        }
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Point> points;
        for (int i = 0; i < count && total > 0.0; ++i) {
            const double at = unit(random) * total;
            const std::size_t index = std::min<std::size_t>(
                static_cast<std::size_t>(
                    std::lower_bound(cumulative.begin(), cumulative.end(), at) -
                    cumulative.begin()),
                m_triangles.size() - 1);
            const auto& [a, b, c] = m_triangles[index].corners;
            // Uniform over the triangle: the square root keeps points from crowding at a.
            const double r1 = std::sqrt(unit(random)), r2 = unit(random);
            points.push_back(
                AddScaled(AddScaled(a, Sub(b, a), r1 * (1.0 - r2)), Sub(c, a), r1 * r2));
        }
        return points;
    }

    // The distance from p to the nearest triangle. hint is the triangle nearest the previous
    // point, tried first: neighbouring samples have neighbouring nearest triangles, and a close
    // first answer lets the spheres rule out the rest.
    double Distance(const Point& p, std::size_t& hint) const {
        double best = std::numeric_limits<double>::infinity();
        auto test = [&](std::size_t index) {
            const Triangle& t = m_triangles[index];
            if (Length(Sub(p, t.centre)) - t.radius >= best) {
                return;
            }
            const double d =
                Length(Sub(p, ClosestOnTriangle(p, t.corners[0], t.corners[1], t.corners[2])));
            if (d < best) {
                best = d;
                hint = index;
            }
        };
        test(std::min(hint, m_triangles.size() - 1));
        for (std::size_t i = 0; i < m_triangles.size(); ++i) {
            test(i);
        }
        return best;
    }

private:
    struct Triangle {
        std::array<Point, 3> corners;
        Point centre;
        double radius = 0.0;
        double area = 0.0;
    };
    std::vector<Triangle> m_triangles;
};

} // namespace surface_distance

// The mean and largest distance of `samples` points of `from` to the surface of `to`.
inline DistanceStats OneWayDistance(const IndexedMesh& from, const IndexedMesh& to, int samples,
                                    std::uint32_t seed) {
    const surface_distance::TriangleSoup source(from), target(to);
    DistanceStats stats;
    if (source.Empty() || target.Empty()) {
        return stats;
    }
    const std::vector<surface_distance::Point> points = source.Sample(samples, seed);
    std::size_t hint = 0;
    for (const surface_distance::Point& p : points) {
        const double d = target.Distance(p, hint);
        stats.mean += d;
        stats.max = std::max(stats.max, d);
    }
    stats.mean /= static_cast<double>(points.size());
    return stats;
}
