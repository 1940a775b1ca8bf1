/*
 * Builds single SDL events by value, without touching SDL's event queue. Each builder starts from
 * a zeroed union and fills the part that belongs to its event type, so fields it does not set,
 * such as timestamps, read as 0.
 */
#pragma once

// SDL events as the window system would deliver them, for tests that translate or push them.

#include <SDL.h>

#include <cstdio>

namespace sdl_test {

inline SDL_Event WindowEvent(Uint32 window, Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

inline SDL_Event KeyEvent(Uint32 window, Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    // Derived from the type so that the two cannot disagree; a type other than SDL_KEYDOWN counts
    // as released.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    // Follows SDL's current keyboard layout. A test that needs a particular symbol has to
    // overwrite it afterwards.
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return e;
}

inline SDL_Event ButtonEvent(Uint32 window, Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MotionEvent(Uint32 window, int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

inline SDL_Event WheelEvent(Uint32 window, int y, bool flipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.y = y;
    // Only the direction flag changes; y is stored as given, not negated for a flipped wheel.
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline SDL_Event TextEvent(Uint32 window, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    // SDL's text field is a fixed array. Longer input is cut to fit with its terminator, which may
    // split a multi-byte character at the end.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return e;
}

inline SDL_Event QuitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

}  // namespace sdl_test
