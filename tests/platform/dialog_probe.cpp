// A small program over the GTK dialog service for the test under a private X server: opens a
// game window that confines the pointer, shows one dialog and prints what it gave, and whether
// the window held the pointer while the dialog was up and after it.
//   dialog_probe popup ITEM...        -> "chosen N"
//   dialog_probe file TITLE           -> "chosen PATH" or "cancelled"
//   dialog_probe text CAPTION INITIAL -> "ok TEXT" or "closed"
// then "grab during D after A": D is sampled when the process gets SIGUSR1 (the test sends it
// once the dialog shows), and "grab sampled" goes to stderr then.
#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog_service.h"
#include "platform/gtk_module_loader.h"
#include "platform/main_window.h"

namespace {

std::atomic<int> gGrabDuring{-1};
std::atomic<bool> gSampleAsked{false};
SDL_Window* gWindow = nullptr;

// The window asks to hold the pointer (SDL applies it whenever the window has the focus).
int Grabbed() { return (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_MOUSE_GRABBED) ? 1 : 0; }

void AskForSample(int) { gSampleAsked = true; }

// The dialog's loop holds the main thread; a timer thread takes the sample.
Uint32 SampleGrabWhenAsked(Uint32 interval, void*) {
    if (gSampleAsked.exchange(false)) {
        gGrabDuring = Grabbed();
        std::fprintf(stderr, "grab sampled\n");
    }
    return interval;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    SetGtkModulePath(GAME_GTK_MODULE);
    MainWindow window;
    if (!window.Create({0, 0, 320, 240}, false)) return 3;
    window.Show();
    window.ConfineCursor(window.GetClientRectOnScreen());
    gWindow = window.GetSdlWindow();
    SDL_Init(SDL_INIT_TIMER);
    std::unique_ptr<DialogService> service = MakeGtkDialogService();
    if (!service) return 4;
    std::signal(SIGUSR1, AskForSample);
    SDL_AddTimer(10, SampleGrabWhenAsked, nullptr);
    const std::string command = argv[1];
    if (command == "popup") {
        const std::vector<std::string> items(argv + 2, argv + argc);
        std::printf("chosen %d\n", service->Popup(&window, items));
    } else if (command == "file") {
        std::string path;
        if (service->OpenFile(&window, argv[2], "Game level file", "*.lev", path))
            std::printf("chosen %s\n", path.c_str());
        else
            std::printf("cancelled\n");
    } else if (command == "text" && argc > 3) {
        std::string text = argv[3];
        if (service->TextInput(&window, argv[2], text, 20)) std::printf("ok %s\n", text.c_str());
        else std::printf("closed\n");
    } else {
        return 2;
    }
    std::printf("grab during %d after %d\n", gGrabDuring.load(), Grabbed());
    return 0;
}
