#pragma once

// Joints of the physics adapter: revolute joints with limits and an optional motor.

#include "physics/box2d_math.h"

namespace phys {

class b2Body;

enum b2JointType {
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
};

struct b2JointDef {
    virtual ~b2JointDef() = default;

    b2JointType type = e_unknownJoint;
    void* userData = nullptr;
    b2Body* body1 = nullptr;
    b2Body* body2 = nullptr;
    bool collideConnected = false;
};

struct b2RevoluteJointDef : b2JointDef {
    b2RevoluteJointDef() { type = e_revoluteJoint; }

    // Joins the two bodies at a world anchor, taking their current angles as the reference.
    void Initialize(b2Body* body1, b2Body* body2, const b2Vec2& anchor);

    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
};

class b2Joint {
public:
    b2Joint(const b2Joint&) = delete;
    b2Joint& operator=(const b2Joint&) = delete;

    b2JointType GetType() const { return type_; }
    b2Body* GetBody1() const { return body1_; }
    b2Body* GetBody2() const { return body2_; }
    // The anchor on each body in world coordinates.
    virtual b2Vec2 GetAnchor1() const = 0;
    virtual b2Vec2 GetAnchor2() const = 0;
    b2Joint* GetNext() const { return next_; }
    void* GetUserData() const { return userData_; }
    void SetUserData(void* data) { userData_ = data; }

protected:
    b2Joint(const b2JointDef& def) : type_(def.type), body1_(def.body1), body2_(def.body2), userData_(def.userData) {}
    virtual ~b2Joint() = default;

private:
    friend class b2World;

    b2JointType type_;
    b2Body* body1_;
    b2Body* body2_;
    b2Joint* prev_ = nullptr;
    b2Joint* next_ = nullptr;
    void* userData_;
};

class b2RevoluteJoint : public b2Joint {
public:
    b2Vec2 GetAnchor1() const override;
    b2Vec2 GetAnchor2() const override;
    // The anchor in each body's own frame, as the joint was made with it (m).
    b2Vec2 GetLocalAnchor1() const;
    b2Vec2 GetLocalAnchor2() const;

    float GetJointAngle() const;
    float GetJointSpeed() const;
    bool IsLimitEnabled() const;
    void EnableLimit(bool flag);
    float GetLowerLimit() const;
    float GetUpperLimit() const;
    // False (nothing changed) when lower is above upper or a value is not finite.
    bool SetLimits(float lower, float upper);
    bool IsMotorEnabled() const;
    void EnableMotor(bool flag);
    void SetMotorSpeed(float speed);
    float GetMotorSpeed() const;
    void SetMaxMotorTorque(float torque);

private:
    friend class b2World;
    friend struct WorldAccess;

    b2RevoluteJoint(const b2RevoluteJointDef& def, void* joint) : b2Joint(def), joint_(joint) {}

    void* joint_;  // the library's joint
};

}  // namespace phys
