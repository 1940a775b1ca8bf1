/*
 * Blends and mirrors poses channel by channel, treating angles as directions on the circle and
 * offsets as plain numbers.
 */
#include "characters/pose.h"

#include <algorithm>
#include <cmath>

float LerpAngle(float a, float b, float t) {
    if (a == b) return a;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const float d = std::clamp(std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b), -1.0f, 1.0f);
    const float theta = std::acos(d);
    if (theta == 0.0f) return a;
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return std::atan2(wa * std::sin(a) + wb * std::sin(b), wa * std::cos(a) + wb * std::cos(b));
}

void LerpPose(const Pose& a, Pose& out, const Pose& b, float t) {
    // In double, so offsets near the float range cannot overflow on the way.
    out.xpos = static_cast<float>(a.xpos + (static_cast<double>(b.xpos) - a.xpos) * t);
    out.ypos = static_cast<float>(a.ypos + (static_cast<double>(b.ypos) - a.ypos) * t);
    // Each channel is read before it is written, so out may be the same object as a or b.
    for (int i = 2; i < POSE_CHANNELS; ++i) out.*POSE_CHANNEL[i] = LerpAngle(a.*POSE_CHANNEL[i], b.*POSE_CHANNEL[i], t);
}

void MirrorPose(Pose& pose) {
    pose.xpos = -pose.xpos;
    for (int i = 2; i < POSE_CHANNELS; ++i) pose.*POSE_CHANNEL[i] = -(pose.*POSE_CHANNEL[i]);
}
