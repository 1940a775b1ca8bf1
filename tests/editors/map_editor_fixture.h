/*
 * Drives a complete application with the map editor as its live state, so a test can act as a user
 * would and then read the editor's fields directly. The constructor installs scripted input,
 * dialogs and message boxes before it switches to the editor, and the destructor undoes this in
 * turn. Input set on the scripted device takes effect only when a tick updates the input system
 * and then the editor. Clicks and typing meant for widgets also have to pass through the window's
 * message list and the GUI before that tick.
 */
#pragma once

// The real application (offscreen renderer, real physics world) with the map editor as its
// current state, in a temporary data folder, scripted keys and mouse, scripted dialogs and
// captured message boxes. Ticks run the editor's update the way the main loop does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/application.h"
#include "editors/editor_keys.h"
#include "editors/map_editor_state.h"
#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_manager.h"
#include "gui/gui_panel.h"
#include "gui/gui_window.h"
#include "render/render_resource.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "platform/main_window.h"
#include "platform/message_box.h"
#include "scripted_dialog_service.h"
#include "temp_data_dir.h"
#include "test_images.h"
#include "world/block.h"
#include "world/level_geometry.h"

// Stands in for every state other than the editor, so the application can be given any state id
// without building the real screen.
class NoState : public GameState {
public:
    using GameState::GameState;
    void Update() override {}
    void Draw() override {}
    void DrawOverlay() override {}
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file.
inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bare file name has an empty parent path, so "." takes its place and create_directories gets a
// usable path.
inline void WriteWhole(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class MapEditorFixture {
public:
    MapEditorFixture() {
        WriteTestFile("block.png", EncodeTestImage(TestImageFormat::Png, 64, 64, std::vector<uint32_t>(64 * 64, ~0u)));
        ApplicationOptions options;
        // The application keeps a pointer to the fixture's clock, so the clock has to outlive it.
        options.clock = &clock;
        options.stateFactory = [](Application& a, int id) -> std::unique_ptr<GameState> {
            if (id == STATE_MAP_EDITOR) return std::make_unique<MapEditorState>(a);
            return std::make_unique<NoState>(a);
        };
        app = std::make_unique<Application>(std::move(options));
        auto scripted = std::make_unique<ScriptedInputDevice>();
        scripted->clientWidth = 640;
        scripted->clientHeight = 480;
        // The raw pointer is taken before the move, because the input system owns the device from
        // then on.
        device = scripted.get();
        app->input->SetDevice(std::move(scripted));
        // At this step 120 ticks make one second, which the timer checks rely on.
        app->tickDt = 1.0 / 120;
        auto service = std::make_unique<ScriptedDialogService>();
        dialogs = service.get();
        SetDialogService(std::move(service));
        SetMessageBoxHandler([this](const std::string& text, const std::string&, MessageBoxIcon) {
            messages.push_back(text);
        });
        app->ChangeState(STATE_MAP_EDITOR);
    }
    ~MapEditorFixture() {
        // The editor goes first, while the application and both handlers it may use still exist.
        // The message handler captures this fixture, so it must not stay installed afterwards.
        app->currentState.reset();
        SetMessageBoxHandler({});
        SetDialogService(nullptr);
    }

    // The cast is unchecked: it holds only while the current state is the map editor and not a
    // NoState.
    MapEditorState& editor() const { return static_cast<MapEditorState&>(*app->currentState); }

    // One tick with the keys and buttons as they are now.
    void Tick() {
        app->input->Update();
        editor().Update();
        // Cleared after the editor's update, so GUI events raised before the tick still reach it
        // once.
        app->gui->ClearEvents();
    }
    void Key(int code, bool down) { device->keys[code] = down ? 0x80 : 0; }
    void Button(int index, bool down) { device->mouse.buttons[index] = down ? 0x80 : 0; }
    void Cursor(int x, int y) {
        device->cursorX = x;
        device->cursorY = y;
    }
    // A press and a release of a key over two ticks (then one idle tick).
    void Tap(int code) {
        Key(code, true);
        Tick();
        Key(code, false);
        // The editor has to see the key up, or a second Tap of the same key would look like one
        // long press.
        Tick();
    }
    // Left button down and up at the screen point.
    void Click(int x, int y, int button = 0) {
        Cursor(x, y);
        Tick();
        Button(button, true);
        Tick();
        Button(button, false);
        Tick();
    }
    // Sets the field directly, without going through the mode buttons.
    void Mode(int mode) { editor().mode = mode; }
    // A GUI click on a widget: the frame's messages go to the GUI, then a tick.
    void GuiClick(const Widget* w) {
        Cursor(w->rect.left + (w->rect.right - w->rect.left) / 2, w->rect.top + (w->rect.bottom - w->rect.top) / 2);
        app->input->Update();
        // Each message gets its own GUI update, and the list is emptied so none is handled twice.
        // The editor ticks only after the button is up, when the click is complete.
        for (uint32_t m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            WindowMessage record;
            record.message = m;
            app->window->messages.push_back(record);
            app->gui->Update();
            app->window->messages.clear();
            if (m == WM_LBUTTONUP) Tick();
        }
    }
    // One typed character for the focused widget, then a tick.
    void Type(char c) {
        WindowMessage record;
        record.message = WM_CHAR;
        // Without the cast, a char above 127 could be negative and turn into a huge wParam.
        record.wParam = static_cast<unsigned char>(c);
        app->window->messages.push_back(record);
        app->gui->Update();
        app->window->messages.clear();
        Tick();
    }
    void Hover(const Widget* w) {
        Cursor(w->rect.left + 2, w->rect.top + 2);
        app->input->Update();
        WindowMessage record;
        record.message = WM_MOUSEMOVE;
        app->window->messages.push_back(record);
        app->gui->Update();
        app->window->messages.clear();
        Tick();
    }

    // The level owns the block; the returned pointer is valid until the block is deleted or the
    // level cleared. The corners are copied without a bound check, so pass no more than the
    // record's array holds.
    Block* AddBlock(std::initializer_list<Vector2> corners, int flags = 1, const std::string& properties = "#") {
        BlockRecord record;
        record.texture = "block.png";
        record.vertexCount = static_cast<int>(corners.size());
        int i = 0;
        for (Vector2 v : corners) record.vertices[i++] = {v.x, v.y};
        record.flags = flags;
        record.properties = properties;
        return editor().level->AddBlock(record);
    }

    // Members are destroyed in reverse order, so the folder and the clock outlive the application.
    TempDataDir dir;
    ScriptedClock clock;
    std::unique_ptr<Application> app;
    // Not owned: the device belongs to the input system, and the dialogs to the installed dialog
    // service.
    ScriptedInputDevice* device = nullptr;
    ScriptedDialogService* dialogs = nullptr;
    std::vector<std::string> messages;
};

class MapEditorTest : public MapEditorFixture, public testing::Test {};
