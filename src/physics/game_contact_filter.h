#pragma once

// The game's contact filter: the physics library's group and mask rules plus one of its own, that
// two bodies of the same owner never touch (a character's parts and its main body, a bullet and
// whoever fired it).

#include "physics/box2d_callbacks.h"

class GameContactFilter : public phys::b2ContactFilter {
public:
    bool ShouldCollide(phys::b2Shape* shape1, phys::b2Shape* shape2) override;
};
