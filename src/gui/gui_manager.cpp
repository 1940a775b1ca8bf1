#include "gui/gui_manager.h"

#include <algorithm>

GuiManager::GuiManager(Renderer* renderer, InputSystem* input, MainWindow* window)
    : renderer_(renderer), input_(input), window_(window) {}

Widget* GuiManager::CreateWidget(int type, int x, int y, int w, int h, const std::string& text, Widget* parent,
                                 const void* owner) {
    if (type != WIDGET_PANEL) return nullptr;
    auto widget = std::make_unique<GuiPanel>(renderer_, input_, this);
    widget->x = x;
    widget->y = y;
    widget->w = w;
    widget->h = h;
    widget->text = text;
    widget->owner = owner;
    return AddWidget(std::move(widget), parent);
}

Widget* GuiManager::AddWidget(std::unique_ptr<Widget> widget, Widget* parent) {
    Widget* raw = widget.get();
    raw->parent = parent;
    if (parent) {
        raw->x += parent->clientRect.left;
        raw->y += parent->clientRect.top;
        parent->children.push_back(std::move(widget));
    } else {
        roots.push_back(std::move(widget));
    }
    raw->UpdateLayout();
    return raw;
}

void GuiManager::DeleteWidgetsOwnedBy(const void* owner) {
    std::erase_if(roots, [owner](const auto& w) { return w->owner == owner; });
}

bool GuiManager::HasEvent(int event, const Widget* widget) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const GuiEventEntry& e) { return e.event == event && e.widget == widget; });
}

void GuiManager::Update() {}

void GuiManager::Render() {}
