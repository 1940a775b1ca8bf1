// Process entry: the options dialog when it is wanted, then the application with its main loop.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/process_entry.h"
#include "game/state_factory.h"
#include "menus/main_menu_state.h"
#include "platform/display_modes.h"
#include "platform/gtk_options_dialog_view.h"
#include "platform/main_window.h"
#include "platform/settings_tester.h"

namespace {

// GAME_AUTOQUIT_FRAMES=N posts a quit after N drawn frames and reports the window title then:
// lets the whole-program tests run the real game without a person at the keyboard.
void InstallAutoQuit(Application& app) {
    const char* text = std::getenv("GAME_AUTOQUIT_FRAMES");
    if (!text || !*text) return;
    const long limit = std::strtol(text, nullptr, 10);
    app.loopObserver = [&app, limit, frames = 0L](LoopStep step) mutable {
        if (step != LOOP_END_FRAME || ++frames != limit) return;
        std::printf("window title: %s\n", app.window->GetTitle().c_str());
        std::fflush(stdout);
        app.window->PostQuit();
    };
}

void RunGame() {
    ApplicationOptions options;
    options.stateFactory = CreateGameState;
    options.firstScreenImages = {MENU_LOGO_IMAGE};
    auto app = std::make_unique<Application>(std::move(options));
    InstallAutoQuit(*app);
    app->Run();
    app.reset();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ProcessEntryParts parts;
    parts.createView = CreateOptionsDialogView;
    parts.createDisplayModes = [] { return std::make_unique<SdlDisplayModeSource>(); };
    parts.createTester = [] { return std::make_unique<DeviceSettingsTester>(); };
    parts.runGame = RunGame;
    return RunProcessEntry(arguments, parts);
}
