#include "platform/fatal_error.h"

#include <unistd.h>

#include <cstdio>

#include "platform/message_box.h"

void ExitProcessNow(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

void ShowFatalError(const MainWindow* owner, const std::string& text) {
    ShowMessageBox(owner, text, "CRITICAL GAME ERROR", MESSAGE_ICON_ERROR);
    ExitProcessNow(FATAL_GAME_ERROR_EXIT_CODE);
}
