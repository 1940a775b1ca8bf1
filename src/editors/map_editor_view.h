#pragma once

#include <string>

#include "platform/matrix.h"

class Application;
class Renderer;

// View units per virtual-screen pixel of the renderer's current camera: the larger of the view's
// width / 640 and height / 480 (1 under the screen camera). Pick radii and marker squares are
// scaled by it so they keep their size on the screen at any zoom.
float GetViewScale(const Renderer& renderer);

// The cursor's point in the level under the renderer's world camera.
Vector2 CursorWorldPosition(const Application& app);

// The grid step a text gives: its leading number when that is positive and finite; false (no
// snapping) for anything else ("0", "-5", "abc", "nan", "1e99").
bool ReadGridStep(const std::string& text, float& step);
// round(v / step) x step, halves away from zero.
float SnapToGrid(float value, float step);
