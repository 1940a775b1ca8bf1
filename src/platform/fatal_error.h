#pragma once

#include <string>

class MainWindow;

// The exit code of every fatal game error. A parent process sees its low eight bits (84).
inline constexpr int FATAL_GAME_ERROR_EXIT_CODE = -4012;

// Ends the process at once with `code`, running no destructor and no exit handler.
[[noreturn]] void ExitProcessNow(int code);

// Shows "CRITICAL GAME ERROR" with `text` over `owner` (which may be null: the error can come
// while the window is still being built), then ends the process with FATAL_GAME_ERROR_EXIT_CODE.
[[noreturn]] void ShowFatalError(const MainWindow* owner, const std::string& text);
