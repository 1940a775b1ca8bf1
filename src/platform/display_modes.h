#pragma once

#include <vector>

#include "platform/device_types.h"

// One display mode as the options dialog lists it: size in pixels, refresh rate in Hz (0 when the
// display does not say) and the device format it maps to.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    SurfaceFormat format = D3DFMT_UNKNOWN;

    bool operator==(const DisplayMode&) const = default;
};

// The modes of the first display. The SDL source is the real one; tests give their own.
class DisplayModeSource {
public:
    virtual ~DisplayModeSource() = default;
    // The desktop's mode; false when there is no video system or the display does not say.
    virtual bool GetDesktopMode(DisplayMode& mode) = 0;
    // Every mode the display lists that maps to `format`, in the display's own order.
    virtual std::vector<DisplayMode> ListModes(SurfaceFormat format) = 0;
};

// The device format of a pixel depth: 24 or 32 bits are D3DFMT_X8R8G8B8, 15 or 16 bits
// D3DFMT_R5G6B5, anything else D3DFMT_UNKNOWN (not offered).
SurfaceFormat FormatForBitsPerPixel(int bitsPerPixel);

// The display modes SDL reports for display 0.
//
// How it differs from SDL underneath, and why:
// - SDL names a pixel format per mode; several of them (RGB888, RGBX8888, BGR888, ...) are one
//   device format here, so one size and rate can come back more than once. The caller removes
//   the repeats.
// - Modes of size 0 (the offscreen driver lists one 0 x 0 mode) and of other depths are skipped.
// - The video system is started for each query only (before the game window exists), so that
//   while the options window waits an interrupt or a termination ends the program as usual.
class SdlDisplayModeSource : public DisplayModeSource {
public:
    // The video system can be started.
    bool HasVideo() const;

    bool GetDesktopMode(DisplayMode& mode) override;
    std::vector<DisplayMode> ListModes(SurfaceFormat format) override;
};
