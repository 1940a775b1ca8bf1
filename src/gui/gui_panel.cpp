/*
 * Shows an image or a plain colour with optional text on top, and passes input on to its children.
 * The panel handles a message itself first and forwards it afterwards. It holds one counted
 * reference to its image, which SetProperty swaps and the destructor gives back.
 */
#include "gui/gui_panel.h"

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"

GuiPanel::GuiPanel(Renderer* renderer, InputSystem* input, GuiManager* gui) : Widget(renderer, input, gui) {
    colour = 0x7F7F7F7F;
}

GuiPanel::~GuiPanel() {
    if (image) Canvas().ReleaseResource(image);
}

void GuiPanel::HandleInput(int kind, int code) {
    if (!visible) return;
    if (kind == GUI_INPUT_MOUSE_MOVE) {
        // Hover ignores covering children; the press and release branches add the topmost test, so
        // a click on a child is not also a click on the panel.
        hovered = MouseInside();
    } else if (kind == GUI_INPUT_BUTTON_DOWN && code == GUI_LEFT_BUTTON) {
        if (hovered && TopmostAtMouse()) {
            TakePress();
        }
    } else if (kind == GUI_INPUT_BUTTON_UP && code == GUI_LEFT_BUTTON) {
        if (hovered && TopmostAtMouse()) RaiseEvent(GUI_EVENT_CLICKED);
        pressed = false;
    }
    ForwardInput(kind, code);
}

void GuiPanel::Render() {
    if (!visible) return;
    GuiCanvas& canvas = Canvas();
    if (image) {
        canvas.DrawTexturedRect(image, Box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                                           static_cast<float>(y + h)));
    } else {
        canvas.DrawColorRect(Box(clientRect), colour);
    }
    if (!text.empty()) canvas.DrawTextInRect(text, gui->textColour, textFlags, Box(clientRect));
    RenderChildren();
}

void GuiPanel::SetProperty(int id, const std::string& value) {
    if (id != WIDGET_PROP_IMAGE) return;
    GuiCanvas& canvas = Canvas();
    if (image) canvas.ReleaseResource(image);
    // The old reference has been given back by now, so the pointer is overwritten whatever the
    // release left in it.
    image = canvas.LoadTexture(value.substr(0, 255));
    if (image) canvas.CreateResource(image);
}
