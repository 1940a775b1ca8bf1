#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "render/float_rect.h"

class GuiCanvas;
class GuiManager;
class InputSystem;
class Renderer;

// The kinds GuiManager::CreateWidget makes; every other value makes no widget.
enum WidgetType {
    WIDGET_WINDOW = 250,
    WIDGET_BUTTON = 256,
    WIDGET_CHECKBOX = 257,
    WIDGET_PANEL = 258,
    WIDGET_EDITBOX = 259,
    WIDGET_SLIDER = 260,
};

// The one property id: the image of a window's skin or of a panel.
enum WidgetProperty {
    WIDGET_PROP_IMAGE = 81,
};

// What a widget raises into its event queue.
enum GuiEvent {
    GUI_EVENT_PRESSED = 6,         // the left button went down on it (it takes the focus)
    GUI_EVENT_CLICKED = 41,        // the left button was released over it
    GUI_EVENT_TEXT_CHANGED = 45,   // an edit box's text changed
    GUI_EVENT_VALUE_CHANGED = 50,  // a slider's value was set while dragging
};

// The input a widget is given; the mouse position is read from the input system's cursor.
enum GuiInputKind {
    GUI_INPUT_MOUSE_MOVE = 1,
    GUI_INPUT_BUTTON_DOWN = 2,
    GUI_INPUT_BUTTON_UP = 3,
    GUI_INPUT_CHAR = 7,  // the code is the character
};

// The code that comes with the button inputs.
inline constexpr int GUI_LEFT_BUTTON = 31;

// Common base of the six widget kinds: a node of the GUI forest. Coordinates are absolute pixels
// of the 640 x 480 virtual screen; `rect` and `clientRect` are clipped to the parent's client
// rectangle at every layout.
class Widget {
public:
    Widget(Renderer* renderer, InputSystem* input, GuiManager* gui) : renderer(renderer), input(input), gui(gui) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Sets clientRect from rect (the default copies it).
    virtual void Layout() { clientRect = rect; }
    // Draws the widget and then its children; an invisible widget draws nothing.
    virtual void Render();
    // Reacts to one input; an invisible widget ignores it and passes nothing on.
    virtual void HandleInput(int kind, int code);
    virtual void SetProperty(int /*id*/, const std::string& /*text*/) {}

    // Follows the parent's movement since the last layout, rebuilds rect and clientRect and clips
    // both to the parent's client rectangle.
    void UpdateLayout();
    void ClipToParent(IntRect& r) const;
    // Lays out and draws each child, scissored to this widget's client rectangle.
    void RenderChildren();
    void ForwardInput(int kind, int code);
    // Clears the focus of this widget and of all its descendants.
    void ClearFocus();
    // Frees the children of `owner` (with their own children), depth first.
    void DeleteChildrenOwnedBy(const void* owner);

    void RaiseEvent(int event) { eventQueue.push_back(event); }
    // A left-button press taken by the widget: it is pressed, takes the focus and says so.
    void TakePress() {
        pressed = true;
        focused = true;
        RaiseEvent(GUI_EVENT_PRESSED);
    }

    Renderer* renderer;
    InputSystem* input;
    GuiManager* gui;
    // Raised since the last collection, oldest first.
    std::vector<int> eventQueue;
    std::vector<std::unique_ptr<Widget>> children;
    bool focused = false;
    uint32_t colour = 0;
    std::string text;
    bool pressed = false;
    bool hovered = false;
    bool visible = true;
    int x = 0, y = 0, w = 0, h = 0;
    IntRect rect;
    IntRect clientRect;
    Widget* parent = nullptr;
    int lastParentX = 0, lastParentY = 0;
    // Whose widget this is (a screen, the pause menu, the application); only used to delete them.
    const void* owner = nullptr;

protected:
    GuiCanvas& Canvas() const;
    int MouseX() const;
    int MouseY() const;
    // The mouse within x..x+w, y..y+h, edges included.
    bool MouseInside() const;
    bool TopmostAtMouse() const;
    static FloatRect Box(float left, float top, float right, float bottom) { return FloatRect{left, right, top, bottom}; }
    static FloatRect Box(const IntRect& r) {
        return FloatRect{static_cast<float>(r.left), static_cast<float>(r.right), static_cast<float>(r.top),
                         static_cast<float>(r.bottom)};
    }
};
