#pragma once

// The geometry of a convex polygon as the physics adapter keeps it: edge normals, the
// area-weighted centroid, the checks an outline must pass, and its mass. Polygon creation and
// b2PolygonShape::ResetVertices share this code, so both keep the caller's vertex order and count.

#include "physics/box2d_math.h"

namespace phys {

// Constants of the polygon checks (Box2D's published settings).
constexpr float kPolygonSquaredEpsilon = 1.4210855e-14f;  // shortest edge, squared
constexpr float kPolygonLinearSlop = 0.005f;              // convexity margin
constexpr float kPolygonAngularSlop = 0.0349066f;         // 2 degrees between neighbouring edges
constexpr float kPolygonToiSlop = 0.04f;                  // inward shift of the core polygon

enum PolygonCheck {
    POLYGON_OK = 0,
    POLYGON_BAD_COUNT,
    POLYGON_NOT_FINITE,
    POLYGON_SHORT_EDGE,
    POLYGON_NOT_CONVEX,
    POLYGON_WRONG_TURN,
    POLYGON_CORE_TOO_SMALL,
};

// The area-weighted centroid. An outline without area has no such point; it gets the mean of its
// vertices instead of a division by zero.
b2Vec2 PolygonCentroid(const b2Vec2* vertices, int count);

// Normal of edge i = (e.y, -e.x) scaled to length 1; an edge shorter than epsilon keeps its
// unscaled normal.
void PolygonNormals(const b2Vec2* vertices, int count, b2Vec2* normals);

// The checks of an outline in order: count 3..8, finite numbers, edge lengths, convexity,
// orientation, and room for the core polygon. Returns the first failure.
PolygonCheck CheckPolygon(const b2Vec2* vertices, int count);

// Count and finite numbers only: what every polygon must pass to reach the physics library.
PolygonCheck CheckPolygonBasics(const b2Vec2* vertices, int count);

// The oriented box of an outline, as the polygon shape of the old interface keeps it: for each edge
// from the first, u is its direction and v = (-u.y, u.x), and the box holds the bounds of every
// vertex in (u, v); a later edge's box replaces the best so far only when its area is below 0.95 of
// it, so near-ties keep the earlier edge. Edges too short to have a direction are passed over; an
// outline without any keeps a box of no extent at its first vertex.
b2OBB PolygonOrientedBox(const b2Vec2* vertices, int count);

// Mass, centroid and rotational inertia about the body origin for the given density. False when
// the polygon has no positive area (its mass would be meaningless).
bool PolygonMass(const b2Vec2* vertices, int count, float density, float* mass, b2Vec2* center, float* inertia);

const char* PolygonCheckText(PolygonCheck check);

}  // namespace phys
