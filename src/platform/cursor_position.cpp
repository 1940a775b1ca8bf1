#include "platform/cursor_position.h"

#include <SDL.h>

bool GetCursorScreenPosition(int& x, int& y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}
