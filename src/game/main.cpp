// Process entry: builds the application, runs the main loop, tears it down.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "game/state_factory.h"
#include "platform/main_window.h"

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

}  // namespace

int main(int, char**) {
    ApplicationOptions options;
    options.stateFactory = CreateGameState;
    auto app = std::make_unique<Application>(std::move(options));
    InstallAutoQuit(*app);
    app->Run();
    app.reset();
    return 0;
}
