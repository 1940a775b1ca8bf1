#pragma once

#include <string>

class MainWindow;

// The exit code of every fatal game error. A parent process sees its low eight bits (84).
inline constexpr int FATAL_GAME_ERROR_EXIT_CODE = -4012;

// Ends the process at once with `code`, running no destructor and no exit handler.
[[noreturn]] void ExitProcessNow(int code);

// Writes `caption` and `text` to stderr, shows them in an error box over `owner` (or over nothing),
// then ends the process with `code`: every fatal error of the program goes this way, so a player
// who started it from a terminal sees why it ended.
[[noreturn]] void ShowErrorAndExit(const MainWindow* owner, const std::string& text, const std::string& caption,
                                   int code);

// ShowErrorAndExit with the caption "CRITICAL GAME ERROR" and FATAL_GAME_ERROR_EXIT_CODE.
// Writes "CRITICAL GAME ERROR" and `text` to stderr, shows them in a box over `owner` (which may
// be null: the error can come while the window is still being built), then ends the process with
// FATAL_GAME_ERROR_EXIT_CODE.
[[noreturn]] void ShowFatalError(const MainWindow* owner, const std::string& text);
