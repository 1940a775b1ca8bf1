/*
 * Sets up revolute joint definitions from a world anchor and forwards the joint's calls to the
 * library joint behind it. Setters with numeric input check it first, so a refused value leaves
 * the joint as it was.
 */
#include "physics/box2d_internal.h"  // first: it tames the library's macros

namespace phys {

// Both bodies must exist and already stand in their starting pose, because the anchors and the
// angle are taken from it. That pose becomes joint angle 0: with angles 0.5 and 0.75 the reference
// is 0.25, and limits count from there.
void b2RevoluteJointDef::Initialize(b2Body* b1, b2Body* b2, const b2Vec2& anchor) {
    body1 = b1;
    body2 = b2;
    localAnchor1 = b1->GetLocalPoint(anchor);
    localAnchor2 = b2->GetLocalPoint(anchor);
    referenceAngle = b2->GetAngle() - b1->GetAngle();
}

b2Vec2 b2RevoluteJoint::GetAnchor1() const { return FromLib(WorldAccess::Joint(this)->GetAnchorA()); }
b2Vec2 b2RevoluteJoint::GetAnchor2() const { return FromLib(WorldAccess::Joint(this)->GetAnchorB()); }
b2Vec2 b2RevoluteJoint::GetLocalAnchor1() const { return FromLib(WorldAccess::Joint(this)->GetLocalAnchorA()); }
b2Vec2 b2RevoluteJoint::GetLocalAnchor2() const { return FromLib(WorldAccess::Joint(this)->GetLocalAnchorB()); }
float b2RevoluteJoint::GetJointAngle() const { return WorldAccess::Joint(this)->GetJointAngle(); }
float b2RevoluteJoint::GetJointSpeed() const { return WorldAccess::Joint(this)->GetJointSpeed(); }
bool b2RevoluteJoint::IsLimitEnabled() const { return WorldAccess::Joint(this)->IsLimitEnabled(); }
void b2RevoluteJoint::EnableLimit(bool flag) { WorldAccess::Joint(this)->EnableLimit(flag); }
float b2RevoluteJoint::GetLowerLimit() const { return WorldAccess::Joint(this)->GetLowerLimit(); }
float b2RevoluteJoint::GetUpperLimit() const { return WorldAccess::Joint(this)->GetUpperLimit(); }

bool b2RevoluteJoint::SetLimits(float lower, float upper) {
    // Equal limits are accepted and hold the joint at one angle.
    if (!b2IsValid(lower) || !b2IsValid(upper) || lower > upper) {
        SetPhysicsError("SetLimits: the limits must be finite with lower not above upper");
        return false;
    }
    WorldAccess::Joint(this)->SetLimits(lower, upper);
    return true;
}

bool b2RevoluteJoint::IsMotorEnabled() const { return WorldAccess::Joint(this)->IsMotorEnabled(); }
void b2RevoluteJoint::EnableMotor(bool flag) { WorldAccess::Joint(this)->EnableMotor(flag); }

void b2RevoluteJoint::SetMotorSpeed(float speed) {
    // Unlike SetLimits, a refusal here records no error text; the old speed stays.
    if (b2IsValid(speed)) WorldAccess::Joint(this)->SetMotorSpeed(speed);
}

float b2RevoluteJoint::GetMotorSpeed() const { return WorldAccess::Joint(this)->GetMotorSpeed(); }

void b2RevoluteJoint::SetMaxMotorTorque(float torque) {
    // Zero is allowed and leaves an enabled motor without any torque.
    if (b2IsValid(torque) && torque >= 0.0f) WorldAccess::Joint(this)->SetMaxMotorTorque(torque);
}

}  // namespace phys
