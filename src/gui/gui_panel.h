#pragma once

#include "gui/widget.h"
#include "render/font.h"

struct RenderResource;

// A label, a page, a backdrop or a picture: its image stretched over it, or else its colour over
// the client rectangle, then its text laid out with `textFlags`.
class GuiPanel : public Widget {
public:
    GuiPanel(Renderer* renderer, InputSystem* input, GuiManager* gui);
    ~GuiPanel() override;

    void Render() override;
    void HandleInput(int kind, int code) override;
    // WIDGET_PROP_IMAGE: gives the old image back and takes (and creates) the named one.
    void SetProperty(int id, const std::string& value) override;

    int textFlags = TEXT_CENTER_X | TEXT_CENTER_Y;
    RenderResource* image = nullptr;
};
