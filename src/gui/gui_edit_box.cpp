/*
 * Edits one line of text from character messages while the box has the focus, which a press on it
 * requests through TakePress. HandleInput changes `text` and raises an event for each real change,
 * and Render draws the result inside the client rectangle that Layout derives.
 */
#include "gui/gui_edit_box.h"

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"

namespace {

constexpr int BACKSPACE = 8;

// Letters, digits, punctuation (printable 33..126) and the space.
bool IsTypable(int c) { return c >= 32 && c <= 126; }

}  // namespace

GuiEditBox::GuiEditBox(Renderer* renderer, InputSystem* input, GuiManager* gui) : Widget(renderer, input, gui) {
    skinNormal = Canvas().LoadTexture("gui/editbox/1.png");
    skinFocused = Canvas().LoadTexture("gui/editbox/2.png");
}

GuiEditBox::~GuiEditBox() {
    Canvas().ReleaseResource(skinNormal);
    Canvas().ReleaseResource(skinFocused);
}

void GuiEditBox::Layout() {
    // A rect of {10, 10, 110, 30} gives a client rectangle of {12, 12, 108, 28}.
    clientRect = IntRect{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
}

void GuiEditBox::HandleInput(int kind, int code) {
    if (!visible) return;
    if (kind == GUI_INPUT_MOUSE_MOVE) {
        hovered = MouseInside() && TopmostAtMouse();
    } else if (kind == GUI_INPUT_BUTTON_DOWN && code == GUI_LEFT_BUTTON) {
        // `pressed` stays set: nothing clears it on release.
        if (hovered && TopmostAtMouse()) {
            TakePress();
        }
    } else if (kind == GUI_INPUT_CHAR && focused) {
        // Backspace arrives as a character too, and is tested first because 8 lies outside the
        // typable range. On an empty text it does nothing and raises no event.
        if (code == BACKSPACE) {
            if (!text.empty()) {
                text.pop_back();
                RaiseEvent(GUI_EVENT_TEXT_CHANGED);
            }
        } else if (IsTypable(code) && static_cast<int>(text.size()) < maxLength) {
            text.push_back(static_cast<char>(code));
            RaiseEvent(GUI_EVENT_TEXT_CHANGED);
        }
    }
}

void GuiEditBox::Render() {
    if (!visible) return;
    GuiCanvas& canvas = Canvas();
    canvas.DrawNineSlice(focused ? skinFocused : skinNormal,
                         Box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                             static_cast<float>(y + h)),
                         2, 0.25f);
    if (!text.empty()) canvas.DrawTextInRect(text, gui->textColour, 0, Box(clientRect));
    RenderChildren();
}
