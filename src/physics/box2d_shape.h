#pragma once

// Shapes of the physics adapter: the definitions a body's shapes are made from, and the shapes
// themselves. A shape keeps its own copy of everything the game reads (filter data, density,
// friction, outline), so reading never reaches into the physics library.

#include "physics/box2d_math.h"

namespace phys {

class b2Body;
class b2World;

enum b2ShapeType {
    e_unknownShape = -1,
    e_circleShape = 0,
    e_polygonShape = 1,
    e_shapeTypeCount = 2,
};

enum b2SegmentCollide {
    e_startsInsideCollide = -1,
    e_missCollide = 0,
    e_hitCollide = 1,
};

// Collision filtering: two shapes of the same non-zero group collide exactly when the group is
// positive; otherwise each mask must share a bit with the other's category.
struct b2FilterData {
    uint16 categoryBits = 0x0001;
    uint16 maskBits = 0xFFFF;
    int16 groupIndex = 0;
};

// Mass, centre of mass (body frame) and rotational inertia about the centre of mass.
struct b2MassData {
    float mass = 0.0f;
    b2Vec2 center;
    float I = 0.0f;
};

struct b2ShapeDef {
    virtual ~b2ShapeDef() = default;

    b2ShapeType type = e_unknownShape;
    void* userData = nullptr;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    b2FilterData filter;
    bool isSensor = false;
};

struct b2CircleDef : b2ShapeDef {
    b2CircleDef() { type = e_circleShape; }

    b2Vec2 localPosition;
    float radius = 1.0f;
};

// A convex polygon of 3 to 8 vertices, counter-clockwise in the body frame with y pointing down.
struct b2PolygonDef : b2ShapeDef {
    b2PolygonDef() { type = e_polygonShape; }

    // A box of half extents hx, hy centred on the body origin.
    void SetAsBox(float hx, float hy);
    // The same box moved to `center` and turned by `angle` radians.
    void SetAsBox(float hx, float hy, const b2Vec2& center, float angle);

    b2Vec2 vertices[b2_maxPolygonVertices];
    int32 vertexCount = 0;
};

class b2Shape {
public:
    virtual ~b2Shape() = default;
    b2Shape(const b2Shape&) = delete;
    b2Shape& operator=(const b2Shape&) = delete;

    b2ShapeType GetType() const { return type_; }
    bool IsSensor() const { return isSensor_; }

    // The new filter counts for pairs found from now on; b2World::Refilter applies it to the
    // shape's existing contacts.
    void SetFilterData(const b2FilterData& filter) { filter_ = filter; }
    const b2FilterData& GetFilterData() const { return filter_; }

    b2Body* GetBody() const { return body_; }
    b2Shape* GetNext() const { return next_; }
    void* GetUserData() const { return userData_; }
    void SetUserData(void* data) { userData_ = data; }

    float GetFriction() const { return friction_; }
    // Takes effect at the next step, also for the shape's existing contacts.
    void SetFriction(float friction);
    float GetRestitution() const { return restitution_; }
    // The density counts when b2Body::SetMassFromShapes runs; it never changes the mass by itself.
    float GetDensity() const { return density_; }
    void SetDensity(float density);

    // Whether the world point lies inside the shape placed by the transform.
    virtual bool TestPoint(const b2XForm& xf, const b2Vec2& p) const = 0;
    // Casts the segment against the shape placed by the transform, up to the fraction maxLambda.
    // A hit writes the fraction and the outward normal. A segment that starts inside reports
    // e_startsInsideCollide with fraction 0 and leaves the normal unwritten.
    virtual b2SegmentCollide TestSegment(const b2XForm& xf, float* lambda, b2Vec2* normal, const b2Segment& segment,
                                         float maxLambda) const = 0;
    // The tight bounds of the shape placed by the transform.
    virtual void ComputeAABB(b2AABB* aabb, const b2XForm& xf) const = 0;
    // Mass from the shape's density, inertia about the body origin. False when the shape has no
    // area to carry a positive density.
    virtual bool ComputeMass(b2MassData* massData) const = 0;

protected:
    b2Shape(b2ShapeType type, b2Body* body, const b2ShapeDef& def);

private:
    friend class b2Body;
    friend class b2World;
    friend struct WorldAccess;

    b2ShapeType type_;
    b2Body* body_;
    b2Shape* next_ = nullptr;
    void* fixture_ = nullptr;  // the library's fixture
    void* userData_;
    b2FilterData filter_;
    float friction_;
    float restitution_;
    float density_;
    bool isSensor_;
};

class b2CircleShape : public b2Shape {
public:
    b2CircleShape(b2Body* body, const b2CircleDef& def);

    const b2Vec2& GetLocalPosition() const { return localPosition_; }
    float GetRadius() const { return radius_; }

    bool TestPoint(const b2XForm& xf, const b2Vec2& p) const override;
    b2SegmentCollide TestSegment(const b2XForm& xf, float* lambda, b2Vec2* normal, const b2Segment& segment,
                                 float maxLambda) const override;
    void ComputeAABB(b2AABB* aabb, const b2XForm& xf) const override;
    bool ComputeMass(b2MassData* massData) const override;

private:
    b2Vec2 localPosition_;
    float radius_;
};

class b2PolygonShape : public b2Shape {
public:
    b2PolygonShape(b2Body* body, const b2PolygonDef& def);

    int32 GetVertexCount() const { return vertexCount_; }
    const b2Vec2* GetVertices() const { return vertices_; }
    const b2Vec2* GetNormals() const { return normals_; }
    const b2Vec2& GetCentroid() const { return centroid_; }
    // The oriented bounding box in the body frame (PolygonOrientedBox), kept up to date by
    // ResetVertices; a ladder's width is its half extent across its length, extents.y.
    const b2OBB& GetOBB() const { return obb_; }
    // The first vertex in world coordinates.
    b2Vec2 GetFirstVertex(const b2XForm& xf) const { return b2Mul(xf, vertices_[0]); }

    // Replaces the outline in place, keeping the body, its mass, joints, filter and user data.
    // count must be 3..8. With `validate` the outline must also pass every check of CheckPolygon.
    // False leaves the shape exactly as it was. Outside b2World::Step only.
    bool ResetVertices(const b2Vec2* vertices, int32 count, bool validate);

    bool TestPoint(const b2XForm& xf, const b2Vec2& p) const override;
    b2SegmentCollide TestSegment(const b2XForm& xf, float* lambda, b2Vec2* normal, const b2Segment& segment,
                                 float maxLambda) const override;
    void ComputeAABB(b2AABB* aabb, const b2XForm& xf) const override;
    bool ComputeMass(b2MassData* massData) const override;

private:
    void SetGeometry(const b2Vec2* vertices, int32 count);

    int32 vertexCount_ = 0;
    b2Vec2 vertices_[b2_maxPolygonVertices];
    b2Vec2 normals_[b2_maxPolygonVertices];
    b2Vec2 centroid_;
    b2OBB obb_;
};

}  // namespace phys
