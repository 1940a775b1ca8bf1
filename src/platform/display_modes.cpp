#include "platform/display_modes.h"

#include <SDL.h>

#include "platform/video_session.h"

namespace {

// The mode mapped to a device format, or false when it is not one the dialog offers.
bool ToDisplayMode(const SDL_DisplayMode& sdl, DisplayMode& mode) {
    if (sdl.w <= 0 || sdl.h <= 0) return false;
    const SurfaceFormat format = FormatForBitsPerPixel(static_cast<int>(SDL_BITSPERPIXEL(sdl.format)));
    if (format == D3DFMT_UNKNOWN) return false;
    mode = DisplayMode{sdl.w, sdl.h, sdl.refresh_rate > 0 ? sdl.refresh_rate : 0, format};
    return true;
}

}  // namespace

// Each query holds SDL's video system for its own length only: while it runs SDL turns SIGINT and
// SIGTERM into quit events, which the options window, waiting on GTK, never reads.

SurfaceFormat FormatForBitsPerPixel(int bitsPerPixel) {
    if (bitsPerPixel >= 24 && bitsPerPixel <= 32) return D3DFMT_X8R8G8B8;
    if (bitsPerPixel == 15 || bitsPerPixel == 16) return D3DFMT_R5G6B5;
    return D3DFMT_UNKNOWN;
}

bool SdlDisplayModeSource::HasVideo() const { return VideoSession().started(); }

bool SdlDisplayModeSource::GetDesktopMode(DisplayMode& mode) {
    const VideoSession video;
    SDL_DisplayMode sdl{};
    if (!video.started() || SDL_GetDesktopDisplayMode(0, &sdl) != 0) return false;
    // A desktop of a depth the list does not offer still has a size and rate worth showing.
    mode = DisplayMode{sdl.w, sdl.h, sdl.refresh_rate > 0 ? sdl.refresh_rate : 0,
                       FormatForBitsPerPixel(static_cast<int>(SDL_BITSPERPIXEL(sdl.format)))};
    return true;
}

std::vector<DisplayMode> SdlDisplayModeSource::ListModes(SurfaceFormat format) {
    std::vector<DisplayMode> modes;
    const VideoSession video;
    if (!video.started()) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode sdl{};
        DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &sdl) != 0 || !ToDisplayMode(sdl, mode) || mode.format != format) continue;
        modes.push_back(mode);
    }
    return modes;
}
