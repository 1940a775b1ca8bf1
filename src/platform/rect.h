#pragma once

// A rectangle of whole pixels or virtual-screen units: left, top, right, bottom. Used for window
// client areas, widget rectangles and the scissor rectangle.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const IntRect&) const = default;
};
