#pragma once

// Inside the platform layer only: the contract between the program and its GTK module.
//
// Everything that includes GTK is built into a module of its own (src/platform/gtk/), which the
// platform layer loads at the first dialog or message box (gtk_module_loader.h). A program linked
// with GTK loads some 45 more shared libraries before main on every start; this way a start that
// shows no dialog loads none of them.
//
// The module takes nothing from the program: the work around a dialog that touches the game's
// window (its pointer and keyboard grabs, raising it again afterwards) stays in the platform layer,
// which calls into the module only for the GTK part, and the few helpers without state the module
// needs (message_text.h) are compiled into both. So no state of the platform layer can exist twice,
// and the program exports no symbols (exporting them all would grow the dynamic symbol table that
// every start reads, and tie the module to which objects a static link happened to pull in).
// Both sides come from one build, so C++ types cross the boundary as they are.

#include <memory>
#include <string>
#include <vector>

#include "platform/gtk_options_dialog_view.h"
#include "platform/message_box.h"

// The editors' dialogs as GTK shows them, without the game's window (see DialogService, which
// wraps each call). Texts are Latin-1. Each call has run GTK's pending events before it returns,
// so the dialog is gone from the screen.
class GtkDialogs {
public:
    virtual ~GtkDialogs() = default;
    virtual int Popup(const std::vector<std::string>& items) = 0;
    virtual bool OpenFile(const std::string& title, const std::string& description, const std::string& pattern,
                          std::string& path) = 0;
    virtual bool TextInput(const std::string& caption, std::string& text, int limit) = 0;
};

// What the module offers. Each function starts GTK at its first call (on X11, keeping the C locale
// the game reads its files in) and gives null, or false, when GTK cannot start here.
struct GtkModuleFunctions {
    std::unique_ptr<GtkDialogs> (*makeDialogs)();
    std::unique_ptr<GtkOptionsDialogView> (*makeOptionsView)();
    // A GtkMessageDialog above the game, returning when it is dismissed.
    bool (*showMessageBox)(const std::string& text, const std::string& caption, MessageBoxIcon icon);
};

// The module's one exported symbol.
extern "C" const GtkModuleFunctions* GameGtkModuleFunctions();
using GtkModuleEntry = const GtkModuleFunctions* (*)();
inline constexpr const char* GTK_MODULE_ENTRY = "GameGtkModuleFunctions";
