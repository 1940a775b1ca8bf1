#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_modes.h"
#include "platform/options_dialog_view.h"
#include "platform/settings_tester.h"

// What the process entry is made of: the options dialog's window, display modes and settings
// tester, made only when the dialog is shown, and the game itself. The program passes the real
// ones; tests pass their own.
struct ProcessEntryParts {
    // The dialog's window; none when there is no display or toolkit to show it on.
    std::function<std::unique_ptr<OptionsDialogView>()> createView;
    std::function<std::unique_ptr<DisplayModeSource>()> createDisplayModes;
    std::function<std::unique_ptr<SettingsTester>()> createTester;
    // Builds the application, runs its main loop and tears it down.
    std::function<void()> runGame;
};

// The options dialog comes first when an argument holds "-optwin" or when "config.cfg" in the
// current directory cannot be read.
bool WantsOptionsDialog(const std::vector<std::string>& arguments);

// The process entry: the options dialog when it is wanted ("Exit" ends here), then the game.
// Returns the process's exit status, 0 on every path. Without a window for the dialog the
// settings are still read (a missing "config.cfg" gets its defaults), a line on stderr says so,
// and the game starts as after "Run game".
int RunProcessEntry(const std::vector<std::string>& arguments, const ProcessEntryParts& parts);
