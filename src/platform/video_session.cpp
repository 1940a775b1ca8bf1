/*
 * Pairs each successful SDL video start with exactly one stop.
 */
#include "platform/video_session.h"

#include <SDL.h>

VideoSession::VideoSession() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

VideoSession::~VideoSession() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
