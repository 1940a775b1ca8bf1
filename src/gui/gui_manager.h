#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_canvas.h"
#include "gui/gui_panel.h"  // the hint window is one
#include "gui/widget.h"

class InputSystem;
class MainWindow;
class Renderer;

struct GuiEventEntry {
    int event = 0;
    Widget* widget = nullptr;
};

// Holds every on-screen widget as a forest of trees (roots in creation order, which is also the
// drawing order), turns the frame's recorded window messages into widget input, collects the
// events widgets raise into one list the screens query, keeps the focus and draws the forest over
// everything else.
class GuiManager {
public:
    // Draws through the renderer.
    GuiManager(Renderer* renderer, InputSystem* input, MainWindow* window);
    // Draws through the given canvas (tests record the drawing this way).
    GuiManager(std::unique_ptr<GuiCanvas> canvas, Renderer* renderer, InputSystem* input, MainWindow* window);
    ~GuiManager();
    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;

    // Makes a widget of the kind, links it under `parent` (x, y relative to the parent's client
    // rectangle) or as a new root, and lays it out. Null for a type that makes no widget.
    Widget* CreateWidget(int type, int x, int y, int w, int h, const std::string& text, Widget* parent,
                         const void* owner);
    // The same steps for a widget a screen constructed itself.
    Widget* AddWidget(std::unique_ptr<Widget> widget, int x, int y, int w, int h, const std::string& text,
                      Widget* parent, const void* owner);
    template <class Kind>
    Kind* Add(int x, int y, int w, int h, const std::string& text, Widget* parent, const void* owner) {
        return static_cast<Kind*>(AddWidget(std::make_unique<Kind>(renderer_, input_, this), x, y, w, h, text,
                                            parent, owner));
    }

    // Frees every root of `owner` with the children of `owner` below it.
    void DeleteWidgetsOwnedBy(const void* owner);
    bool HasEvent(int event, const Widget* widget) const;

    // Once per frame before the ticks: input dispatch, event collection, focus.
    void Update();
    // Once per frame under the screen camera.
    void Render();
    // Empties the event list; the main loop calls it after every tick's update.
    void ClearEvents() { events.clear(); }

    // True when `widget` is the one on top at the point within its own root tree.
    bool IsTopmostAt(const Widget* widget, int x, int y) const;

    GuiCanvas& Canvas() const { return *canvas_; }
    // Drops the event entries of a widget about to be freed, and of its subtree.
    void ForgetWidget(const Widget* widget);

    std::vector<std::unique_ptr<Widget>> roots;
    std::vector<GuiEventEntry> events;
    // The text colour of panels, edit boxes and window titles.
    const uint32_t textColour = 0xFF000000;

private:
    void CollectEvents(Widget& widget);

    std::unique_ptr<GuiCanvas> canvas_;
    Renderer* renderer_;
    InputSystem* input_;
    MainWindow* window_;
};
