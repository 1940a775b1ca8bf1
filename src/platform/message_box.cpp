#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gtk_session.h"
#include "platform/input_grab_release.h"
#include "platform/main_window.h"

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A GtkMessageDialog above the game; false when GTK cannot run here.
bool ShowGtkMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    if (!StartGtk()) return false;
    const GtkMessageType type = icon == MESSAGE_ICON_ERROR     ? GTK_MESSAGE_ERROR
                                : icon == MESSAGE_ICON_WARNING ? GTK_MESSAGE_WARNING
                                : icon == MESSAGE_ICON_NONE    ? GTK_MESSAGE_OTHER
                                                               : GTK_MESSAGE_INFO;
    // Texts are Latin-1 like the game's font; GTK takes UTF-8.
    auto utf8 = [](const std::string& latin1) {
        std::string out;
        for (unsigned char c : latin1) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    };
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", utf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), utf8(caption).c_str());
    KeepAboveGame(GTK_WINDOW(dialog));
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    FlushGtkEvents();
    return true;
}

}  // namespace

bool MessageBoxesAreHeadless() {
    if (EnvironmentSet("GAME_HEADLESS_DIALOGS")) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    return !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY");
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void WriteMessageToStderr(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

void ShowMessageBox(const MainWindow* owner, const std::string& text, const std::string& caption,
                    MessageBoxIcon icon, bool alreadyOnStderr) {
    if (Handler()) {
        Handler()(text, caption, icon);
        return;
    }
    // Every box also leaves its line on stderr, where a log of the run keeps it.
    if (!alreadyOnStderr) WriteMessageToStderr(text, caption);
    if (MessageBoxesAreHeadless()) return;
    const InputGrabRelease release;
    if (ShowGtkMessageBox(text, caption, icon)) return;
    // A box without icon has none of the three flags.
    Uint32 flags = 0;
    if (icon == MESSAGE_ICON_ERROR) flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MESSAGE_ICON_WARNING) flags = SDL_MESSAGEBOX_WARNING;
    else if (icon == MESSAGE_ICON_INFORMATION) flags = SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = owner ? owner->GetSdlWindow() : nullptr;
    SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), parent);
}
