#pragma once

#include "gui/widget.h"

struct RenderResource;

// A push button with a centred caption. It raises GUI_EVENT_PRESSED on a press, and also on every
// input while its parent holds the focus (which hands the focus on to the parent's last button).
class GuiButton : public Widget {
public:
    GuiButton(Renderer* renderer, InputSystem* input, GuiManager* gui);
    ~GuiButton() override;

    void Layout() override;
    void Render() override;
    void HandleInput(int kind, int code) override;

    RenderResource* skinNormal = nullptr;
    RenderResource* skinHover = nullptr;
    RenderResource* skinPressed = nullptr;
};
