#pragma once

// The real application with the real main menu as state 0 (the other states are empty), in a
// temporary data folder, driven frame by frame: the test places the cursor, the recorded messages
// go to the GUI, then one tick updates the state and empties the event list, as the main loop
// does.

#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "app/application.h"
#include "gui/gui_manager.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "menus/main_menu_state.h"
#include "platform/main_window.h"
#include "temp_data_dir.h"

class EmptyState : public GameState {
public:
    using GameState::GameState;
    void Update() override {}
    void Draw() override {}
    void DrawOverlay() override {}
};

class MenuFixture {
public:
    MenuFixture() {
        ApplicationOptions options;
        options.clock = &clock;
        options.stateFactory = [](Application& a, int id) -> std::unique_ptr<GameState> {
            if (id == STATE_MAIN_MENU) return std::make_unique<MainMenuState>(a);
            return std::make_unique<EmptyState>(a);
        };
        app = std::make_unique<Application>(std::move(options));
        auto scripted = std::make_unique<ScriptedInputDevice>();
        // The keyboard keeps its key names.
        for (int code = 0; code < KEY_CODE_COUNT; ++code) {
            const std::string name = app->input->GetKeyName(code);
            if (name != "<unassigned>") scripted->names[code] = name;
        }
        device = scripted.get();
        app->input->SetDevice(std::move(scripted));
        app->tickDt = 1.0 / 120;
    }
    MainMenuState& menu() const { return static_cast<MainMenuState&>(*app->currentState); }

    // One frame with the given messages at the cursor, then one tick.
    void Frame(std::initializer_list<uint32_t> messages) {
        for (uint32_t m : messages) {
            WindowMessage record;
            record.message = m;
            app->window->messages.push_back(record);
        }
        app->gui->Update();
        app->window->messages.clear();
        Tick();
        app->gui->Render();
    }
    void Tick() {
        app->currentState->Update();
        app->gui->ClearEvents();
    }
    void MoveTo(int x, int y) {
        app->input->cursorX = x;
        app->input->cursorY = y;
        Frame({WM_MOUSEMOVE});
    }
    // A click in three frames: arrive, press, release.
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Frame({WM_LBUTTONDOWN});
        Frame({WM_LBUTTONUP});
    }
    void Click(const Widget* w) { ClickAt(w->x + w->w / 2, w->y + w->h / 2); }
    // A key going down and staying down for one tick of the input system.
    void PressKey(int code) {
        device->keys[code] = 0x80;
        app->input->Update();
        Tick();
        device->keys[code] = 0;
        app->input->Update();
    }

    TempDataDir dir;
    ScriptedClock clock;
    std::unique_ptr<Application> app;
    ScriptedInputDevice* device = nullptr;
};
