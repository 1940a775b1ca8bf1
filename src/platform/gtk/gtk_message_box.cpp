// The program's message box over GTK 3.

#include "platform/gtk/gtk_module_parts.h"
#include "platform/gtk/gtk_session.h"
#include "platform/message_text.h"

bool ShowGtkMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    if (!StartGtk()) return false;
    // Texts are Latin-1 like the game's font; GTK takes UTF-8.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GtkMessageTypeOf(icon), GTK_BUTTONS_OK, "%s",
                                               Latin1ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), Latin1ToUtf8(caption).c_str());
    KeepAboveGame(GTK_WINDOW(dialog));
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    FlushGtkEvents();
    return true;
}
