#pragma once

// What the generator demands of the game's animations before it writes them: the names and
// lengths the game plays, finite numbers, keys from 0 to at most the length, feet that never sink
// into the ground and land on it at the footstep frames, hands that hold the ledge, and an
// overlay that leaves every channel but the front arm to the main animation.

#include <string>
#include <vector>

#include "animation_sources.h"

// One line per failed check; empty when every check passes.
std::vector<std::string> CheckAnimations(const std::vector<AnimationSource>& sources);

// The names in list order, as the game's model and scripts play them.
const std::vector<std::string>& ExpectedAnimationNames();

// A footstep: the frame where a foot lands in a walking loop.
struct Footstep {
    float frame;
    bool backFoot;
};
// The footstep frames of a loop (none for animations without steps).
std::vector<Footstep> FootstepsOf(const std::string& name);
