/*
 * A clickable widget drawn with one of three skins. HandleInput keeps the hovered and pressed
 * flags up to date from mouse input and raises the click event, and Render picks the skin from
 * those flags. The skins are loaded in the constructor and released in the destructor through the
 * same canvas.
 */
#include "gui/gui_button.h"

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"
#include "render/font.h"

GuiButton::GuiButton(Renderer* renderer, InputSystem* input, GuiManager* gui) : Widget(renderer, input, gui) {
    skinNormal = Canvas().LoadTexture("gui/button/1.png");
    skinHover = Canvas().LoadTexture("gui/button/2.png");
    skinPressed = Canvas().LoadTexture("gui/button/3.png");
}

GuiButton::~GuiButton() {
    Canvas().ReleaseResource(skinNormal);
    Canvas().ReleaseResource(skinHover);
    Canvas().ReleaseResource(skinPressed);
}

void GuiButton::Layout() {
    // Children get the area 8 pixels inside each edge: a 100 by 30 button leaves 84 by 14.
    clientRect = IntRect{rect.left + 8, rect.top + 8, rect.right - 8, rect.bottom - 8};
}

void GuiButton::HandleInput(int kind, int code) {
    if (!visible) return;
    if (parent && parent->focused) {
        focused = true;
        RaiseEvent(GUI_EVENT_PRESSED);
    }
    if (kind == GUI_INPUT_MOUSE_MOVE) {
        // The right and bottom edges are outside a button.
        const int mx = MouseX(), my = MouseY();
        // With x 10 and w 20 the button covers 10 to 29. Being topmost is part of hovering, so a
        // widget lying over the button keeps it from lighting up.
        hovered = x <= mx && mx <= x + w - 1 && y <= my && my <= y + h - 1 && TopmostAtMouse();
    } else if (kind == GUI_INPUT_BUTTON_DOWN && code == GUI_LEFT_BUTTON) {
        // Asked again because hovered dates from the last mouse move, and another widget may have
        // come on top since.
        if (hovered && TopmostAtMouse()) {
            TakePress();
        }
    } else if (kind == GUI_INPUT_BUTTON_UP && code == GUI_LEFT_BUTTON) {
        // A release counts only after a press on this button.
        if (pressed) {
            // Releasing elsewhere raises no click but still ends the press, so dragging off the
            // button cancels it.
            if (hovered && TopmostAtMouse()) RaiseEvent(GUI_EVENT_CLICKED);
            pressed = false;
        }
    }
}

void GuiButton::Render() {
    if (!visible) return;
    GuiCanvas& canvas = Canvas();
    const FloatRect box = Box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                              static_cast<float>(y + h));
    // A held button shows the pressed skin only while the cursor is over it; dragged off, it falls
    // back to the normal one.
    if (pressed && hovered) {
        canvas.DrawNineSlice(skinPressed, box, 4, 0.25f);
    } else if (hovered) {
        canvas.DrawNineSlice(skinNormal, box, 4, 0.25f);
        // The hover skin is laid over the normal one, so the order of these two draws matters.
        canvas.DrawNineSlice(skinHover, box, 4, 0.25f);
    } else {
        canvas.DrawNineSlice(skinNormal, box, 4, 0.25f);
    }
    if (!text.empty()) {
        canvas.DrawTextInRect(text, 0xFF000000, TEXT_CENTER_X | TEXT_CENTER_Y,
                              Box(static_cast<float>(x + 4), static_cast<float>(y + 4), static_cast<float>(x + w - 4),
                                  static_cast<float>(y + h - 4)));
    }
    // Children come last, on top of skin and text; a hidden button returned earlier and so hides
    // them too.
    RenderChildren();
}
