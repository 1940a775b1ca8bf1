#pragma once

#include "gui/widget.h"

struct RenderResource;

// A movable frame with a 32-pixel title bar; dragged by the title bar and kept on the 640 x 480
// screen. All windows share one skin record.
class GuiWindow : public Widget {
public:
    GuiWindow(Renderer* renderer, InputSystem* input, GuiManager* gui);
    ~GuiWindow() override;

    void Layout() override;
    void Render() override;
    void HandleInput(int kind, int code) override;
    // WIDGET_PROP_IMAGE renames the shared skin record, so every window shows the new image.
    void SetProperty(int id, const std::string& value) override;

    bool dragging = false;
    int dragOffsetX = 0, dragOffsetY = 0;
    RenderResource* skin = nullptr;
};
