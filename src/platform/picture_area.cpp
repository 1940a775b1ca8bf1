#include "platform/picture_area.h"

#include <cstdint>

IntRect FitPictureInArea(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return IntRect{0, 0, areaWidth > 0 ? areaWidth : 0, areaHeight > 0 ? areaHeight : 0};
    // Whole-number arithmetic, so the device's blit and the cursor's mapping agree to the pixel.
    int64_t width = areaWidth, height = areaHeight;
    if (int64_t(areaWidth) * pictureHeight > int64_t(areaHeight) * pictureWidth)
        width = int64_t(areaHeight) * pictureWidth / pictureHeight;  // bars left and right
    else
        height = int64_t(areaWidth) * pictureHeight / pictureWidth;  // bars above and below
    const int left = static_cast<int>((areaWidth - width) / 2), top = static_cast<int>((areaHeight - height) / 2);
    return IntRect{left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
}
