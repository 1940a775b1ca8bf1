// The "Options" window over GTK 3 (gtk_options_dialog_view.h says how it behaves).

#include <gdk/gdkkeysyms.h>

#include <iterator>
#include <map>
#include <utility>

#include "platform/gtk/gtk_module_parts.h"
#include "platform/gtk/gtk_session.h"
#include "platform/message_text.h"

namespace {

// Every control at twice its dialog-unit rectangle.
constexpr int PIXELS_PER_UNIT = 2;
// The client area is 434 by 250 pixels. Placements are in the same units, and the lowest button
// ends at 105 + 15 = 120 of the 125.
constexpr int CLIENT_WIDTH = 217 * PIXELS_PER_UNIT;
constexpr int CLIENT_HEIGHT = 125 * PIXELS_PER_UNIT;

// In dialog units from the client area's top left corner; Place does the scaling, so values here
// must not be doubled already.
struct Placement {
    int x, y, width, height;
};

// Describes push buttons and check boxes alike: `id` is the key under which Build stores the
// widget, `command` is what its signal raises.
struct ButtonSpec {
    OptionsControl id;
    const char* text;
    Placement at;
    OptionsCommand command;
};

constexpr ButtonSpec BUTTONS[] = {
    {OPTIONS_RUN_GAME_BUTTON, "Run game", {149, 6, 57, 15}, OPTIONS_RUN_GAME},
    {OPTIONS_EXIT_BUTTON, "Exit", {149, 27, 57, 14}, OPTIONS_EXIT},
    {OPTIONS_SAVE_BUTTON, "Save settings", {149, 47, 57, 14}, OPTIONS_SAVE},
    {OPTIONS_DEFAULT_BUTTON, "Default settings", {149, 66, 57, 14}, OPTIONS_DEFAULT},
    {OPTIONS_CHECK_BUTTON, "Check settings", {149, 86, 57, 15}, OPTIONS_CHECK},
    {OPTIONS_USED_BUTTON, "Used settings", {149, 105, 57, 15}, OPTIONS_USED},
};

constexpr ButtonSpec CHECK_BOXES[] = {
    {OPTIONS_FULLSCREEN_BOX, "Fullscreen", {13, 61, 57, 15}, OPTIONS_FULLSCREEN_CLICKED},
    {OPTIONS_32BIT_BOX, "32 Bit", {76, 80, 58, 15}, OPTIONS_32BIT_CLICKED},
    {OPTIONS_VSYNC_BOX, "V-Sync", {13, 80, 57, 15}, OPTIONS_VSYNC_CLICKED},
    {OPTIONS_AUTO_REFRESH_BOX, "Auto refresh rate", {13, 101, 85, 14}, OPTIONS_AUTO_REFRESH_CLICKED},
};

// With `digitsOnly` set, Build connects OnInsertText to the entry; the refresh field goes without
// and takes any character.
struct FieldSpec {
    OptionsControl id;
    Placement at;
    bool digitsOnly;
};

constexpr FieldSpec FIELDS[] = {
    {OPTIONS_WIDTH_FIELD, {13, 41, 57, 15}, true},
    {OPTIONS_HEIGHT_FIELD, {76, 41, 58, 15}, true},
    {OPTIONS_REFRESH_FIELD, {76, 61, 22, 15}, false},
};

constexpr Placement FRAME_AT{7, 6, 135, 114};
constexpr Placement MODE_LIST_AT{13, 21, 121, 19};
constexpr Placement HZ_LABEL_AT{104, 61, 30, 15};

// The dialog's small font, and paddings that keep each control within its rectangle (the theme's
// own would make "Default settings" wider than its button).
constexpr const char* COMPACT_CSS =
    "#options-dialog * { font-size: 12px; }"
    "#options-dialog button, #options-dialog entry { min-height: 0; padding: 2px 4px; }"
    "#options-dialog entry { min-width: 0; }";

// {149, 6, 57, 15} becomes a 114 by 30 pixel widget at 298, 12. The size request is only a
// minimum, so a control whose content needs more room still grows past its rectangle.
void Place(GtkWidget* fixed, GtkWidget* widget, const Placement& at) {
    gtk_widget_set_size_request(widget, at.width * PIXELS_PER_UNIT, at.height * PIXELS_PER_UNIT);
    gtk_fixed_put(GTK_FIXED(fixed), widget, at.x * PIXELS_PER_UNIT, at.y * PIXELS_PER_UNIT);
}

// Stops at `length` as well as at a terminator, since text from a GTK signal need not end in one.
// Empty text passes.
bool AllDigits(const char* text, int length) {
    for (int i = 0; i < length && text[i]; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The state shared by the signal handlers and the view's methods. Handlers only record a command
// in `pending`; WaitForCommand and PollCommand take it out. The maps are keyed by OptionsControl.
struct Widgets {
    GtkWidget* window = nullptr;
    GtkWidget* modeList = nullptr;
    std::map<int, GtkWidget*> buttons;
    std::map<int, GtkWidget*> boxes;
    std::map<int, GtkWidget*> fields;
    OptionsCommand pending = OPTIONS_NO_COMMAND;
    // While the program sets a control, its signals raise nothing.
    int quiet = 0;

    void Raise(OptionsCommand command) {
        // There is one slot and no queue: a second command raised before the first is taken
        // replaces it.
        if (quiet == 0) pending = command;
    }
};

// Holds the handlers' silence while the program changes a control.
class Quiet {
public:
    // A count rather than a flag, so that nested scopes stay silent until the outermost one ends.
    explicit Quiet(Widgets& w) : w_(w) { ++w_.quiet; }
    ~Quiet() { --w_.quiet; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    Widgets& w_;
};

// The data pointer of a signal, which lets OnCommandSignal serve every button and check box.
struct SignalCommand {
    Widgets* widgets;
    OptionsCommand command;
};

void OnCommandSignal(GtkWidget*, gpointer data) {
    auto* signal = static_cast<SignalCommand*>(data);
    signal->widgets->Raise(signal->command);
}

void OnModeChanged(GtkComboBox* combo, gpointer data) {
    // An index of -1 means that no row is selected, which is no choice of a mode.
    if (gtk_combo_box_get_active(combo) >= 0) static_cast<Widgets*>(data)->Raise(OPTIONS_MODE_SELECTED);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Widgets*>(data)->Raise(OPTIONS_EXIT);
    return TRUE;  // the dialog decides; the window goes when the view does
}

// Runs before the window passes the key to the focused control, so Escape and Enter are caught
// wherever the focus is. Returning FALSE lets the key go on to that control.
gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
    auto* w = static_cast<Widgets*>(data);
    if (event->keyval == GDK_KEY_Escape) {
        w->Raise(OPTIONS_EXIT);
        return TRUE;
    }
    const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
    if (!enter) return FALSE;
    // A focused push button takes Enter itself; everywhere else it is the default button's.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    // A check box is a GtkButton too by inheritance, so toggle buttons are excluded; Enter on one
    // runs the game instead of toggling it.
    const bool pushButton = focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus);
    if (pushButton) return FALSE;
    w->Raise(OPTIONS_RUN_GAME);
    return TRUE;
}

// Digits-only fields refuse any other typed character.
void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint*, gpointer data) {
    auto* w = static_cast<Widgets*>(data);
    // Text set by the program passes unchecked. A paste is judged as a whole: "12a" inserts
    // nothing, not "12".
    if (w->quiet > 0 || AllDigits(text, length)) return;
    gtk_widget_error_bell(GTK_WIDGET(editable));
    // The entry inserts the text in the signal's default handler, which runs after this one;
    // stopping the emission keeps the field as it was.
    g_signal_stop_emission_by_name(editable, "insert-text");
}

// Build comes first, as the other methods look controls up in the maps it fills. SetChecked,
// SetFieldText and SetModeLabels work under Quiet and raise no command, while TypeIntoField,
// ChooseMode and Click leave the handlers active and so act like the user.
class GtkOptionsWindow final : public GtkOptionsDialogView {
public:
    GtkOptionsWindow() = default;
    ~GtkOptionsWindow() override;
    GtkOptionsWindow(const GtkOptionsWindow&) = delete;
    GtkOptionsWindow& operator=(const GtkOptionsWindow&) = delete;

    // Builds every control; the window is not yet shown.
    void Build();

    void SetChecked(OptionsControl box, bool checked) override;
    void SetFieldText(OptionsControl field, const std::string& text, size_t limit) override;
    std::string GetFieldText(OptionsControl field) const override;
    void SetModeLabels(const std::vector<std::string>& labels) override;
    int GetSelectedMode() const override;
    void Show() override;
    OptionsCommand WaitForCommand() override;
    void ShowMessage(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;

    OptionsCommand PollCommand() override;
    void TypeIntoField(OptionsControl field, const std::string& text) override;
    void ChooseMode(int index) override;
    void Click(OptionsControl control) override;
    bool IsChecked(OptionsControl box) const override;

private:
    // The signal handlers hold its address: the window object never moves.
    Widgets w_;
};

void GtkOptionsWindow::Build() {
    Widgets& w = w_;

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, COMPACT_CSS, -1, nullptr);

    w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The style applies to this window's controls only.
    gtk_widget_set_name(w.window, "options-dialog");
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(w.window), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_window_set_title(GTK_WINDOW(w.window), "Options");
    gtk_window_set_resizable(GTK_WINDOW(w.window), FALSE);
    gtk_window_set_position(GTK_WINDOW(w.window), GTK_WIN_POS_CENTER);
    g_signal_connect(w.window, "delete-event", G_CALLBACK(OnDelete), &w);
    g_signal_connect(w.window, "key-press-event", G_CALLBACK(OnKeyPress), &w);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, CLIENT_WIDTH, CLIENT_HEIGHT);
    gtk_container_add(GTK_CONTAINER(w.window), fixed);

    GtkWidget* frame = gtk_frame_new("Resolution");
    // The frame is a sibling of the controls drawn within it, not their container, so all
    // placements share one origin.
    Place(fixed, frame, FRAME_AT);

    // One signal record per control, alive as long as the window.
    static_assert(std::size(BUTTONS) + std::size(CHECK_BOXES) <= 16);
    // Sized in full up front, because GTK keeps pointers to the elements and a growing container
    // would move them. The window's data owns the array and frees it when the window is finalized.
    auto* signals = new SignalCommand[std::size(BUTTONS) + std::size(CHECK_BOXES)];
    g_object_set_data_full(G_OBJECT(w.window), "options-signals", signals,
                           [](gpointer p) { delete[] static_cast<SignalCommand*>(p); });
    // Runs on through both loops: the six buttons take records 0 to 5, the four check boxes 6 to
    // 9.
    size_t next = 0;
    for (const ButtonSpec& spec : BUTTONS) {
        GtkWidget* button = gtk_button_new_with_label(spec.text);
        Place(fixed, button, spec.at);
        signals[next] = {&w, spec.command};
        g_signal_connect(button, "clicked", G_CALLBACK(OnCommandSignal), &signals[next++]);
        w.buttons[spec.id] = button;
    }
    // GTK accepts a widget as the window's default only once it is marked as able to be one.
    gtk_widget_set_can_default(w.buttons[OPTIONS_RUN_GAME_BUTTON], TRUE);
    gtk_window_set_default(GTK_WINDOW(w.window), w.buttons[OPTIONS_RUN_GAME_BUTTON]);

    w.modeList = gtk_combo_box_text_new();
    Place(fixed, w.modeList, MODE_LIST_AT);
    g_signal_connect(w.modeList, "changed", G_CALLBACK(OnModeChanged), &w);

    for (const FieldSpec& spec : FIELDS) {
        GtkWidget* entry = gtk_entry_new();
        // An entry otherwise asks for room for many characters, far more than the 44 pixels of the
        // refresh field.
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
        Place(fixed, entry, spec.at);
        if (spec.digitsOnly) g_signal_connect(entry, "insert-text", G_CALLBACK(OnInsertText), &w);
        w.fields[spec.id] = entry;
    }

    GtkWidget* hz = gtk_label_new("Hz");
    gtk_label_set_xalign(GTK_LABEL(hz), 0.0f);
    Place(fixed, hz, HZ_LABEL_AT);

    for (const ButtonSpec& spec : CHECK_BOXES) {
        GtkWidget* box = gtk_check_button_new_with_label(spec.text);
        Place(fixed, box, spec.at);
        signals[next] = {&w, spec.command};
        g_signal_connect(box, "toggled", G_CALLBACK(OnCommandSignal), &signals[next++]);
        w.boxes[spec.id] = box;
    }
    // The screen holds its own reference to the provider, so this drops only the one from its
    // creation.
    g_object_unref(css);
    // Shows the contents but not the window, which waits for Show.
    gtk_widget_show_all(fixed);
}

GtkOptionsWindow::~GtkOptionsWindow() {
    // The window is null if Build never ran. Members outlive the destructor's body, so a signal
    // sent during the destruction still finds `w_` intact.
    if (w_.window) gtk_widget_destroy(w_.window);
    // The window is off the screen before the game's opens.
    FlushGtkEvents();
}

void GtkOptionsWindow::SetChecked(OptionsControl box, bool checked) {
    // Changing the state emits "toggled", which would otherwise come back as a click of the user.
    const Quiet quiet(w_);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w_.boxes.at(box)), checked);
}

void GtkOptionsWindow::SetFieldText(OptionsControl field, const std::string& text, size_t limit) {
    const Quiet quiet(w_);
    GtkEntry* entry = GTK_ENTRY(w_.fields.at(field));
    // The limit is set before the text, so GTK cuts the new text to it: with a limit of 4, "12800"
    // becomes "1280". GTK reads 0 as no limit.
    gtk_entry_set_max_length(entry, static_cast<gint>(limit));
    gtk_entry_set_text(entry, text.c_str());
}

std::string GtkOptionsWindow::GetFieldText(OptionsControl field) const {
    return gtk_entry_get_text(GTK_ENTRY(w_.fields.at(field)));
}

void GtkOptionsWindow::SetModeLabels(const std::vector<std::string>& labels) {
    const Quiet quiet(w_);
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(w_.modeList);
    gtk_combo_box_text_remove_all(combo);
    for (const std::string& label : labels) gtk_combo_box_text_append_text(combo, label.c_str());
    // Leaves no row selected, so GetSelectedMode returns -1 until a mode is chosen.
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), -1);
}

int GtkOptionsWindow::GetSelectedMode() const { return gtk_combo_box_get_active(GTK_COMBO_BOX(w_.modeList)); }

void GtkOptionsWindow::Show() {
    gtk_widget_show(w_.window);
    // With the focus on this button, Enter is passed on by OnKeyPress and clicks it directly.
    gtk_widget_grab_focus(w_.buttons.at(OPTIONS_RUN_GAME_BUTTON));
    gtk_window_present(GTK_WINDOW(w_.window));
    FlushGtkEvents();
}

OptionsCommand GtkOptionsWindow::WaitForCommand() {
    while (w_.pending == OPTIONS_NO_COMMAND) gtk_main_iteration_do(TRUE);
    // Emptying the slot hands each command out once. One already pending on entry is returned
    // without waiting for an event.
    return std::exchange(w_.pending, OPTIONS_NO_COMMAND);
}

void GtkOptionsWindow::ShowMessage(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    WriteMessageToStderr(text, caption);
    // The text goes in through "%s", so a percent sign in it is shown and not read as a format.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(w_.window),
                                            static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            GtkMessageTypeOf(icon), GTK_BUTTONS_OK, "%s", Latin1ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), Latin1ToUtf8(caption).c_str());
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER_ON_PARENT);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    FlushGtkEvents();
    // A click in the box is no command of the window.
    w_.pending = OPTIONS_NO_COMMAND;
}

// The counterpart of WaitForCommand that does not block: it handles the events already queued and
// may return OPTIONS_NO_COMMAND.
OptionsCommand GtkOptionsWindow::PollCommand() {
    FlushGtkEvents();
    return std::exchange(w_.pending, OPTIONS_NO_COMMAND);
}

void GtkOptionsWindow::TypeIntoField(OptionsControl field, const std::string& text) {
    GtkEditable* editable = GTK_EDITABLE(w_.fields.at(field));
    // Counted in characters, as GTK positions are, so typing starts after the existing text. An
    // accepted key advances the position and a refused one leaves it: "1a2" typed into a width of
    // "80" gives "8012".
    gint position = static_cast<gint>(gtk_entry_get_text_length(GTK_ENTRY(editable)));
    // One key at a time; the signal copies the text as a C string.
    for (char c : text) {
        const char key[2] = {c, '\0'};
        gtk_editable_insert_text(editable, key, 1, &position);
    }
}

// Without Quiet, a change to a valid row raises OPTIONS_MODE_SELECTED through OnModeChanged.
void GtkOptionsWindow::ChooseMode(int index) { gtk_combo_box_set_active(GTK_COMBO_BOX(w_.modeList), index); }

void GtkOptionsWindow::Click(OptionsControl control) {
    const auto box = w_.boxes.find(control);
    // Clicking a check box toggles it, and its "toggled" signal then raises the command. A control
    // that is neither a box nor a button, such as a field, makes at() throw.
    gtk_button_clicked(GTK_BUTTON(box != w_.boxes.end() ? box->second : w_.buttons.at(control)));
}

bool GtkOptionsWindow::IsChecked(OptionsControl box) const {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w_.boxes.at(box)));
}

}  // namespace

std::unique_ptr<GtkOptionsDialogView> MakeGtkOptionsWindow() {
    if (!StartGtk()) return nullptr;
    // The object is on the heap before Build runs, because Build gives GTK the address of its
    // `w_`.
    auto window = std::make_unique<GtkOptionsWindow>();
    window->Build();
    return window;
}
