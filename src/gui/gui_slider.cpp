/*
 * Turns dragging of a knob into a value from 0 to 1. GetKnob derives the knob's place from
 * position, size and `value`, and both HandleInput and Render use it, so the hit area and the
 * picture agree. A press on the knob starts the drag, moves update `value`, and a release ends it
 * wherever the mouse is.
 */
#include "gui/gui_slider.h"

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"

GuiSlider::GuiSlider(Renderer* renderer, InputSystem* input, GuiManager* gui) : Widget(renderer, input, gui) {
    skin = Canvas().LoadTexture("gui/slider/1.png");
}

GuiSlider::~GuiSlider() { Canvas().ReleaseResource(skin); }

// For x 100, w 200, h 20 and value 0.5: half is 10, the centre runs from 110 to 290, and centerX
// is 110 + 180 * 0.5 = 200.
GuiSlider::Knob GuiSlider::GetKnob() const {
    Knob k;
    k.half = h / 2;
    k.left = x + k.half;
    k.right = x + w - k.half;
    k.centerX = static_cast<int>(static_cast<float>(k.left) + static_cast<float>(k.right - k.left) * value);
    k.centerY = y + k.half;
    return k;
}

void GuiSlider::HandleInput(int kind, int code) {
    if (!visible) return;
    const int mx = MouseX(), my = MouseY();
    const Knob k = GetKnob();
    if (kind == GUI_INPUT_MOUSE_MOVE) {
        hovered = k.centerX - k.half <= mx && mx <= k.centerX + k.half && k.centerY - k.half <= my &&
                  my <= k.centerY + k.half;
        if (dragging) {
            // A slider without track length (width equal to height) keeps its value.
            if (k.right != k.left) {
                // The offset keeps the grabbed point under the mouse. With the centre at 200 and a
                // press at 205 the offset is 5; a move to 245 gives (240 - 110) / 180, about 0.72.
                // Without it the knob would jump on the first move.
                float t = static_cast<float>((mx - dragOffsetX) - k.left) / static_cast<float>(k.right - k.left);
                value = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            }
            RaiseEvent(GUI_EVENT_VALUE_CHANGED);
        }
    } else if (kind == GUI_INPUT_BUTTON_DOWN && code == GUI_LEFT_BUTTON) {
        if (hovered && TopmostAtMouse()) {
            dragOffsetX = mx - k.centerX;
            dragOffsetY = my - k.centerY;
            dragging = true;
            TakePress();
        }
    } else if (kind == GUI_INPUT_BUTTON_UP && code == GUI_LEFT_BUTTON) {
        // Off the knob (dragged past an end of the track) a release raises nothing.
        if (hovered && TopmostAtMouse()) RaiseEvent(GUI_EVENT_CLICKED);
        pressed = false;
        dragging = false;
    }
    ForwardInput(kind, code);
}

void GuiSlider::Render() {
    if (!visible) return;
    GuiCanvas& canvas = Canvas();
    const Knob k = GetKnob();
    const auto f = [](int v) { return static_cast<float>(v); };
    // The skin's top half is the track, its bottom half the knob (bottom-right while dragging).
    canvas.DrawSpriteFrame(Box(f(x), f(y), f(x + k.half), f(y + h)), FloatRect{0.0f, 0.25f, 0.0f, 0.5f}, skin, 0);
    // The ends keep a width of half the height and only this middle part stretches with the
    // slider.
    canvas.DrawSpriteFrame(Box(f(x + k.half), f(y), f(x + w - k.half), f(y + h)), FloatRect{0.25f, 0.75f, 0.0f, 0.5f},
                           skin, 0);
    canvas.DrawSpriteFrame(Box(f(x + w - k.half), f(y), f(x + w), f(y + h)), FloatRect{0.75f, 1.0f, 0.0f, 0.5f}, skin,
                           0);
    canvas.DrawSpriteFrame(Box(f(k.centerX - k.half), f(k.centerY - k.half), f(k.centerX + k.half),
                               f(k.centerY + k.half)),
                           FloatRect{0.0f, 0.5f, 0.5f, 1.0f}, skin, dragging ? 1 : 0);
    RenderChildren();
}
