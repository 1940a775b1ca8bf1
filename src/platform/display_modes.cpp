#include "platform/display_modes.h"

#include <SDL.h>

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

SurfaceFormat FormatForBitsPerPixel(int bitsPerPixel) {
    if (bitsPerPixel >= 24 && bitsPerPixel <= 32) return D3DFMT_X8R8G8B8;
    if (bitsPerPixel == 15 || bitsPerPixel == 16) return D3DFMT_R5G6B5;
    return D3DFMT_UNKNOWN;
}

SdlDisplayModeSource::SdlDisplayModeSource() { videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

SdlDisplayModeSource::~SdlDisplayModeSource() {
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDisplayModeSource::GetDesktopMode(DisplayMode& mode) {
    SDL_DisplayMode sdl{};
    if (!videoStarted_ || SDL_GetDesktopDisplayMode(0, &sdl) != 0) return false;
    // A desktop of a depth the list does not offer still has a size and rate worth showing.
    mode = DisplayMode{sdl.w, sdl.h, sdl.refresh_rate > 0 ? sdl.refresh_rate : 0,
                       FormatForBitsPerPixel(static_cast<int>(SDL_BITSPERPIXEL(sdl.format)))};
    return true;
}

std::vector<DisplayMode> SdlDisplayModeSource::ListModes(SurfaceFormat format) {
    std::vector<DisplayMode> modes;
    if (!videoStarted_) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode sdl{};
        DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &sdl) != 0 || !ToDisplayMode(sdl, mode) || mode.format != format) continue;
        modes.push_back(mode);
    }
    return modes;
}
