/*
 * Runs the widget forest for a frame. Update turns window messages into widget input, sends each
 * translated one to every root, gathers the raised events and moves the focus; Render then lays
 * out and draws the roots. Widgets are owned through `roots` and their parents' `children`, while
 * `events` holds raw pointers, so a widget's entries must go before the widget is freed. Entries
 * stay until ClearEvents, and screens query them with HasEvent before that.
 */
#include "gui/gui_manager.h"

#include <algorithm>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_panel.h"
#include "gui/gui_slider.h"
#include "gui/gui_window.h"
#include "gui/renderer_canvas.h"
#include "platform/main_window.h"

namespace {

// The widget input a recorded message stands for; false for every other message.
bool TranslateMessage(const WindowMessage& m, int& kind, int& code) {
    switch (m.message) {
    case WM_MOUSEMOVE: kind = GUI_INPUT_MOUSE_MOVE; code = 0; return true;
    case WM_LBUTTONDOWN: kind = GUI_INPUT_BUTTON_DOWN; code = GUI_LEFT_BUTTON; return true;
    case WM_LBUTTONUP: kind = GUI_INPUT_BUTTON_UP; code = GUI_LEFT_BUTTON; return true;
    case WM_CHAR: kind = GUI_INPUT_CHAR; code = static_cast<int>(m.wParam); return true;
    default: return false;
    }
}

// Pre-order search for `target` below `node`; `after` collects whether a visible widget drawn
// after the target contains the point.
struct TopmostWalk {
    const Widget* target;
    int x, y;
    bool found = false;   // the target has been passed
    bool covered = false;

    // All four edges are inside: a widget at x 0 with width 10 contains 0 to 10, so two widgets
    // side by side share their common edge.
    static bool Contains(const Widget& w, int px, int py) {
        return w.x <= px && px <= w.x + w.w && w.y <= py && py <= w.y + w.h;
    }
    // The target's own children are visited after it and so can cover it. For siblings A and B in
    // that order, a point inside both leaves A covered by B, but B uncovered.
    void Visit(const Widget& node) {
        if (covered) return;
        if (&node == target) {
            found = true;
        } else {
            if (!node.visible) return;  // skipped with its whole subtree
            if (found && Contains(node, x, y)) {
                covered = true;
                return;
            }
        }
        for (const auto& child : node.children) Visit(*child);
    }
};

}  // namespace

GuiManager::GuiManager(Renderer* renderer, InputSystem* input, MainWindow* window)
    : GuiManager(std::make_unique<RendererCanvas>(renderer), renderer, input, window) {}

GuiManager::GuiManager(std::unique_ptr<GuiCanvas> canvas, Renderer* renderer, InputSystem* input,
                       MainWindow* window)
    : canvas_(std::move(canvas)), renderer_(renderer), input_(input), window_(window) {}

GuiManager::~GuiManager() {
    // The widgets give their skins back through the canvas, so they go first.
    events.clear();
    // Left to the implicit member destruction, `canvas_` would go before `roots`, because it is
    // declared later.
    roots.clear();
}

Widget* GuiManager::CreateWidget(int type, int x, int y, int w, int h, const std::string& text, Widget* parent,
                                 const void* owner) {
    std::unique_ptr<Widget> widget;
    switch (type) {
    case WIDGET_WINDOW: widget = std::make_unique<GuiWindow>(renderer_, input_, this); break;
    case WIDGET_BUTTON: widget = std::make_unique<GuiButton>(renderer_, input_, this); break;
    case WIDGET_CHECKBOX: widget = std::make_unique<GuiCheckBox>(renderer_, input_, this); break;
    case WIDGET_PANEL: widget = std::make_unique<GuiPanel>(renderer_, input_, this); break;
    case WIDGET_EDITBOX: widget = std::make_unique<GuiEditBox>(renderer_, input_, this); break;
    case WIDGET_SLIDER: widget = std::make_unique<GuiSlider>(renderer_, input_, this); break;
    default: return nullptr;
    }
    return AddWidget(std::move(widget), x, y, w, h, text, parent, owner);
}

Widget* GuiManager::AddWidget(std::unique_ptr<Widget> widget, int x, int y, int w, int h, const std::string& text,
                              Widget* parent, const void* owner) {
    Widget* raw = widget.get();
    if (parent) {
        x += parent->clientRect.left;
        y += parent->clientRect.top;
        raw->lastParentX = parent->x;
        raw->lastParentY = parent->y;
        parent->children.push_back(std::move(widget));
    } else {
        roots.push_back(std::move(widget));
    }
    raw->parent = parent;
    raw->gui = this;
    // Every new widget starts focused, until the next focus update moves it.
    raw->focused = true;
    raw->text = text;
    raw->visible = true;
    raw->pressed = false;
    raw->hovered = false;
    raw->x = x;
    raw->y = y;
    raw->w = w;
    raw->h = h;
    raw->owner = owner;
    // `rect` must be set before Layout, which derives the client rectangle from it. Under a window
    // at (100, 100), whose client rectangle starts at (104, 132), a child given (10, 10) ends up
    // at (114, 142).
    raw->rect = IntRect{x, y, x + w, y + h};
    raw->Layout();
    return raw;
}

void GuiManager::DeleteWidgetsOwnedBy(const void* owner) {
    // Erasing invalidates the iterator, so the search starts again after each root until none of
    // this owner is left.
    for (;;) {
        auto it = std::find_if(roots.begin(), roots.end(), [owner](const auto& r) { return r->owner == owner; });
        if (it == roots.end()) return;
        (*it)->DeleteChildrenOwnedBy(owner);
        // Erasing the root frees all that is left below it, whoever owns it, so the event entries
        // of the whole subtree go first.
        ForgetWidget(it->get());
        roots.erase(it);
    }
}

void GuiManager::ForgetWidget(const Widget* widget) {
    std::erase_if(events, [widget](const GuiEventEntry& e) { return e.widget == widget; });
    for (const auto& child : widget->children) ForgetWidget(child.get());
}

// A query does not consume the entry, so several callers can see the same event. A null widget has
// no events.
bool GuiManager::HasEvent(int event, const Widget* widget) const {
    if (!widget) return false;
    return std::any_of(events.begin(), events.end(),
                       [&](const GuiEventEntry& e) { return e.event == event && e.widget == widget; });
}

// Without a window only the input step is skipped; events already queued are still collected and
// the focus still updated.
void GuiManager::Update() {
    if (window_) {
        for (const WindowMessage& m : window_->messages) {
            int kind = 0, code = 0;
            if (!TranslateMessage(m, kind, code)) continue;
            // Handlers must not add or remove roots, since that would invalidate this loop.
            for (auto& root : roots) root->HandleInput(kind, code);
        }
    }
    for (auto& root : roots) CollectEvents(*root);

    // The last press in the list keeps the focus.
    auto last = std::find_if(events.rbegin(), events.rend(),
                             [](const GuiEventEntry& e) { return e.event == GUI_EVENT_PRESSED; });
    if (last != events.rend()) {
        // Focus is cleared in the whole forest first, so one widget at most holds it after a
        // press. With no press in the list the focus stays as it is.
        for (auto& root : roots) root->ClearFocus();
        last->widget->focused = true;
    }
}

// A widget's entries come before those of its children. If a window and an edit box in it both
// raise a press, the edit box's entry is the later one and Update gives it the focus.
void GuiManager::CollectEvents(Widget& widget) {
    // Newest first.
    while (!widget.eventQueue.empty()) {
        events.push_back(GuiEventEntry{widget.eventQueue.back(), &widget});
        widget.eventQueue.pop_back();
    }
    for (auto& child : widget.children) CollectEvents(*child);
}

void GuiManager::Render() {
    canvas_->BeginGui();
    for (auto& root : roots) {
        // Layout is brought up to date just before drawing, root by root, so input handlers can
        // simply change positions.
        root->UpdateLayout();
        root->Render();
    }
}

bool GuiManager::IsTopmostAt(const Widget* widget, int px, int py) const {
    if (!widget) return false;
    if (!(widget->x <= px && px <= widget->x + widget->w && widget->y <= py && py <= widget->y + widget->h))
        return false;
    // A point outside the direct parent's client rectangle does not count, even where the widget
    // sticks out over it.
    if (const Widget* p = widget->parent) {
        const IntRect& c = p->clientRect;
        if (!(c.left <= px && px <= c.right && c.top <= py && py <= c.bottom)) return false;
    }
    // Only the widget's own tree is searched, so a different root drawn over it does not cover it
    // here.
    const Widget* root = widget;
    while (root->parent) root = root->parent;
    TopmostWalk walk{widget, px, py};
    walk.Visit(*root);
    return !walk.covered;
}
