#pragma once

#include <memory>
#include <string>

#include "platform/options_dialog_view.h"

// The "Options" window over GTK 3: a fixed layout of 434 x 250 pixels holding every control at
// twice its dialog-unit rectangle, so a person, and a test, finds each control where the dialog
// places it.
//
// How it differs from a Win32 dialog, and why:
// - GTK emits "toggled", "clicked" and "changed" also when the program sets a box or refills the
//   list; here only the user's own input raises a command (the dialog setting "32 Bit" after a
//   mode was chosen must not read as a click on it).
// - The mode list is a plain text combo box filled in the dialog's order; nothing is owner-drawn.
// - Enter anywhere but on a push button is "Run game" (the default button); Escape and the
//   window's close command are "Exit".
class GtkOptionsDialogView : public OptionsDialogView {
public:
    // The window, not yet shown; null when GTK cannot start here.
    static std::unique_ptr<GtkOptionsDialogView> Create();
    ~GtkOptionsDialogView() override;
    GtkOptionsDialogView(const GtkOptionsDialogView&) = delete;
    GtkOptionsDialogView& operator=(const GtkOptionsDialogView&) = delete;

    void SetChecked(OptionsControl box, bool checked) override;
    void SetFieldText(OptionsControl field, const std::string& text, size_t limit) override;
    std::string GetFieldText(OptionsControl field) const override;
    void SetModeLabels(const std::vector<std::string>& labels) override;
    int GetSelectedMode() const override;
    void Show() override;
    OptionsCommand WaitForCommand() override;
    // A GTK box transient for the window and modal over it; its text also goes to stderr.
    void ShowMessage(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;

    // Tests: runs the pending events and takes the command they raised (none: 0); types text into
    // a field at its end as the keyboard would; chooses a list item as the user would; clicks a
    // control.
    OptionsCommand PollCommand();
    void TypeIntoField(OptionsControl field, const std::string& text);
    void ChooseMode(int index);
    void Click(OptionsControl control);
    bool IsChecked(OptionsControl box) const;

    struct Widgets;

private:
    GtkOptionsDialogView();
    std::unique_ptr<Widgets> w_;
};

// The program's options window: the GTK one, or null (with nothing shown) when message boxes are
// headless here or GTK cannot start.
std::unique_ptr<OptionsDialogView> CreateOptionsDialogView();
