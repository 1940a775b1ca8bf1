#pragma once

// Inside the platform layer only: SDL scancodes to the keyboard's scan codes in DirectInput
// numbering (1 Escape, 28 Enter, 57 Space, 200 Up ...), the codes the game stores and binds.

// The scan code of an SDL scancode, or 0 for keys the game has no code for.
int ScancodeToKeyCode(int sdlScancode);
// The SDL scancode of a scan code, or 0 (SDL_SCANCODE_UNKNOWN) when none maps to it.
int KeyCodeToScancode(int keyCode);
