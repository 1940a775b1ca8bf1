#pragma once

// Private to the adapter's sources: the library world behind a b2World, the contact bridge and
// the conversions between the two sets of types.

#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

// The library's settings are macros; these three would rewrite the adapter's own constants.
constexpr int kLibMaxManifoldPoints = b2_maxManifoldPoints;
#undef b2_maxManifoldPoints
#undef b2_maxPolygonVertices
#undef b2_pi

#include "physics/box2d_world.h"

namespace phys {

inline ::b2Vec2 ToLib(const b2Vec2& v) { return ::b2Vec2(v.x, v.y); }
inline b2Vec2 FromLib(const ::b2Vec2& v) { return b2Vec2(v.x, v.y); }
inline b2XForm FromLib(const ::b2Transform& xf) {
    return b2XForm(FromLib(xf.p), b2Mat22(b2Vec2(xf.q.c, xf.q.s), b2Vec2(-xf.q.s, xf.q.c)));
}

// Records why a call was refused; the text is a constant.
void SetPhysicsError(const char* text);

// One reported point, kept so that its Remove can be reported after the library has forgotten it.
struct PointMemo {
    b2Vec2 position;
    b2Vec2 normal;
    float separation = 0.0f;
    uint32 key = 0;
};

// The points a touching contact reported last, and its place in the sensor list.
struct ContactMemo {
    int count = 0;
    PointMemo points[kLibMaxManifoldPoints];
    int sensorIndex = -1;
};

struct WorldImpl final : ::b2ContactListener, ::b2ContactFilter {
    explicit WorldImpl(const b2Vec2& gravity) : world(ToLib(gravity)) {}

    // Library callbacks.
    bool ShouldCollide(::b2Fixture* fixtureA, ::b2Fixture* fixtureB) override;
    void BeginContact(::b2Contact* contact) override;
    void EndContact(::b2Contact* contact) override;
    void PreSolve(::b2Contact* contact, const ::b2Manifold* oldManifold) override;

    // Evaluates every touching sensor contact of an awake body and reports its point changes.
    void UpdateSensorContacts();
    bool Locked() const { return world.IsLocked() || callbackDepth > 0; }

    static phys::b2Shape* ShapeOf(const ::b2Fixture* fixture) {
        return reinterpret_cast<phys::b2Shape*>(const_cast<::b2Fixture*>(fixture)->GetUserData().pointer);
    }

    ::b2World world;
    phys::b2ContactListener* listener = nullptr;
    phys::b2ContactFilter defaultFilter;
    phys::b2ContactFilter* filter = &defaultFilter;
    phys::b2DestructionListener* destruction = nullptr;
    std::unordered_map<::b2Contact*, ContactMemo> memos;
    std::vector<::b2Contact*> sensorContacts;
    int callbackDepth = 0;

private:
    enum Kind { ADD, PERSIST, REMOVE };
    void UpdatePoints(::b2Contact* contact, const ::b2Manifold& manifold, ContactMemo& memo);
    void Report(Kind kind, ::b2Contact* contact, const PointMemo& point);
};

// Reaches the private parts of the adapter's objects from its own sources.
struct WorldAccess {
    static ::b2Fixture* Fixture(const b2Shape* shape) { return static_cast<::b2Fixture*>(shape->fixture_); }
    static ::b2Body* Body(const b2Body* body) { return static_cast<::b2Body*>(body->body_); }
    static ::b2RevoluteJoint* Joint(const b2RevoluteJoint* joint) { return static_cast<::b2RevoluteJoint*>(joint->joint_); }
    static WorldImpl& Impl(const b2World* world) { return *world->impl_; }
};

}  // namespace phys
