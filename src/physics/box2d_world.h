#pragma once

// The physics adapter: the game calls Box2D the way its 2.0 series was called (shapes made from
// definitions on bodies, contacts reported point by point) and the adapter runs those calls on the
// Box2D 2.4.1 library Debian ships. Only this folder sees the library's headers.
//
// How it differs from the library underneath, and why:
// - Bodies are static while their mass is 0; the mass comes from the body definition, SetMass or
//   SetMassFromShapes only. Shapes keep their density for SetMassFromShapes, but creating or
//   destroying one never touches the mass. Inertia in this interface is about the centre of mass.
// - Contacts are reported point by point as Add, Persist and Remove (see b2ContactListener),
//   sensors included: the adapter evaluates sensor manifolds itself when a sensor contact begins
//   and before every step. Polygon-circle pairs name the polygon as shape1.
// - Refilter follows the library: contacts the filter still allows persist; contacts it now
//   rejects end at the next step with Remove records. (The old interface tore every contact of the
//   shape down and reported it again as Add.) Game code may rely on this: a shape re-filtered
//   every tick keeps its touching contacts as Persist, with no fresh Add.
// - Forces, torques and impulses wake a sleeping body, as the old interface's calls did.
// - Polygons keep the caller's vertex order and count; segment and point tests are our own.
// - The world box is accepted and ignored: the library's world has no bounds, and nothing freezes.
// - Every input is checked before it reaches the library, whose assertions end the process: bad
//   input is refused with a false or null result and LastPhysicsError() says why.

#include <memory>

#include "physics/box2d_body.h"
#include "physics/box2d_callbacks.h"
#include "physics/box2d_joint.h"
#include "physics/box2d_shape.h"

namespace phys {

struct WorldImpl;

// Why the last refused call was refused (a constant text; "" before any refusal).
const char* LastPhysicsError();
void ClearPhysicsError();

class b2World {
public:
    b2World(const b2AABB& worldAABB, const b2Vec2& gravity, bool doSleep);
    ~b2World();
    b2World(const b2World&) = delete;
    b2World& operator=(const b2World&) = delete;

    void SetDestructionListener(b2DestructionListener* listener);
    // None restores the default filter.
    void SetContactFilter(b2ContactFilter* filter);
    void SetContactListener(b2ContactListener* listener);
    b2ContactFilter* GetContactFilter() const;

    // The new body is first in the body list. None when refused.
    b2Body* CreateBody(const b2BodyDef* def);
    // Destroys the body's joints (SayGoodbye), reports a Remove for every point of its touching
    // contacts, tells the listener about each shape, then deletes the body.
    bool DestroyBody(b2Body* body);
    b2Joint* CreateJoint(const b2JointDef* def);
    bool DestroyJoint(b2Joint* joint);

    // A static body without shapes made with the world, last in the body list.
    b2Body* GetGroundBody() const { return groundBody_; }

    bool Step(float timeStep, int velocityIterations, int positionIterations);

    // Up to maxCount shapes whose tight bounds under their body's current transform overlap the
    // box; returns how many were stored.
    int32 Query(const b2AABB& aabb, b2Shape** shapes, int32 maxCount);

    // Applies the shape's filter data to its existing contacts at the next step.
    bool Refilter(b2Shape* shape);

    b2Body* GetBodyList() const { return bodyList_; }
    b2Joint* GetJointList() const { return jointList_; }
    int32 GetBodyCount() const { return bodyCount_; }
    int32 GetJointCount() const { return jointCount_; }

    void SetGravity(const b2Vec2& gravity);
    b2Vec2 GetGravity() const;
    // True during a step and while a listener or filter callback runs.
    bool IsLocked() const;

private:
    friend class b2Body;
    friend class b2Shape;
    friend class b2PolygonShape;
    friend struct WorldAccess;

    void DeleteShape(b2Shape* shape);

    std::unique_ptr<WorldImpl> impl_;
    b2Body* bodyList_ = nullptr;
    b2Joint* jointList_ = nullptr;
    int32 bodyCount_ = 0;
    int32 jointCount_ = 0;
    b2Body* groundBody_ = nullptr;
};

}  // namespace phys
