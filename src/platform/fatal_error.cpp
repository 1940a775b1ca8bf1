/*
 * Ends the process on a fatal error: the text reaches stderr before the box opens, and both
 * streams are flushed by hand because _exit does not flush stdio.
 */
#include "platform/fatal_error.h"

#include <unistd.h>

#include <cstdio>

#include "platform/message_box.h"

void ExitProcessNow(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

void ShowErrorAndExit(const MainWindow* owner, const std::string& text, const std::string& caption, int code) {
    WriteMessageToStderr(text, caption);
    ShowMessageBox(owner, text, caption, MESSAGE_ICON_ERROR, true);
    ExitProcessNow(code);
}

void ShowFatalError(const MainWindow* owner, const std::string& text) {
    ShowErrorAndExit(owner, text, "CRITICAL GAME ERROR", FATAL_GAME_ERROR_EXIT_CODE);
}
