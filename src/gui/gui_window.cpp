/*
 * Draws a framed window, lets the title bar drag it and passes input on to its children. A press
 * on the title stores the mouse's offset from the window's corner, later moves place the window by
 * that offset, and the release ends the drag. Layout leaves the title bar and borders out of the
 * client rectangle, where the children are placed.
 */
#include "gui/gui_window.h"

#include "gui/gui_canvas.h"
#include "gui/gui_manager.h"

namespace {

constexpr int TITLE_HEIGHT = 32;
constexpr int BORDER = 4;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

}  // namespace

GuiWindow::GuiWindow(Renderer* renderer, InputSystem* input, GuiManager* gui) : Widget(renderer, input, gui) {
    colour = 0xFF000000;
    skin = Canvas().LoadTexture("gui/window/window.png");
}

GuiWindow::~GuiWindow() { Canvas().ReleaseResource(skin); }

void GuiWindow::Layout() {
    // A rect of {100, 100, 300, 250} gives a client rectangle of {104, 132, 296, 246}.
    clientRect = IntRect{rect.left + BORDER, rect.top + TITLE_HEIGHT, rect.right - BORDER, rect.bottom - BORDER};
}

void GuiWindow::HandleInput(int kind, int code) {
    if (!visible) return;
    const int mx = MouseX(), my = MouseY();
    if (kind == GUI_INPUT_MOUSE_MOVE) {
        hovered = MouseInside();
        if (dragging) {
            x = mx - dragOffsetX;
            y = my - dragOffsetY;
            // The far edge is limited first and zero last, so a window too large for the screen
            // keeps its top-left corner visible: width 700 gives x = -60, then 0.
            if (x + w > SCREEN_WIDTH) x = SCREEN_WIDTH - w;
            if (x < 0) x = 0;
            if (y + h > SCREEN_HEIGHT) y = SCREEN_HEIGHT - h;
            if (y < 0) y = 0;
        }
    } else if (kind == GUI_INPUT_BUTTON_DOWN && code == GUI_LEFT_BUTTON) {
        const bool onTitle = x <= mx && mx <= x + w && y <= my && my <= y + TITLE_HEIGHT;
        // The topmost test keeps a press on a child that overlaps the title bar from starting a
        // drag.
        if (onTitle && TopmostAtMouse()) {
            pressed = true;
            dragOffsetX = mx - x;
            dragOffsetY = my - y;
            dragging = true;
        }
        // This covers the whole window, title bar included, so one press can both start a drag and
        // raise the event.
        if (hovered && TopmostAtMouse()) {
            focused = true;
            RaiseEvent(GUI_EVENT_PRESSED);
        }
    } else if (kind == GUI_INPUT_BUTTON_UP && code == GUI_LEFT_BUTTON) {
        if (hovered && TopmostAtMouse()) RaiseEvent(GUI_EVENT_CLICKED);
        pressed = false;
        dragging = false;
    }
    ForwardInput(kind, code);
}

void GuiWindow::Render() {
    if (!visible) return;
    GuiCanvas& canvas = Canvas();
    const float l = static_cast<float>(x), t = static_cast<float>(y);
    const float r = static_cast<float>(x + w), b = static_cast<float>(y + h);
    const float title = t + TITLE_HEIGHT;
    struct Piece {
        FloatRect screen;
        FloatRect uv;
    };
    // Corners and title ends keep their size while the other pieces stretch. At x 100 and width
    // 200 the title ends span 100 to 132 and 268 to 300, with the middle between them. The two
    // ends take 64 pixels, so a window must be wider than that.
    const Piece pieces[] = {
        {Box(l, t, l + 32, title), FloatRect{0.01f, 0.49f, 0.01f, 0.5f}},                // title bar, left end
        {Box(l + 32, t, r - 32, title), FloatRect{0.01f, 0.49f, 0.51f, 1.0f}},           // title bar, middle
        {Box(r - 32, t, r, title), FloatRect{0.51f, 1.0f, 0.01f, 0.5f}},                 // title bar, right end
        {Box(l, title, l + 4, b - 4), FloatRect{0.51f, 0.625f, 0.51f, 0.74f}},           // left border
        {Box(l, b - 4, l + 4, b), FloatRect{0.51f, 0.625f, 0.76f, 0.875f}},              // bottom-left corner
        {Box(l + 4, b - 4, r - 4, b), FloatRect{0.51f, 0.74f, 0.876f, 1.0f}},            // bottom border
        {Box(r - 4, b - 4, r, b), FloatRect{0.626f, 0.75f, 0.76f, 0.875f}},              // bottom-right corner
        {Box(r - 4, title, r, b - 4), FloatRect{0.626f, 0.75f, 0.51f, 0.74f}},           // right border
    };
    for (const Piece& p : pieces) canvas.DrawTexturedRectUV(p.screen, p.uv, skin);
    canvas.DrawColorQuad(l + 4, title, r - 4, title, r - 4, b - 4, l + 4, b - 4, colour);
    if (!text.empty()) canvas.DrawString(gui->textColour, text, l + 8, t + 16);
    RenderChildren();
}

void GuiWindow::SetProperty(int id, const std::string& value) {
    // Unlike a panel's image, the skin is changed within its record, so no reference is taken or
    // given back.
    if (id != WIDGET_PROP_IMAGE || !skin) return;
    // The cache keeps at most 255 characters of a file name.
    Canvas().ReplaceTextureFile(skin, value.substr(0, 255));
}
