/*
 * Computes area, centroid, edge normals and mass of a polygon given as a closed vertex loop, and
 * checks whether the outline can serve as a convex physics shape. The sums add signed triangles
 * between the origin and each edge, so the origin may lie outside the polygon. Winding matters:
 * normals point outward only when the signed area is positive.
 */
#include "world/physics/polygon_geometry.h"

#include <algorithm>
#include <cmath>

namespace phys {

namespace {

// The successor of the last vertex is the first, which closes the loop; i must lie in 0..count-1.
const b2Vec2& Next(const b2Vec2* vertices, int count, int i) { return vertices[i + 1 < count ? i + 1 : 0]; }

// Turns the edge a quarter turn: (1, 0) gives (0, -1), which points out of a square lying on the
// positive y side of that edge.
b2Vec2 UnitNormal(const b2Vec2& from, const b2Vec2& to) {
    const b2Vec2 e = to - from;
    b2Vec2 n(e.y, -e.x);
    n.Normalize();
    return n;
}

}  // namespace

// The sign tells the winding: (0,0), (1,0), (1,1), (0,1) gives 1, and the same corners in reverse
// order give -1.
float PolygonArea(const b2Vec2* vertices, int count) {
    float area = 0.0f;
    for (int i = 0; i < count; ++i) area += 0.5f * b2Cross(vertices[i], Next(vertices, count, i));
    return area;
}

// Weights each triangle's centre by its signed area. Either winding gives the same point, because
// the sum and the area change sign together.
b2Vec2 PolygonCentroid(const b2Vec2* vertices, int count) {
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    const b2Vec2 pRef(0.0f, 0.0f);
    const float inv3 = 1.0f / 3.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& p1 = pRef;
        const b2Vec2& p2 = vertices[i];
        const b2Vec2& p3 = Next(vertices, count, i);
        const float triangleArea = 0.5f * b2Cross(p2 - p1, p3 - p1);
        area += triangleArea;
        c += triangleArea * inv3 * (p1 + p2 + p3);
    }
    // Collinear or coinciding points have almost no area to divide by, so the plain mean of the
    // vertices stands in. The negated test also sends a NaN area here.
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

// The count is checked before any vertex is read; a null array is reported as a bad count too.
PolygonCheck CheckPolygonBasics(const b2Vec2* vertices, int count) {
    if (count < 3 || count > b2_maxPolygonVertices || vertices == nullptr) return POLYGON_BAD_COUNT;
    for (int i = 0; i < count; ++i)
        if (!vertices[i].IsValid()) return POLYGON_NOT_FINITE;
    return POLYGON_OK;
}

// The tests build on each other: the count bounds the normals array, edges of real length give
// usable normals, and the later tests need those normals. The first failure is the one returned.
PolygonCheck CheckPolygon(const b2Vec2* vertices, int count) {
    if (PolygonCheck basic = CheckPolygonBasics(vertices, count); basic != POLYGON_OK) return basic;
    const int n = count;
    for (int i = 0; i < n; ++i)
        if (!((Next(vertices, n, i) - vertices[i]).LengthSquared() > kPolygonSquaredEpsilon)) return POLYGON_SHORT_EDGE;

    b2Vec2 normals[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) normals[i] = UnitNormal(vertices[i], Next(vertices, n, i));

    for (int i = 0; i < n; ++i) {
        const int i2 = i + 1 < n ? i + 1 : 0;
        for (int j = 0; j < n; ++j) {
            // The edge's own two ends lie on its line at distance 0 and would fail the test below.
            if (j == i || j == i2) continue;
            // Every other vertex must lie behind the edge by more than the slop, so a vertex in
            // the middle of a straight side is refused. Reversed winding turns the normals inward
            // and is refused here as well.
            if (!(b2Dot(normals[i], vertices[j] - vertices[i]) < -kPolygonLinearSlop)) return POLYGON_NOT_CONVEX;
        }
    }

    for (int i = 1; i < n; ++i) {
        // The cross product of two unit normals is the sine of the turn between them, 1 at a
        // square's corner. Rounding can push it slightly past 1, where asin would give NaN, hence
        // the clamp.
        const float c = b2Clamp(b2Cross(normals[i - 1], normals[i]), -1.0f, 1.0f);
        if (!(std::asin(c) > kPolygonAngularSlop)) return POLYGON_WRONG_TURN;
    }

    const b2Vec2 m = PolygonCentroid(vertices, n);
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = normals[i > 0 ? i - 1 : n - 1];
        const b2Vec2& b = normals[i];
        // Vertex i lies on both edges that meet there, so the dot products with their normals are
        // the centroid's distances to those edges. Each must be at least the slop; a unit square
        // has 0.5 for both.
        const b2Vec2 w = vertices[i] - m;
        if (!(b2Dot(a, w) - kPolygonToiSlop >= 0.0f) || !(b2Dot(b, w) - kPolygonToiSlop >= 0.0f))
            return POLYGON_CORE_TOO_SMALL;
    }
    return POLYGON_OK;
}

// Inertia is taken about the origin, not the centre of mass. A unit square with a corner at the
// origin and density 2 gives mass 2, centre (0.5, 0.5) and inertia 4/3.
bool PolygonMass(const b2Vec2* vertices, int count, float density, float* mass, b2Vec2* center, float* inertia) {
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    float I = 0.0f;
    const b2Vec2 pRef(0.0f, 0.0f);
    const float inv3 = 1.0f / 3.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& p1 = pRef;
        const b2Vec2& p2 = vertices[i];
        const b2Vec2& p3 = Next(vertices, count, i);
        const b2Vec2 e1 = p2 - p1;
        const b2Vec2 e2 = p3 - p1;
        const float D = b2Cross(e1, e2);
        const float triangleArea = 0.5f * D;
        area += triangleArea;
        c += triangleArea * inv3 * (p1 + p2 + p3);
        const float px = p1.x, py = p1.y;
        const float ex1 = e1.x, ey1 = e1.y, ex2 = e2.x, ey2 = e2.y;
        // Integrates x squared over the triangle, up to the factor D applied below; the px terms
        // are zero while pRef is the origin.
        const float intx2 = inv3 * (0.25f * (ex1 * ex1 + ex2 * ex1 + ex2 * ex2) + (px * ex1 + px * ex2)) + 0.5f * px * px;
        const float inty2 = inv3 * (0.25f * (ey1 * ey1 + ey2 * ey1 + ey2 * ey2) + (py * ey1 + py * ey2)) + 0.5f * py * py;
        I += D * (intx2 + inty2);
    }
    // Unlike the centroid, this needs positive winding: a negative area is refused, and the
    // outputs are then left unwritten.
    if (!(area > B2_FLT_EPSILON)) return false;
    *mass = density * area;
    *center = (1.0f / area) * c;
    *inertia = density * I;
    return true;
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
    // Reached only for a value that matches none of the cases.
    return "polygon refused";
}

}  // namespace phys
