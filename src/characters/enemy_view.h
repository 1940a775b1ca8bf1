#pragma once

// The pieces of a guard's sight that need no guard: the line-of-sight passes over a shape list,
// the value of one sighting, and whether the player is diving too fast to be made out.

#include <cstdint>

#include "physics/box2d_world.h"

class Character;

// A shape of the list (empty entries skipped) not of `ignoredGroup` whose category has a bit of
// the sight mask lies on the segment.
bool SightBlocked(phys::b2Shape* const* shapes, int count, int16_t ignoredGroup, const phys::b2Segment& segment);
// Clear when the pass ignoring the guards' group, or the one ignoring group -2 (non-solid blocks,
// turrets), meets nothing.
bool LineClear(phys::b2Shape* const* shapes, int count, const phys::b2Segment& segment);
// How well a sighting at `distancePixels` with the cone value `cone` (facing . direction) under
// `brightness` (light plus ambient, 0..2) is made out; an alerted guard adds 1.
float SightValue(float distancePixels, float cone, float brightness, bool alerted);
// The player lies in a dive and moves faster than sqrt(0.1) m/s.
bool IsDivingFast(const Character& player);
