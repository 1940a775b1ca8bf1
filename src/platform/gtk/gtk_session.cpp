#include "platform/gtk/gtk_session.h"

namespace {

enum class GtkStart { NOT_TRIED, RUNNING, FAILED };
GtkStart gStart = GtkStart::NOT_TRIED;

}  // namespace

bool StartGtk() {
    if (gStart == GtkStart::NOT_TRIED) {
        // GTK would otherwise switch the process to the desktop's locale, and a comma-decimal
        // desktop would then read "0.8" in every data file as 0.
        gtk_disable_setlocale();
        // The game's window is an X11 window (SDL's), and the pointer position and grabs the
        // dialogs need are those of the same display.
        gdk_set_allowed_backends("x11");
        gStart = gtk_init_check(nullptr, nullptr) ? GtkStart::RUNNING : GtkStart::FAILED;
    }
    return gStart == GtkStart::RUNNING;
}

void FlushGtkEvents() {
    if (gStart != GtkStart::RUNNING) return;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void KeepAboveGame(GtkWindow* window) {
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ALWAYS);
    gtk_window_set_modal(window, TRUE);
}

GtkMessageType GtkMessageTypeOf(MessageBoxIcon icon) {
    switch (icon) {
    case MESSAGE_ICON_ERROR: return GTK_MESSAGE_ERROR;
    case MESSAGE_ICON_WARNING: return GTK_MESSAGE_WARNING;
    case MESSAGE_ICON_NONE: return GTK_MESSAGE_OTHER;
    case MESSAGE_ICON_INFORMATION: break;
    }
    return GTK_MESSAGE_INFO;
}
