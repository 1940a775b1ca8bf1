#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/widget.h"

class MainWindow;

enum GuiEvent {
    GUI_EVENT_PRESSED = 6,
    GUI_EVENT_CLICKED = 41,
    GUI_EVENT_TEXT_CHANGED = 45,
    GUI_EVENT_VALUE_CHANGED = 50,
};

struct GuiEventEntry {
    int event = 0;
    Widget* widget = nullptr;
};

// Holds every on-screen widget as a forest, turns the frame's window messages into widget input,
// collects widget events for the screens and draws the forest over everything else.
class GuiManager {
public:
    GuiManager(Renderer* renderer, InputSystem* input, MainWindow* window);

    Widget* CreateWidget(int type, int x, int y, int w, int h, const std::string& text, Widget* parent,
                         const void* owner);
    // Appends a widget built by a screen itself (a root when it has no parent) and lays it out.
    Widget* AddWidget(std::unique_ptr<Widget> widget, Widget* parent);
    void DeleteWidgetsOwnedBy(const void* owner);
    bool HasEvent(int event, const Widget* widget) const;

    void Update();
    void Render();
    // Empties the event list; the main loop calls it after every tick's update.
    void ClearEvents() { events.clear(); }

    std::vector<std::unique_ptr<Widget>> roots;
    std::vector<GuiEventEntry> events;
    uint32_t textColour = 0xFF000000;

private:
    Renderer* renderer_;
    InputSystem* input_;
    MainWindow* window_;
};
