#pragma once

#include <functional>
#include <string>

class MainWindow;

enum MessageBoxIcon {
    MESSAGE_ICON_ERROR,
    MESSAGE_ICON_WARNING,
    MESSAGE_ICON_INFORMATION,
};

// Shows a modal message box with an OK button over `owner` (or over nothing) and returns when it is
// dismissed. Without a display, or when GAME_HEADLESS_DIALOGS is set, the caption and text go to
// stderr and the call returns at once, so no box ever blocks a test run.
void ShowMessageBox(const MainWindow* owner, const std::string& text, const std::string& caption,
                    MessageBoxIcon icon);

// Tests route every message box to their own handler; an empty handler restores the default.
using MessageBoxHandler =
    std::function<void(const std::string& text, const std::string& caption, MessageBoxIcon icon)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// True when boxes go to stderr instead of the screen.
bool MessageBoxesAreHeadless();
