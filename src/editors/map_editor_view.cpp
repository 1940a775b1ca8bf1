/*
 * Converts between the 640 by 480 virtual screen and world units, and snaps coordinates to a grid
 * step read from text. SnapToGrid divides by its step unchecked, so that step should be one
 * ReadGridStep accepted; on failure ReadGridStep leaves the caller's step untouched.
 */
#include "editors/map_editor_view.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "core/number_text.h"
#include "input/input_system.h"
#include "render/renderer.h"

float GetViewScale(const Renderer& renderer) {
    if (renderer.GetCameraMode() != CAMERA_WORLD) return 1.0f;
    float w = 0, h = 0;
    renderer.GetWorldViewSize(w, h);
    return static_cast<float>(std::max(double(w) / 640.0, double(h) / 480.0));
}

Vector2 CursorWorldPosition(const Application& app) {
    float cx = 0, cy = 0, w = 0, h = 0;
    app.renderer->GetWorldCameraCenter(cx, cy);
    app.renderer->GetWorldViewSize(w, h);
    const float sx = static_cast<float>(app.input->cursorX) * w / 640.0f;
    const float sy = static_cast<float>(app.input->cursorY) * h / 480.0f;
    return {sx + cx - w / 2, sy + cy - h / 2};
}

bool ReadGridStep(const std::string& text, float& step) {
    const float value = ParseLeadingFloat(text);
    if (!std::isfinite(value) || !(value > 0)) return false;
    step = value;
    return true;
}

float SnapToGrid(float value, float step) {
    const float q = value / step;
    // With step 16, 24 gives q 1.5 and snaps to 32; -24 gives -1.5 and snaps to -32, where floor
    // alone would give -16.
    const float rounded = q >= 0 ? std::floor(q + 0.5f) : std::ceil(q - 0.5f);
    return rounded * step;
}
