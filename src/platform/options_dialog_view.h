#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/message_box.h"

// The controls of the start-up "Options" window, by their ids.
enum OptionsControl {
    OPTIONS_RUN_GAME_BUTTON = 1,
    OPTIONS_EXIT_BUTTON = 2,
    OPTIONS_SAVE_BUTTON = 1001,
    OPTIONS_FULLSCREEN_BOX = 1002,
    OPTIONS_DEFAULT_BUTTON = 1003,
    OPTIONS_WIDTH_FIELD = 1005,
    OPTIONS_HEIGHT_FIELD = 1006,
    OPTIONS_CHECK_BUTTON = 1007,
    OPTIONS_USED_BUTTON = 1008,
    OPTIONS_VSYNC_BOX = 1010,
    OPTIONS_MODE_LIST = 1011,
    OPTIONS_32BIT_BOX = 1012,
    OPTIONS_REFRESH_FIELD = 1014,
    OPTIONS_AUTO_REFRESH_BOX = 1015,
};

// What the user asked for; the dialog carries out one code at a time.
enum OptionsCommand {
    OPTIONS_NO_COMMAND = 0,
    OPTIONS_EXIT = 1,           // "Exit", Escape or the window's close command
    OPTIONS_RUN_GAME = 2,
    OPTIONS_SAVE = 3,
    OPTIONS_FULLSCREEN_CLICKED = 4,
    OPTIONS_CHECK = 5,
    OPTIONS_USED = 6,
    OPTIONS_DEFAULT = 7,
    OPTIONS_VSYNC_CLICKED = 8,
    OPTIONS_32BIT_CLICKED = 9,
    OPTIONS_MODE_SELECTED = 10,
    OPTIONS_AUTO_REFRESH_CLICKED = 11,
};

// The window of the options dialog, without its logic: the dialog sets what it shows and asks
// for the next command. Setting a box, a field or the list from here raises no command; only
// the user's own clicks, keys and choices do.
class OptionsDialogView {
public:
    virtual ~OptionsDialogView() = default;

    virtual void SetChecked(OptionsControl box, bool checked) = 0;
    // Shows the text in an edit field and lets the user type at most `limit` characters into it.
    virtual void SetFieldText(OptionsControl field, const std::string& text, size_t limit) = 0;
    virtual std::string GetFieldText(OptionsControl field) const = 0;
    // Replaces the items of the mode list; none is selected afterwards.
    virtual void SetModeLabels(const std::vector<std::string>& labels) = 0;
    // Index of the selected mode, -1 for none.
    virtual int GetSelectedMode() const = 0;

    // Shows the window, drawn at once.
    virtual void Show() = 0;
    // Waits for the user's next command.
    virtual OptionsCommand WaitForCommand() = 0;
    // A message box over the window.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageBoxIcon icon) = 0;
};
