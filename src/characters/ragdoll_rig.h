#pragma once

// Poses a ragdoll body: places the twelve parts from a pose (forward kinematics from the torso,
// each child hung from its parent's actual body transform by the joint's anchors), and lays the
// front arm along an aim direction with the head turning after it.
//
// A part the physics world refuses to move (a non-finite place or angle) keeps its place, and its
// children are hung from there. A non-finite root height or torso offset is reported once per
// run with a message box; placement goes on.

#include "characters/pose.h"
#include "characters/ragdoll_geometry.h"
#include "physics/box2d_world.h"

class RagdollBody;

class RagdollRig {
public:
    explicit RagdollRig(RagdollBody& body);

    // Torso at root + s (xpos, ypos) turned to baseAngle + torso, s the metres per character
    // pixel; then every other part from its parent.
    void PlaceParts(const phys::b2Vec2& root, const Pose& pose, float baseAngle);
    // Points the front arm along `aimAngle` (radians from +x toward +y) bent by `bend`, and turns
    // the head toward the aim, smoothed over ticks. A non-finite angle or bend is ignored.
    void AimFrontArm(float aimAngle, float bend);

    // Test seam: the next non-finite root or offset shows its box again.
    static void ResetReportedNonFinite();

    RagdollBody& body;
    phys::b2Body* parts[ragdoll::PART_COUNT] = {};
    phys::b2RevoluteJoint* joints[ragdoll::JOINT_COUNT] = {};
    float headTurn = 0.0f;  // radians, relative to the torso
    float metresPerCharacterPixel;

private:
    // Hangs the joint's child from its parent's current transform at parent angle + `relative`.
    void Hang(int joint, float relative);
    // Hangs the joint's child at the world angle `angle`.
    void HangAt(int joint, float angle);
};
