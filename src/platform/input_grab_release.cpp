/*
 * Notes which grabs the grabbed SDL window holds, drops both, and on destruction restores just
 * those. Without video or a grabbed window, window_ stays null and the destructor does nothing.
 */
#include "platform/input_grab_release.h"

#include <SDL.h>

InputGrabRelease::InputGrabRelease() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    window_ = SDL_GetGrabbedWindow();
    if (!window_) return;
    mouse_ = SDL_GetWindowMouseGrab(window_) == SDL_TRUE;
    keyboard_ = SDL_GetWindowKeyboardGrab(window_) == SDL_TRUE;
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    SDL_SetWindowMouseGrab(window_, SDL_FALSE);
}

InputGrabRelease::~InputGrabRelease() {
    if (!window_) return;
    if (mouse_) SDL_SetWindowMouseGrab(window_, SDL_TRUE);
    if (keyboard_) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
}
