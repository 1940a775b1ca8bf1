#pragma once

#include <functional>
#include <string>

#include "platform/message_text.h"

class MainWindow;

enum MessageBoxIcon {
    MESSAGE_ICON_ERROR,
    MESSAGE_ICON_WARNING,
    MESSAGE_ICON_INFORMATION,
    MESSAGE_ICON_NONE,  // text and an OK button only
};

// Shows a modal message box with an OK button over `owner` (or over nothing) and returns when it is
// dismissed (a GTK dialog; SDL's box when the GTK module does not load or GTK cannot start). While
// it is shown no window confines the pointer or grabs the keyboard. Every box also writes its caption and text to stderr (unless
// the caller has `alreadyOnStderr` written them); without a display, or when GAME_HEADLESS_DIALOGS
// is set, that is all and the call returns at once, so no box ever blocks a test run.
void ShowMessageBox(const MainWindow* owner, const std::string& text, const std::string& caption,
                    MessageBoxIcon icon, bool alreadyOnStderr = false);

// Tests route every message box to their own handler; an empty handler restores the default.
using MessageBoxHandler =
    std::function<void(const std::string& text, const std::string& caption, MessageBoxIcon icon)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// True when boxes go to stderr instead of the screen.
bool MessageBoxesAreHeadless();
