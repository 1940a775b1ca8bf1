#pragma once

// The game's animations as authored: key poses in frames (1/60 s), the torso offset in character
// pixels and the twelve angles in degrees, in the channel order of the animation files.

#include <array>
#include <vector>

#include "characters/animation.h"

// Time, xpos, ypos, head, torso, buarm, fuarm, blarm, flarm, buleg, fuleg, blleg, flleg, bfoot, ffoot.
using KeyRow = std::array<float, 15>;

struct AnimationSource {
    const char* name;
    float length;
    std::vector<KeyRow> keys;
    // An overlay's channels of exactly 64 leave the channel to the main animation; they stay 64.
    bool overlay = false;
};

// Every animation, in the order of the animation list ("stand", the start animation, first).
const std::vector<AnimationSource>& AnimationSources();

// The animation as the files hold it: angles in radians.
Animation BuildAnimation(const AnimationSource& source);
