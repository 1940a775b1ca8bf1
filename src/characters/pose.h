#pragma once

// One instant of a character's skeleton: the torso's offset from the body's root point in
// character pixels (scale / 64 m each) and twelve angles in radians, each relative to its parent
// part (the torso's to the body's base angle). Positive angles turn clockwise on screen; all zero
// stands upright facing right with every limb hanging straight down.

struct Pose {
    float xpos = 0.0f;
    float ypos = 0.0f;
    float head = 0.0f;
    float torso = 0.0f;
    float buarm = 0.0f;
    float fuarm = 0.0f;
    float blarm = 0.0f;
    float flarm = 0.0f;
    float buleg = 0.0f;
    float fuleg = 0.0f;
    float blleg = 0.0f;
    float flleg = 0.0f;
    float bfoot = 0.0f;
    float ffoot = 0.0f;
};

constexpr int POSE_CHANNELS = 14;
// The channels in file order: xpos, ypos, then the twelve angles.
inline constexpr float Pose::*POSE_CHANNEL[POSE_CHANNELS] = {
    &Pose::xpos,  &Pose::ypos,  &Pose::head,  &Pose::torso, &Pose::buarm, &Pose::fuarm, &Pose::blarm,
    &Pose::flarm, &Pose::buleg, &Pose::fuleg, &Pose::blleg, &Pose::flleg, &Pose::bfoot, &Pose::ffoot,
};
// The channel names, as the animation editor shows them.
inline constexpr const char* POSE_CHANNEL_NAME[POSE_CHANNELS] = {
    "xpos", "ypos", "head", "torso", "buarm", "fuarm", "blarm",
    "flarm", "buleg", "fuleg", "blleg", "flleg", "bfoot", "ffoot",
};

// The angle between a and b along the shorter arc at fraction t, always within -pi..pi (the
// spherical interpolation of the two directions); a itself when a equals b exactly.
float LerpAngle(float a, float b, float t);
// out = a blended toward b by t: the offsets linearly, the angles by LerpAngle.
void LerpPose(const Pose& a, Pose& out, const Pose& b, float t);
// The pose of a left-facing character: xpos and the twelve angles negated, ypos kept.
void MirrorPose(Pose& pose);
