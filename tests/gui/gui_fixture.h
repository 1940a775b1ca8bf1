#pragma once

// A GUI manager on a recording canvas, a scripted cursor and a window whose recorded messages the
// test writes: each Frame() is one GuiManager::Update over the messages queued since the last.

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_manager.h"
#include "input/input_system.h"
#include "platform/main_window.h"
#include "recording_canvas.h"

// One step of an input script: where the cursor is, then which message arrives there.
enum ScriptAction { MOVE, DOWN, UP, CHAR };
struct ScriptStep {
    ScriptAction action;
    int x = 0;  // cursor position (MOVE, DOWN, UP), or the character (CHAR)
    int y = 0;
};

class GuiFixture {
public:
    GuiFixture() {
        auto recording = std::make_unique<RecordingCanvas>();
        canvas = recording.get();
        gui = std::make_unique<GuiManager>(std::move(recording), nullptr, &input, &window);
    }

    void Queue(uint32_t message, uintptr_t wParam = 0) {
        WindowMessage m;
        m.message = message;
        m.wParam = wParam;
        window.messages.push_back(m);
    }
    void SetCursor(int x, int y) {
        input.cursorX = x;
        input.cursorY = y;
    }
    // One frame: the queued messages go to the widgets; the event list is left for the test.
    const std::vector<GuiEventEntry>& Frame() {
        gui->Update();
        window.messages.clear();
        return gui->events;
    }
    // One frame per step (the cursor is read when the frame's messages are handled), the event
    // lists cleared between frames as the main loop does; returns every event in order.
    std::vector<GuiEventEntry> Run(const std::vector<ScriptStep>& script) {
        std::vector<GuiEventEntry> all;
        for (const ScriptStep& s : script) {
            switch (s.action) {
            case MOVE: SetCursor(s.x, s.y); Queue(WM_MOUSEMOVE); break;
            case DOWN: SetCursor(s.x, s.y); Queue(WM_MOUSEMOVE); Queue(WM_LBUTTONDOWN); break;
            case UP: SetCursor(s.x, s.y); Queue(WM_MOUSEMOVE); Queue(WM_LBUTTONUP); break;
            case CHAR: Queue(WM_CHAR, static_cast<uintptr_t>(s.x)); break;
            }
            const auto& events = Frame();
            all.insert(all.end(), events.begin(), events.end());
            gui->ClearEvents();
        }
        return all;
    }
    // The codes `widget` raised in `events`, in list order.
    static std::vector<int> CodesOf(const std::vector<GuiEventEntry>& events, const Widget* widget) {
        std::vector<int> out;
        for (const auto& e : events)
            if (e.widget == widget) out.push_back(e.event);
        return out;
    }

    InputSystem input{nullptr};
    MainWindow window;
    RecordingCanvas* canvas = nullptr;
    std::unique_ptr<GuiManager> gui;
};
