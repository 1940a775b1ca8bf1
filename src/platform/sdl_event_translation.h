#pragma once

// Inside the platform layer only: turns one SDL event into the window messages the game records.

#include <SDL.h>

#include "platform/window_messages.h"

// Appends to `out` the messages that `event` stands for (none for events the game ignores or that
// belong to another window). `time` and the cursor position are stamped on every record.
void TranslateSdlEvent(const SDL_Event& event, uint32_t windowId, uint32_t time, int cursorX, int cursorY,
                       WindowMessageList& out);
