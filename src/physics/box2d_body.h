#pragma once

// Bodies of the physics adapter. A body is static while its mass is 0 and dynamic once a
// definition, SetMass or SetMassFromShapes gives it mass. Creating or destroying a shape never
// changes the mass: the mass comes only from those three.

#include "physics/box2d_shape.h"

namespace phys {

class b2Joint;

struct b2BodyDef {
    b2MassData massData;  // mass 0: the body starts static
    void* userData = nullptr;
    b2Vec2 position;
    float angle = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool allowSleep = true;
    bool isSleeping = false;
    bool fixedRotation = false;
    bool isBullet = false;
};

class b2Body {
public:
    b2Body(const b2Body&) = delete;
    b2Body& operator=(const b2Body&) = delete;

    // Adds a shape; none when the definition is refused (see LastPhysicsError). The new shape is
    // first in the shape list. The body's mass does not change.
    b2Shape* CreateShape(b2ShapeDef* def);
    // Reports Remove for the shape's touching contacts, then deletes it. The mass stays.
    bool DestroyShape(b2Shape* shape);

    // Sets the mass, centre of mass and inertia about the centre of mass. Mass 0 makes the body
    // static. False (nothing changed) for negative or non-finite values or an inertia that does
    // not stay positive about the centre.
    bool SetMass(const b2MassData* massData);
    // Computes the mass from the shapes' densities; a total of 0 makes the body static. False
    // (nothing changed) when a shape with density has no area.
    bool SetMassFromShapes();

    // Moves and turns the body at once (velocities are kept). False for non-finite values or
    // while the world is locked.
    bool SetXForm(const b2Vec2& position, float angle);
    b2XForm GetXForm() const;
    b2Vec2 GetPosition() const;
    float GetAngle() const;
    b2Vec2 GetWorldCenter() const;
    b2Vec2 GetLocalCenter() const;

    void SetLinearVelocity(const b2Vec2& v);
    b2Vec2 GetLinearVelocity() const;
    void SetAngularVelocity(float omega);
    float GetAngularVelocity() const;

    // Forces, torques and impulses act on a dynamic body and wake it when it sleeps (a rigid
    // block starts asleep and must move when a bullet or the player pushes it). Points are in
    // world coordinates; a static body ignores them.
    void ApplyForce(const b2Vec2& force, const b2Vec2& point);
    void ApplyTorque(float torque);
    void ApplyImpulse(const b2Vec2& impulse, const b2Vec2& point);

    // Damping of a live body, per second, from the next step on. False (nothing changed) for a
    // negative or non-finite value.
    bool SetLinearDamping(float damping);
    bool SetAngularDamping(float damping);
    float GetLinearDamping() const;
    float GetAngularDamping() const;

    float GetMass() const;
    // Rotational inertia about the centre of mass.
    float GetInertia() const;

    b2Vec2 GetWorldPoint(const b2Vec2& localPoint) const { return b2Mul(GetXForm(), localPoint); }
    b2Vec2 GetWorldVector(const b2Vec2& localVector) const { return b2Mul(GetXForm().R, localVector); }
    b2Vec2 GetLocalPoint(const b2Vec2& worldPoint) const { return b2MulT(GetXForm(), worldPoint); }
    b2Vec2 GetLocalVector(const b2Vec2& worldVector) const { return b2MulT(GetXForm().R, worldVector); }
    b2Vec2 GetLinearVelocityFromWorldPoint(const b2Vec2& worldPoint) const;
    b2Vec2 GetLinearVelocityFromLocalPoint(const b2Vec2& localPoint) const {
        return GetLinearVelocityFromWorldPoint(GetWorldPoint(localPoint));
    }

    bool IsBullet() const;
    void SetBullet(bool flag);
    bool IsStatic() const;
    bool IsDynamic() const { return !IsStatic(); }
    // Bodies are never frozen: the world has no bounds.
    bool IsFrozen() const { return false; }
    bool IsSleeping() const;
    bool IsFixedRotation() const { return fixedRotation_; }
    void AllowSleeping(bool flag);
    // Awake again with the sleep timer restarted, so a body kept still by its owner does not fall
    // asleep under it.
    void WakeUp();
    void PutToSleep();

    b2Shape* GetShapeList() const { return shapeList_; }
    b2Body* GetNext() const { return next_; }
    void* GetUserData() const { return userData_; }
    void SetUserData(void* data) { userData_ = data; }
    b2World* GetWorld() const { return world_; }

private:
    friend class b2World;
    friend class b2Shape;
    friend class b2PolygonShape;
    friend struct WorldAccess;

    b2Body(b2World* world, void* body, const b2BodyDef& def);
    ~b2Body() = default;
    // Writes the mass into the library's body: type, mass, centre and inertia about the origin.
    void ApplyMass(float mass, const b2Vec2& center, float originInertia);
    bool Locked(const char* operation) const;

    b2World* world_;
    void* body_;  // the library's body
    b2Body* prev_ = nullptr;
    b2Body* next_ = nullptr;
    b2Shape* shapeList_ = nullptr;
    void* userData_;
    bool fixedRotation_;
    bool sleepFlag_;  // the sleep state kept while the body is static
    // The mass last written into the library (inertia about the origin, as it takes it).
    float appliedMass_ = 0.0f;
    b2Vec2 appliedCenter_;
    float appliedOriginInertia_ = 0.0f;
};

}  // namespace phys
