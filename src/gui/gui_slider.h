#pragma once

#include "gui/widget.h"

struct RenderResource;

// A horizontal slider whose square knob is as wide as the slider is high. The knob centre runs
// from x + h/2 to x + w - h/2; dragging it sets `value` in 0..1 and raises
// GUI_EVENT_VALUE_CHANGED on every move, and a release on the knob raises GUI_EVENT_CLICKED.
class GuiSlider : public Widget {
public:
    GuiSlider(Renderer* renderer, InputSystem* input, GuiManager* gui);
    ~GuiSlider() override;

    void Render() override;
    void HandleInput(int kind, int code) override;

    // The knob's geometry for the current position, size and value.
    struct Knob {
        int half;     // half the knob's side
        int left;     // the leftmost knob centre
        int right;    // the rightmost knob centre
        int centerX;
        int centerY;
    };
    Knob GetKnob() const;

    bool dragging = false;
    float value = 0.0f;
    int dragOffsetX = 0, dragOffsetY = 0;
    RenderResource* skin = nullptr;
};
