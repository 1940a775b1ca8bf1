#pragma once

#include "gui/widget.h"

struct RenderResource;

// A toggle without caption: a release over it toggles `checked`, wherever the press began.
class GuiCheckBox : public Widget {
public:
    GuiCheckBox(Renderer* renderer, InputSystem* input, GuiManager* gui);
    ~GuiCheckBox() override;

    void Render() override;
    void HandleInput(int kind, int code) override;

    RenderResource* imageUnchecked = nullptr;
    RenderResource* imageHover = nullptr;
    RenderResource* imageChecked = nullptr;
    bool checked = false;
};
