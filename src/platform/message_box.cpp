/*
 * Delivers a message by the first route that applies: an installed handler, stderr alone when
 * headless, the GTK dialog, then SDL's box. The handler is shared by the whole process and is
 * asked first, so while one is set this code neither writes to stderr nor opens a box.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gtk_module.h"
#include "platform/gtk_module_loader.h"
#include "platform/input_grab_release.h"
#include "platform/main_window.h"

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value;
}

}  // namespace

bool MessageBoxesAreHeadless() {
    if (EnvironmentSet("GAME_HEADLESS_DIALOGS")) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Tested before the display variables, so these drivers count as headless even on a desktop.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    return !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY");
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void ShowMessageBox(const MainWindow* owner, const std::string& text, const std::string& caption,
                    MessageBoxIcon icon, bool alreadyOnStderr) {
    if (Handler()) {
        Handler()(text, caption, icon);
        return;
    }
    // Every box also leaves its line on stderr, where a log of the run keeps it.
    if (!alreadyOnStderr) WriteMessageToStderr(text, caption);
    if (MessageBoxesAreHeadless()) return;
    // Named so that it lives until the function returns and covers both kinds of box; an unnamed
    // temporary would end on this line.
    const InputGrabRelease release;
    const GtkModuleFunctions* gtk = LoadGtkModule();
    // A false result falls through to SDL's box.
    if (gtk && gtk->showMessageBox(text, caption, icon)) return;
    // A box without icon has none of the three flags.
    Uint32 flags = 0;
    if (icon == MESSAGE_ICON_ERROR) flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MESSAGE_ICON_WARNING) flags = SDL_MESSAGEBOX_WARNING;
    else if (icon == MESSAGE_ICON_INFORMATION) flags = SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = owner ? owner->GetSdlWindow() : nullptr;
    SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), parent);
}
