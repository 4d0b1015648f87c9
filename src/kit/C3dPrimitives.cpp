/*
 * Generates triangle meshes for simple solids and recomputes normals for existing ones. Each
 * builder checks its sizes, appends vertices with position, texture coordinates and normal, and
 * then passes index triples to AddTriangle, which settles their winding. Vertices must therefore
 * be in the group before their triangles are added. Places where normals or texture coordinates
 * differ, such as a cuboid's edges or a cone's rim, get separate vertices.
 */
#include "kit/C3dPrimitives.h"

#include <cmath>
#include <numbers>

namespace {

// Appends the triangle a, b, c, turned so that its front faces the way its vertex normals
// point, and skips it when it has no area (the rings at a sphere's poles and a cone's tip).
void AddTriangle(C3dFaceGroup& group, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = group.vertices;
    C3dVector face = (v[b].position - v[a].position).Cross(v[c].position - v[a].position);
    if (face.Length() <= 1e-12f) {
        return;
    }
    C3dVector normals = v[a].normal + v[b].normal + v[c].normal;
    // The cross product points against the vertex normals when the corners run the wrong way
    // round; swapping two of them flips it. Callers need not care about the order they pass.
    if (face.Dot(normals) < 0.0f) {
        std::swap(b, c);
    }
    group.indices.insert(group.indices.end(), {a, b, c});
}

// Any unit vector at right angles to axis.
C3dVector Perpendicular(const C3dVector& axis) {
    // Crossing with a nearly parallel vector would give almost zero length. Below 0.9 the x axis
    // is far enough from axis, a unit vector; otherwise y is used.
    C3dVector other = std::fabs(axis.x) < 0.9f ? C3dVector{1, 0, 0} : C3dVector{0, 1, 0};
    return axis.Cross(other).Normalized();
}

void AddDisc(C3dFaceGroup& group, const C3dVector& centre, const C3dVector& normal,
             const C3dVector& across, const C3dVector& along, double radius, int sides) {
    // The group may already hold other vertices, so the disc's indices count from here: the centre
    // at first, the rim from first + 1.
    auto first = std::uint32_t(group.vertices.size());
    group.vertices.push_back({centre, 0.5f, 0.5f, normal});
    for (int i = 0; i < sides; ++i) {
        double angle = 2.0 * std::numbers::pi * i / sides;
        float c = float(std::cos(angle));
        float s = float(std::sin(angle));
        C3dVector rim = centre + (across * c + along * s) * float(radius);
        group.vertices.push_back({rim, 0.5f + 0.5f * c, 0.5f - 0.5f * s, normal});
    }
    for (int i = 0; i < sides; ++i) {
        // The remainder closes the fan: with 4 sides the last triangle is first, first + 4, first
        // + 1.
        AddTriangle(group, first, first + 1 + i, first + 1 + (i + 1) % sides);
    }
}

} // namespace

namespace C3dPrimitives {

std::optional<C3dFaceGroup> Cuboid(double sizeX, double sizeY, double sizeZ) {
    // Written as a negated test so that NaN sizes are refused as well as zero and negative ones.
    if (!(sizeX > 0.0 && sizeY > 0.0 && sizeZ > 0.0)) {
        return std::nullopt;
    }
    C3dVector half{float(sizeX / 2), float(sizeY / 2), float(sizeZ / 2)};
    // Each side: its outward normal and two directions spanning it.
    const C3dVector sides[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    C3dFaceGroup group;
    for (const auto& side : sides) {
        auto first = std::uint32_t(group.vertices.size());
        for (const auto& corner : corners) {
            // A corner of the cube from -1 to 1, then stretched by the half sizes. On the first
            // side the corner (-1, 1) gives (1, 1, -1); sizes 2, 4, 6 move it to (1, 2, -3), with
            // texture coordinates (0, 0).
            C3dVector p = side[0] + side[1] * corner[0] + side[2] * corner[1];
            C3dVector position{p.x * half.x, p.y * half.y, p.z * half.z};
            group.vertices.push_back({position, (corner[0] + 1) / 2, (1 - corner[1]) / 2, side[0]});
        }
        AddTriangle(group, first, first + 1, first + 2);
        AddTriangle(group, first, first + 2, first + 3);
    }
    return group;
}

std::optional<C3dFaceGroup> Sphere(double radius, int bands) {
    if (!(radius > 0.0) || bands < 3) {
        return std::nullopt;
    }
    // Twice as many segments as bands makes the angular steps equal: 3 bands of 60 degrees go with
    // 6 segments of 60.
    int segments = 2 * bands;
    C3dFaceGroup group;
    // Rows from the top pole down; each row repeats its first vertex at the end so that the
    // texture's u can run 0..1 around.
    for (int row = 0; row <= bands; ++row) {
        double theta = std::numbers::pi * row / bands;
        for (int column = 0; column <= segments; ++column) {
            double phi = 2.0 * std::numbers::pi * column / segments;
            C3dVector normal{float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                             float(std::sin(theta) * std::sin(phi))};
            group.vertices.push_back(
                {normal * float(radius), float(column) / segments, float(row) / bands, normal});
        }
    }
    auto at = [segments](int row, int column) {
        // A row has segments + 1 vertices because of the repeated one: with 3 bands, row 1 starts
        // at index 7.
        return std::uint32_t(row * (segments + 1) + column);
    };
    for (int row = 0; row < bands; ++row) {
        for (int column = 0; column < segments; ++column) {
            AddTriangle(group, at(row, column), at(row, column + 1), at(row + 1, column + 1));
            AddTriangle(group, at(row, column), at(row + 1, column + 1), at(row + 1, column));
        }
    }
    return group;
}

std::optional<C3dFaceGroup> Cone(const C3dVector& from, double fromRadius, bool capFrom,
                                 const C3dVector& to, double toRadius, bool capTo, int sides) {
    C3dVector axis = to - from;
    float length = axis.Length();
    // One radius may be 0, which makes a pointed cone, but not both; equal radii make a cylinder.
    if (fromRadius < 0.0 || toRadius < 0.0 || (fromRadius == 0.0 && toRadius == 0.0) ||
        length == 0.0f || sides < 3) {
        return std::nullopt;
    }
    C3dVector w = axis / length;
    C3dVector across = Perpendicular(w);
    C3dVector along = w.Cross(across);
    C3dFaceGroup group;
    // The side's normal at angle e is e·length + w·(fromRadius - toRadius): at right angles to
    // both the rim and the slanted side line.
    for (int i = 0; i <= sides; ++i) {
        double angle = 2.0 * std::numbers::pi * i / sides;
        C3dVector e = across * float(std::cos(angle)) + along * float(std::sin(angle));
        // For radii 3 and 0 and length 4 this is (4e + 3w) / 5. The side line runs along 4w - 3e,
        // and their dot product is -12 + 12 = 0.
        C3dVector normal = (e * length + w * float(fromRadius - toRadius)).Normalized();
        float u = float(i) / sides;
        group.vertices.push_back({from + e * float(fromRadius), u, 1.0f, normal});
        group.vertices.push_back({to + e * float(toRadius), u, 0.0f, normal});
    }
    for (int i = 0; i < sides; ++i) {
        // The loop above appended pairs, so even indices lie on the from rim and odd ones on the
        // to rim. Its extra pair at i = sides serves as a1 and b1 of the last side.
        auto a0 = std::uint32_t(2 * i), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        AddTriangle(group, a0, a1, b1);
        AddTriangle(group, a0, b1, b0);
    }
    if (capFrom && fromRadius > 0.0) {
        // The from end faces away from to, hence the negated axis.
        AddDisc(group, from, -w, across, along, fromRadius, sides);
    }
    if (capTo && toRadius > 0.0) {
        AddDisc(group, to, w, across, along, toRadius, sides);
    }
    return group;
}

void SmoothNormals(C3dFaceGroup& group) {
    // The old normals must go first, since the loop below adds to them.
    for (auto& vertex : group.vertices) {
        vertex.normal = {};
    }
    // Stops before an incomplete triple at the end of the indices.
    for (std::size_t i = 0; i + 2 < group.indices.size(); i += 3) {
        auto& a = group.vertices[group.indices[i]];
        auto& b = group.vertices[group.indices[i + 1]];
        auto& c = group.vertices[group.indices[i + 2]];
        // The cross product's length is twice the area, which weights the sum.
        C3dVector face = (b.position - a.position).Cross(c.position - a.position);
        // Only triangles that share a vertex index are blended; vertices at the same place with
        // different indices keep a crease between them. The direction follows the order of the
        // indices.
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (auto& vertex : group.vertices) {
        vertex.normal.Normalize();
    }
}

} // namespace C3dPrimitives
