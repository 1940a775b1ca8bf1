#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rect.h"

class GuiManager;
class InputSystem;
class Renderer;

enum WidgetType {
    WIDGET_WINDOW = 250,
    WIDGET_BUTTON = 256,
    WIDGET_CHECKBOX = 257,
    WIDGET_PANEL = 258,
    WIDGET_EDITBOX = 259,
    WIDGET_SLIDER = 260,
};

enum WidgetProperty {
    WIDGET_PROP_IMAGE = 81,
};

// Common base of the widget kinds: a node of the GUI forest with its rectangle, text and flags.
class Widget {
public:
    Widget(Renderer* renderer, InputSystem* input, GuiManager* gui) : renderer(renderer), input(input), gui(gui) {}
    virtual ~Widget() = default;

    virtual void Layout() { clientRect = rect; }
    virtual void Render() {}
    virtual void HandleInput(int /*kind*/, int /*code*/) {}
    virtual void SetProperty(int /*id*/, const std::string& /*text*/) {}

    void UpdateLayout();

    Renderer* renderer;
    InputSystem* input;
    GuiManager* gui;
    std::vector<std::unique_ptr<Widget>> children;
    std::string text;
    bool visible = true;
    int x = 0, y = 0, w = 0, h = 0;
    IntRect rect;
    IntRect clientRect;
    Widget* parent = nullptr;
    const void* owner = nullptr;
    uint32_t textFlags = 0;
};

// A plain rectangle with an optional image and centred text.
class GuiPanel : public Widget {
public:
    using Widget::Widget;
    void SetProperty(int id, const std::string& value) override {
        if (id == WIDGET_PROP_IMAGE) image = value;
    }
    std::string image;
};
