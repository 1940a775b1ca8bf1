#pragma once

// A rectangle of floats in the order left, right, top, bottom (not left, top, right, bottom).
// Used for the rectangle drawn and for a texture rectangle.
struct FloatRect {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};
