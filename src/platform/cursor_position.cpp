#include "platform/cursor_position.h"

#include <SDL.h>

bool GetCursorScreenPosition(int& x, int& y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // Over our window, the position its own mouse events last reported: the same one the input
    // system reads, so the drawn cursor and the GUI's hit tests agree. (On X11 the global query
    // can lag a move behind until the next raw motion event.)
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int windowX = 0, windowY = 0;
        SDL_GetWindowPosition(focus, &windowX, &windowY);
        SDL_GetMouseState(&x, &y);
        x += windowX;
        y += windowY;
        return true;
    }
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}
