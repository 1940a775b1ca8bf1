#pragma once

// A keyboard and mouse whose every read the test decides.

#include <functional>
#include <map>
#include <string>

#include "platform/input_device.h"

class ScriptedInputDevice : public InputDevice {
public:
    bool IsForeground() const override { return foreground; }
    void GetCursorPosition(int& x, int& y) const override {
        x = cursorX;
        y = cursorY;
    }
    void GetClientSize(int& width, int& height) const override {
        width = clientWidth;
        height = clientHeight;
    }
    // Each read starts from nothing down and no motion; the script fills it in.
    void ReadKeyboard(KeyboardArray& out) override {
        out = keys;
        if (script) script(out);
    }
    void ReadMouse(MouseState& out) override {
        out = mouse;
        mouse.lX = mouse.lY = mouse.lZ = 0;
    }
    void Resync() override { ++resyncs; }
    std::string GetKeyName(int code) const override {
        auto it = names.find(code);
        return it == names.end() ? "" : it->second;
    }

    bool foreground = true;
    int cursorX = 0, cursorY = 0;
    int clientWidth = 641, clientHeight = 481;
    KeyboardArray keys{};
    MouseState mouse;
    std::function<void(KeyboardArray&)> script;
    std::map<int, std::string> names;
    int resyncs = 0;
};
