/*
 * Builds shapes from their definitions and answers geometry questions about them: point inside,
 * segment cast, bounds and mass. The answers come from the adapter's own copies of the outline,
 * radius and density, placed where needed by the transform the caller passes. The setters check
 * their input and change the copy, and where the simulation needs it they write the same value
 * into the library's fixture. SetFriction and ResetVertices therefore need a fixture already
 * attached, which the constructors do not do.
 */
#include "physics/box2d_internal.h"  // first: it tames the library's macros
#include <cmath>

#include "physics/polygon_geometry.h"

namespace phys {

void b2PolygonDef::SetAsBox(float hx, float hy) {
    vertexCount = 4;
    vertices[0].Set(-hx, -hy);
    vertices[1].Set(hx, -hy);
    vertices[2].Set(hx, hy);
    vertices[3].Set(-hx, hy);
}

void b2PolygonDef::SetAsBox(float hx, float hy, const b2Vec2& center, float angle) {
    SetAsBox(hx, hy);
    const b2XForm xf(center, b2Mat22(angle));
    // The box is still centred on the origin here, so it turns about its own middle before moving
    // to center.
    for (int i = 0; i < vertexCount; ++i) vertices[i] = b2Mul(xf, vertices[i]);
}

b2Shape::b2Shape(b2ShapeType type, b2Body* body, const b2ShapeDef& def)
    : type_(type),
      body_(body),
      userData_(def.userData),
      filter_(def.filter),
      friction_(def.friction),
      restitution_(def.restitution),
      density_(def.density),
      isSensor_(def.isSensor) {}

void b2Shape::SetFriction(float friction) {
    if (!b2IsValid(friction) || friction < 0.0f) {
        SetPhysicsError("SetFriction: friction must be a finite number of at least 0");
        return;
    }
    friction_ = friction;
    WorldAccess::Fixture(this)->SetFriction(friction);
    // The library mixes the friction into each contact when it begins; mix it again now.
    for (::b2ContactEdge* edge = WorldAccess::Fixture(this)->GetBody()->GetContactList(); edge; edge = edge->next) {
        ::b2Contact* contact = edge->contact;
        // The contact list belongs to the body, so contacts of its other fixtures turn up too and
        // are passed over.
        if (contact->GetFixtureA() == WorldAccess::Fixture(this) || contact->GetFixtureB() == WorldAccess::Fixture(this)) contact->ResetFriction();
    }
}

void b2Shape::SetDensity(float density) {
    if (!b2IsValid(density) || density < 0.0f) {
        SetPhysicsError("SetDensity: density must be a finite number of at least 0");
        return;
    }
    density_ = density;
}

// --- circle ---

b2CircleShape::b2CircleShape(b2Body* body, const b2CircleDef& def)
    : b2Shape(e_circleShape, body, def), localPosition_(def.localPosition), radius_(def.radius) {}

bool b2CircleShape::TestPoint(const b2XForm& xf, const b2Vec2& p) const {
    const b2Vec2 center = xf.position + b2Mul(xf.R, localPosition_);
    const b2Vec2 d = p - center;
    return b2Dot(d, d) <= radius_ * radius_;
}

b2SegmentCollide b2CircleShape::TestSegment(const b2XForm& xf, float* lambda, b2Vec2* normal,
                                            const b2Segment& segment, float maxLambda) const {
    const b2Vec2 position = xf.position + b2Mul(xf.R, localPosition_);
    const b2Vec2 s = segment.p1 - position;
    const float b = b2Dot(s, s) - radius_ * radius_;
    if (b < 0.0f) {
        *lambda = 0.0f;
        return e_startsInsideCollide;
    }
    const b2Vec2 r = segment.p2 - segment.p1;
    const float c = b2Dot(s, r);
    const float rr = b2Dot(r, r);
    const float sigma = c * c - rr * b;
    if (sigma < 0.0f || rr < B2_FLT_EPSILON) return e_missCollide;
    float a = -(c + std::sqrt(sigma));
    // Here a is still the fraction times rr, so the range is scaled to match and the division
    // waits until a hit is sure.
    if (0.0f <= a && a <= maxLambda * rr) {
        a /= rr;
        *lambda = a;
        *normal = s + a * r;
        normal->Normalize();
        return e_hitCollide;
    }
    return e_missCollide;
}

void b2CircleShape::ComputeAABB(b2AABB* aabb, const b2XForm& xf) const {
    const b2Vec2 p = xf.position + b2Mul(xf.R, localPosition_);
    aabb->lowerBound.Set(p.x - radius_, p.y - radius_);
    aabb->upperBound.Set(p.x + radius_, p.y + radius_);
}

bool b2CircleShape::ComputeMass(b2MassData* massData) const {
    massData->mass = GetDensity() * b2_pi * radius_ * radius_;
    massData->center = localPosition_;
    // A disc's inertia about its own centre is half m r squared; the second term moves it to the
    // body origin. With mass 2, radius 1 and centre (3, 0) that is 2 * (0.5 + 9) = 19.
    massData->I = massData->mass * (0.5f * radius_ * radius_ + b2Dot(localPosition_, localPosition_));
    return radius_ > 0.0f;
}

// --- polygon ---

b2PolygonShape::b2PolygonShape(b2Body* body, const b2PolygonDef& def) : b2Shape(e_polygonShape, body, def) {
    SetGeometry(def.vertices, def.vertexCount);
}

// Needs count within 3 to b2_maxPolygonVertices already, since it fills fixed arrays. The copy
// comes first because normals, centroid and box are all derived from vertices_.
void b2PolygonShape::SetGeometry(const b2Vec2* vertices, int32 count) {
    vertexCount_ = count;
    for (int i = 0; i < count; ++i) vertices_[i] = vertices[i];
    PolygonNormals(vertices_, count, normals_);
    centroid_ = PolygonCentroid(vertices_, count);
    obb_ = PolygonOrientedBox(vertices_, count);
}

bool b2PolygonShape::ResetVertices(const b2Vec2* vertices, int32 count, bool validate) {
    if (count < 3 || count > b2_maxPolygonVertices) {
        SetPhysicsError(PolygonCheckText(POLYGON_BAD_COUNT));
        return false;
    }
    const PolygonCheck check = validate ? CheckPolygon(vertices, count) : CheckPolygonBasics(vertices, count);
    if (check != POLYGON_OK) {
        SetPhysicsError(PolygonCheckText(check));
        return false;
    }
    // The lock is the last check that can fail. Nothing has been written up to here, so each false
    // return leaves both outlines unchanged.
    b2World* world = GetBody()->GetWorld();
    if (WorldAccess::Impl(world).Locked()) {
        SetPhysicsError("ResetVertices: the world is locked");
        return false;
    }
    SetGeometry(vertices, count);
    ::b2Fixture* fixture = WorldAccess::Fixture(this);
    // The library's polygon is overwritten in place, so the fixture and its settings survive.
    // Vertices, normals and centroid have to change together, because the library's collision code
    // reads them as one outline.
    auto* polygon = static_cast<::b2PolygonShape*>(fixture->GetShape());
    polygon->m_count = vertexCount_;
    for (int i = 0; i < vertexCount_; ++i) {
        polygon->m_vertices[i] = ToLib(vertices_[i]);
        polygon->m_normals[i] = ToLib(normals_[i]);
    }
    polygon->m_centroid = ToLib(centroid_);
    // The library refreshes the broad-phase bounds of a static body only when it moves: move the
    // body onto its own place.
    ::b2Body* body = fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    return true;
}

bool b2PolygonShape::TestPoint(const b2XForm& xf, const b2Vec2& p) const {
    const b2Vec2 pLocal = b2MulT(xf.R, p - xf.position);
    for (int i = 0; i < vertexCount_; ++i)
        if (b2Dot(normals_[i], pLocal - vertices_[i]) > 0.0f) return false;
    return true;
}

b2SegmentCollide b2PolygonShape::TestSegment(const b2XForm& xf, float* lambda, b2Vec2* normal,
                                             const b2Segment& segment, float maxLambda) const {
    // Narrows the fractions lower..upper edge by edge. For a box of half extents 1 and a segment
    // from (-3, 0) to (1, 0), the left edge has numerator -2 and denominator -4, so lower becomes
    // 0.5 and that edge's normal is reported.
    float lower = 0.0f, upper = maxLambda;
    const b2Vec2 p1 = b2MulT(xf.R, segment.p1 - xf.position);
    const b2Vec2 p2 = b2MulT(xf.R, segment.p2 - xf.position);
    const b2Vec2 d = p2 - p1;
    int index = -1;
    for (int i = 0; i < vertexCount_; ++i) {
        // p = p1 + a d lies on edge i's line where dot(normal, p - v) = 0.
        const float numerator = b2Dot(normals_[i], vertices_[i] - p1);
        const float denominator = b2Dot(normals_[i], d);
        if (denominator == 0.0f) {
            if (numerator < 0.0f) return e_missCollide;  // parallel and outside this edge
        } else if (denominator < 0.0f && numerator < lower * denominator) {
            // The comparison was multiplied through by a negative denominator, so its less-than
            // means a fraction greater than lower.
            lower = numerator / denominator;  // the segment enters this half-plane
            index = i;
        } else if (denominator > 0.0f && numerator < upper * denominator) {
            upper = numerator / denominator;  // the segment leaves this half-plane
        }
        if (upper < lower) return e_missCollide;
    }
    // index stays -1 when no edge raised lower above 0; p1 then lies inside or on the outline.
    if (index >= 0) {
        *lambda = lower;
        *normal = b2Mul(xf.R, normals_[index]);
        return e_hitCollide;
    }
    *lambda = 0.0f;
    return e_startsInsideCollide;
}

void b2PolygonShape::ComputeAABB(b2AABB* aabb, const b2XForm& xf) const {
    // Starting from a real vertex keeps the origin out of the bounds when the shape lies away from
    // it.
    b2Vec2 lower = b2Mul(xf, vertices_[0]);
    b2Vec2 upper = lower;
    for (int i = 1; i < vertexCount_; ++i) {
        const b2Vec2 v = b2Mul(xf, vertices_[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    aabb->lowerBound = lower;
    aabb->upperBound = upper;
}

bool b2PolygonShape::ComputeMass(b2MassData* massData) const {
    return PolygonMass(vertices_, vertexCount_, GetDensity(), &massData->mass, &massData->center, &massData->I);
}

}  // namespace phys
