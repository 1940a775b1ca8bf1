#pragma once

// One instant of a character's skeleton: the torso's offset from the body's root point in
// character pixels (scale / 64 m each) and twelve angles in radians, each relative to its parent
// part (the torso's to the body's base angle). Positive angles turn clockwise on screen; all zero
// stands upright facing right with every limb hanging straight down.

#include <initializer_list>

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

// The pose of a left-facing character: xpos and the twelve angles negated, ypos kept.
inline void MirrorPose(Pose& pose) {
    pose.xpos = -pose.xpos;
    for (float* angle : {&pose.head, &pose.torso, &pose.buarm, &pose.fuarm, &pose.blarm, &pose.flarm, &pose.buleg,
                         &pose.fuleg, &pose.blleg, &pose.flleg, &pose.bfoot, &pose.ffoot})
        *angle = -*angle;
}
