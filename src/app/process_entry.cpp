/*
 * Decides whether the options dialog runs before the game, and starts the game unless the dialog
 * ends with "Exit". The dialog's parts are created on demand through the factories passed in.
 */
#include "app/process_entry.h"

#include <cstdio>

#include "app/config_file.h"
#include "app/options_dialog.h"
#include "platform/data_file.h"

namespace {

constexpr const char* OPTIONS_ARGUMENT = "-optwin";

// 1 for "Exit", 0 for "Run game".
int RunOptionsDialog(const ProcessEntryParts& parts) {
    std::unique_ptr<OptionsDialogView> view = parts.createView ? parts.createView() : nullptr;
    if (!view) {
        // Called for its effect on the file alone; the result is dropped.
        ReadDisplayConfig();
        std::fprintf(stderr, "Options: no display or toolkit to show the options window on; the game starts "
                             "with the settings in %s\n", CONFIG_FILE_NAME);
        std::fflush(stderr);
        return 0;
    }
    const std::unique_ptr<DisplayModeSource> modes = parts.createDisplayModes();
    const std::unique_ptr<SettingsTester> tester = parts.createTester();
    // The dialog keeps references to these three objects, so they are declared first and destroyed
    // after it.
    OptionsDialog dialog(*view, *modes, *tester);
    return dialog.Run();
}

}  // namespace

bool WantsOptionsDialog(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument.find(OPTIONS_ARGUMENT) != std::string::npos) return true;
    return CheckDataFile(CONFIG_FILE_NAME) != DATA_FILE_OK;
}

int RunProcessEntry(const std::vector<std::string>& arguments, const ProcessEntryParts& parts) {
    // The dialog runs only if wanted, and only its result 1 skips the game.
    if (WantsOptionsDialog(arguments) && RunOptionsDialog(parts) == 1) return 0;
    parts.runGame();
    return 0;
}
