// The editors' dialogs over GTK 3, without the game's window (the platform layer's dialog
// service releases and restores it around each call).

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gtk/gtk_module_parts.h"
#include "platform/gtk/gtk_session.h"
#include "platform/gtk_module.h"
#include "platform/message_text.h"

namespace {

// Runs GTK's pending events when a dialog call ends, so the dialog is gone from the screen before
// the game window is raised again.
class FlushOnReturn {
public:
    FlushOnReturn() = default;
    ~FlushOnReturn() { FlushGtkEvents(); }
    FlushOnReturn(const FlushOnReturn&) = delete;
    FlushOnReturn& operator=(const FlushOnReturn&) = delete;
};

struct PopupRun {
    GMainLoop* loop = nullptr;
    int chosen = -1;
};

struct ItemChoice {
    PopupRun* run;
    int index;
};

class ModalGtkDialogs : public GtkDialogs {
public:
    int Popup(const std::vector<std::string>& items) override {
        const FlushOnReturn flush;
        PopupRun run;
        GtkWidget* menu = gtk_menu_new();
        std::vector<ItemChoice> choices(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            choices[i] = {&run, static_cast<int>(i)};
            GtkWidget* item = gtk_menu_item_new_with_label(Latin1ToUtf8(items[i]).c_str());
            g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                                 auto* choice = static_cast<ItemChoice*>(data);
                                 choice->run->chosen = choice->index;
                             }),
                             &choices[i]);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
            gtk_widget_show(item);
        }
        run.loop = g_main_loop_new(nullptr, FALSE);
        // Escape, a click outside and a choice all end the menu; a choice is activated before
        // the loop gets back control.
        g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
                             g_main_loop_quit(static_cast<PopupRun*>(data)->loop);
                         }),
                         &run);

        GdkDisplay* display = gdk_display_get_default();
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
        GdkScreen* screen = nullptr;
        gint x = 0, y = 0;
        gdk_device_get_position(pointer, &screen, &x, &y);
        GdkWindow* root = gdk_screen_get_root_window(screen ? screen : gdk_screen_get_default());
        // The menu needs a button press to pop up from; none came through GTK, so it gets one.
        GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
        trigger->button.window = GDK_WINDOW(g_object_ref(root));
        trigger->button.send_event = TRUE;
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.x = trigger->button.x_root = x;
        trigger->button.y = trigger->button.y_root = y;
        trigger->button.button = 1;
        gdk_event_set_device(trigger, pointer);
        const GdkRectangle at{x, y, 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(menu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
        // A menu that could not show would never end the loop.
        if (gtk_widget_get_visible(menu)) g_main_loop_run(run.loop);
        gdk_event_free(trigger);
        g_main_loop_unref(run.loop);
        gtk_widget_destroy(menu);
        return run.chosen;
    }

    bool OpenFile(const std::string& title, const std::string& description, const std::string& pattern,
                  std::string& path) override {
        const FlushOnReturn flush;
        GtkWidget* dialog =
            gtk_file_chooser_dialog_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                        GTK_RESPONSE_CANCEL, title == "Save" ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT,
                                        nullptr);
        KeepAboveGame(GTK_WINDOW(dialog));
        gtk_window_set_default_size(GTK_WINDOW(dialog), 600, 420);
        std::error_code error;
        const std::string current = std::filesystem::current_path(error).string();
        if (!error) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), current.c_str());
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, Latin1ToUtf8(description + " (" + pattern + ")").c_str());
        gtk_file_filter_add_pattern(filter, pattern == "*.*" ? "*" : pattern.c_str());
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

        bool chosen = false;
        // GTK also returns names typed in that do not exist: only an existing regular file ends
        // the dialog with a choice, anything else asks again.
        while (!chosen && gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
            gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            if (name && std::filesystem::is_regular_file(name, error)) {
                path = name;
                chosen = true;
            }
            g_free(name);
        }
        gtk_widget_destroy(dialog);
        return chosen;
    }

    bool TextInput(const std::string& caption, std::string& text, int limit) override {
        const FlushOnReturn flush;
        GtkWidget* dialog =
            gtk_dialog_new_with_buttons(Latin1ToUtf8(caption).c_str(), nullptr, GTK_DIALOG_MODAL, "Ok", GTK_RESPONSE_OK,
                                        nullptr);
        KeepAboveGame(GTK_WINDOW(dialog));
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        GtkWidget* entry = gtk_entry_new();
        gtk_entry_set_max_length(GTK_ENTRY(entry), limit > 0 ? limit : 0);
        gtk_entry_set_text(GTK_ENTRY(entry), Latin1ToUtf8(text).c_str());
        gtk_entry_set_alignment(GTK_ENTRY(entry), 0.5f);
        gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
        gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), entry, TRUE, TRUE, 8);
        gtk_widget_show_all(dialog);
        const bool ok = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
        if (ok) {
            std::vector<unsigned char> latin1;
            AppendLatin1Characters(gtk_entry_get_text(GTK_ENTRY(entry)), latin1);
            text.assign(latin1.begin(), latin1.end());
            if (limit >= 0 && text.size() > static_cast<size_t>(limit)) text.resize(static_cast<size_t>(limit));
        }
        gtk_widget_destroy(dialog);
        return ok;
    }
};

}  // namespace

std::unique_ptr<GtkDialogs> MakeGtkDialogs() {
    if (!StartGtk()) return nullptr;
    return std::make_unique<ModalGtkDialogs>();
}
