#pragma once

// Where the parts of a posed figure lie, in character pixels from the root point (y down), by the
// body's own hanging rule: what the generator's checks measure.

#include "characters/pose.h"

struct FigurePoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct FigurePoints {
    float backSole = 0.0f;   // the lowest point of each foot's sole
    float frontSole = 0.0f;
    FigurePoint backHand;    // the lower end of each forearm
    FigurePoint frontHand;
};

// The figure of a right-facing, upright body (base angle 0) at the standard scale.
FigurePoints MeasureFigure(const Pose& pose);

// The ground under a standing figure, and the corner a hanging player holds.
constexpr float GROUND_Y = 44.0f;
constexpr FigurePoint LEDGE_CORNER = {16.5f, -20.0f};
