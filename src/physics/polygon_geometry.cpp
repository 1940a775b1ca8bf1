/*
 * Computes the normals, centroid, mass and fitted box of a polygon outline and decides whether the
 * outline is acceptable. Area, centroid and inertia come from one triangle sum, whose sign is
 * positive for counter-clockwise order. CheckPolygon runs its tests from cheap to dear, and later
 * ones rely on earlier ones having passed: the count bounds the local array, and edge length makes
 * the normals meaningful. Nothing here reorders or drops vertices.
 */
#include "physics/polygon_geometry.h"

#include <cmath>
#include <limits>

namespace phys {

namespace {

// Wraps from the last vertex to the first, closing the outline. The index must be below count.
const b2Vec2& Next(const b2Vec2* vertices, int count, int i) { return vertices[i + 1 < count ? i + 1 : 0]; }

// Points outward when the vertices run counter-clockwise: a bottom edge going along +x gives (0,
// -1).
b2Vec2 UnitNormal(const b2Vec2& from, const b2Vec2& to) {
    const b2Vec2 e = to - from;
    b2Vec2 n(e.y, -e.x);
    n.Normalize();
    return n;
}

// Sums the triangles fanned from the origin: signed area, first moment (area times centroid) and,
// when asked, the second moment about the origin per unit density.
void SumTriangles(const b2Vec2* vertices, int count, float* area, b2Vec2* moment, float* inertia) {
    b2Vec2 c(0.0f, 0.0f);
    float a = 0.0f;
    float I = 0.0f;
    const float inv3 = 1.0f / 3.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& e1 = vertices[i];
        const b2Vec2& e2 = Next(vertices, count, i);
        // Twice the signed area of the triangle from the origin to this edge. Triangles outside
        // the outline come out negative and cancel, so the origin need not lie inside.
        const float D = b2Cross(e1, e2);
        const float triangleArea = 0.5f * D;
        a += triangleArea;
        // The triangle's third corner is the origin, so its centroid is simply (e1 + e2) / 3.
        c += triangleArea * inv3 * (e1 + e2);
        if (inertia) {
            const float intx2 = inv3 * (0.25f * (e1.x * e1.x + e2.x * e1.x + e2.x * e2.x));
            const float inty2 = inv3 * (0.25f * (e1.y * e1.y + e2.y * e1.y + e2.y * e2.y));
            I += D * (intx2 + inty2);
        }
    }
    *area = a;
    *moment = c;
    if (inertia) *inertia = I;
}

}  // namespace

b2Vec2 PolygonCentroid(const b2Vec2* vertices, int count) {
    float area = 0.0f;
    b2Vec2 c;
    SumTriangles(vertices, count, &area, &c, nullptr);
    // Written as a negated comparison so that a NaN area also takes the mean. The absolute value
    // lets clockwise outlines through: area and moment are then both negative and the division
    // below still gives the right point.
    if (!(std::fabs(area) > B2_FLT_EPSILON)) {
        b2Vec2 mean(0.0f, 0.0f);
        for (int i = 0; i < count; ++i) mean += vertices[i];
        return count > 0 ? (1.0f / static_cast<float>(count)) * mean : mean;
    }
    return (1.0f / area) * c;
}

void PolygonNormals(const b2Vec2* vertices, int count, b2Vec2* normals) {
    for (int i = 0; i < count; ++i) {
        const b2Vec2 e = Next(vertices, count, i) - vertices[i];
        b2Vec2 n(e.y, -e.x);
        n.Normalize();  // leaves an edge shorter than epsilon unscaled
        normals[i] = n;
    }
}

PolygonCheck CheckPolygonBasics(const b2Vec2* vertices, int count) {
    if (count < 3 || count > b2_maxPolygonVertices || vertices == nullptr) return POLYGON_BAD_COUNT;
    for (int i = 0; i < count; ++i)
        if (!vertices[i].IsValid()) return POLYGON_NOT_FINITE;
    return POLYGON_OK;
}

PolygonCheck CheckPolygon(const b2Vec2* vertices, int count) {
    // Must come first: the normals array below holds only b2_maxPolygonVertices entries.
    if (PolygonCheck basic = CheckPolygonBasics(vertices, count); basic != POLYGON_OK) return basic;
    const int n = count;
    for (int i = 0; i < n; ++i)
        if (!((Next(vertices, n, i) - vertices[i]).LengthSquared() > kPolygonSquaredEpsilon)) return POLYGON_SHORT_EDGE;

    b2Vec2 normals[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) normals[i] = UnitNormal(vertices[i], Next(vertices, n, i));

    for (int i = 0; i < n; ++i) {
        const int i2 = i + 1 < n ? i + 1 : 0;
        for (int j = 0; j < n; ++j) {
            // The edge's own two ends lie at distance zero from it and would always fail the test.
            if (j == i || j == i2) continue;
            // Every other vertex must lie more than 0.005 behind the edge. Collinear vertices fail
            // here, and so does a clockwise outline, whose normals point inward.
            if (!(b2Dot(normals[i], vertices[j] - vertices[i]) < -kPolygonLinearSlop)) return POLYGON_NOT_CONVEX;
        }
    }

    for (int i = 1; i < n; ++i) {
        // For unit normals the cross product is the sine of the turn. Rounding could push it just
        // past 1, where asin gives NaN, hence the clamp. A right-angled corner gives 1, about 1.57
        // radians, well above the limit.
        const float c = b2Clamp(b2Cross(normals[i - 1], normals[i]), -1.0f, 1.0f);
        if (!(std::asin(c) > kPolygonAngularSlop)) return POLYGON_WRONG_TURN;
    }

    const b2Vec2 m = PolygonCentroid(vertices, n);
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = normals[i > 0 ? i - 1 : n - 1];
        const b2Vec2& b = normals[i];
        const b2Vec2 w = vertices[i] - m;
        // Both edges meeting at the vertex must be at least 0.04 from the centroid. A long box 0.1
        // high has 0.05 and passes; one 0.06 high has 0.03 and is refused.
        if (!(b2Dot(a, w) - kPolygonToiSlop >= 0.0f) || !(b2Dot(b, w) - kPolygonToiSlop >= 0.0f))
            return POLYGON_CORE_TOO_SMALL;
    }
    return POLYGON_OK;
}

bool PolygonMass(const b2Vec2* vertices, int count, float density, float* mass, b2Vec2* center, float* inertia) {
    float area = 0.0f, I = 0.0f;
    b2Vec2 c;
    SumTriangles(vertices, count, &area, &c, &I);
    // Clockwise outlines have negative area and are refused too. The outputs are written only on
    // success.
    if (!(area > B2_FLT_EPSILON)) return false;
    *mass = density * area;
    *center = (1.0f / area) * c;
    *inertia = density * I;
    return true;
}

b2OBB PolygonOrientedBox(const b2Vec2* vertices, int count) {
    b2OBB box;
    box.R = b2Mat22(b2Vec2(1.0f, 0.0f), b2Vec2(0.0f, 1.0f));
    box.center = count > 0 ? vertices[0] : b2Vec2(0.0f, 0.0f);
    box.extents = b2Vec2(0.0f, 0.0f);
    bool found = false;
    float bestArea = 0.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& root = vertices[i];
        b2Vec2 u = Next(vertices, count, i) - root;
        // Normalize returns the length from before scaling, so this skips edges without a usable
        // direction.
        if (u.Normalize() < B2_FLT_EPSILON) continue;
        const b2Vec2 v(-u.y, u.x);
        b2Vec2 lower(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        // The bounds start inside out, so the first vertex sets both.
        b2Vec2 upper = -lower;
        for (int j = 0; j < count; ++j) {
            const b2Vec2 d = vertices[j] - root;
            const b2Vec2 r(b2Dot(u, d), b2Dot(v, d));
            lower = b2Min(lower, r);
            upper = b2Max(upper, r);
        }
        const float area = (upper.x - lower.x) * (upper.y - lower.y);
        // The first usable edge is taken whatever its area. After that, with a best of 1.0, an
        // area of 0.96 is passed over and 0.94 replaces it.
        if (found && !(area < 0.95f * bestArea)) continue;
        found = true;
        bestArea = area;
        box.R = b2Mat22(u, v);
        // The bounds are measured from root along u and v, so their midpoint is rotated back
        // before root is added.
        box.center = root + b2Mul(box.R, 0.5f * (lower + upper));
        box.extents = 0.5f * (upper - lower);
    }
    return box;
}

const char* PolygonCheckText(PolygonCheck check) {
    switch (check) {
    case POLYGON_OK: return "polygon accepted";
    case POLYGON_BAD_COUNT: return "polygon needs 3 to 8 vertices";
    case POLYGON_NOT_FINITE: return "polygon vertex is not a finite number";
    case POLYGON_SHORT_EDGE: return "polygon has an edge of no length";
    case POLYGON_NOT_CONVEX: return "polygon is not convex";
    case POLYGON_WRONG_TURN: return "polygon turns the wrong way or too little at a vertex";
    case POLYGON_CORE_TOO_SMALL: return "polygon is too thin for its core";
    }
    // Reached only by a value outside the enum, so the caller still gets a text and never null.
    return "polygon refused";
}

}  // namespace phys
