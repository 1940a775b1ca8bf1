#pragma once

#include <memory>
#include <string>

#include "platform/options_dialog_view.h"

// The "Options" window over GTK 3 (built in the GTK module, src/platform/gtk/): a fixed layout of
// 434 x 250 pixels holding every control at twice its dialog-unit rectangle, so a person, and a
// test, finds each control where the dialog places it.
//
// How it differs from a Win32 dialog, and why:
// - GTK emits "toggled", "clicked" and "changed" also when the program sets a box or refills the
//   list; here only the user's own input raises a command (the dialog setting "32 Bit" after a
//   mode was chosen must not read as a click on it).
// - The mode list is a plain text combo box filled in the dialog's order; nothing is owner-drawn.
// - Enter anywhere but on a push button is "Run game" (the default button); Escape and the
//   window's close command are "Exit".
// - ShowMessage shows a GTK box transient for the window and modal over it; its text also goes to
//   stderr.
class GtkOptionsDialogView : public OptionsDialogView {
public:
    // Tests: runs the pending events and takes the command they raised (none: 0); types text into
    // a field at its end as the keyboard would; chooses a list item as the user would; clicks a
    // control.
    virtual OptionsCommand PollCommand() = 0;
    virtual void TypeIntoField(OptionsControl field, const std::string& text) = 0;
    virtual void ChooseMode(int index) = 0;
    virtual void Click(OptionsControl control) = 0;
    virtual bool IsChecked(OptionsControl box) const = 0;
};

// The window, not yet shown; null when the GTK module does not load or GTK cannot start here.
std::unique_ptr<GtkOptionsDialogView> MakeGtkOptionsDialogView();

// The program's options window: the GTK one, or null (with nothing shown) when message boxes are
// headless here, the GTK module does not load or GTK cannot start.
std::unique_ptr<OptionsDialogView> CreateOptionsDialogView();
