/*
 * Draws a toggle from three shared textures and flips it on mouse release. HandleInput keeps
 * `hovered` from mouse moves, and the button branches rely on it, so a move must arrive before a
 * press or release can count. Render then picks the image from `checked`.
 */
#include "gui/gui_check_box.h"

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"

GuiCheckBox::GuiCheckBox(Renderer* renderer, InputSystem* input, GuiManager* gui) : Widget(renderer, input, gui) {
    imageUnchecked = Canvas().LoadTexture("gui/checkbox/1.png");
    imageHover = Canvas().LoadTexture("gui/checkbox/2.png");
    imageChecked = Canvas().LoadTexture("gui/checkbox/3.png");
}

GuiCheckBox::~GuiCheckBox() {
    Canvas().ReleaseResource(imageUnchecked);
    Canvas().ReleaseResource(imageHover);
    Canvas().ReleaseResource(imageChecked);
}

void GuiCheckBox::HandleInput(int kind, int code) {
    if (!visible) return;
    if (kind == GUI_INPUT_MOUSE_MOVE) {
        hovered = MouseInside() && TopmostAtMouse();
    } else if (kind == GUI_INPUT_BUTTON_DOWN && code == GUI_LEFT_BUTTON) {
        if (hovered && TopmostAtMouse()) {
            TakePress();
        }
    } else if (kind == GUI_INPUT_BUTTON_UP && code == GUI_LEFT_BUTTON) {
        // `hovered` dates from the last mouse move, so the topmost test is made again at the
        // moment of release.
        if (hovered && TopmostAtMouse()) {
            RaiseEvent(GUI_EVENT_CLICKED);
            // Screens find the event in the manager's list after input dispatch, when `checked`
            // already has its new value.
            checked = !checked;
        }
        pressed = false;
    }
}

void GuiCheckBox::Render() {
    if (!visible) return;
    GuiCanvas& canvas = Canvas();
    const FloatRect box = Box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                              static_cast<float>(y + h));
    canvas.DrawTexturedRect(checked ? imageChecked : imageUnchecked, box);
    // The hover image is laid over the state image, not drawn in its place.
    if (hovered) canvas.DrawTexturedRect(imageHover, box);
    RenderChildren();
}
