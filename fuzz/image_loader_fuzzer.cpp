// Feeds arbitrary bytes to the texture loader's memory entry point: decoding of every format,
// the colour key and the power-of-two resampling.
#include <cstddef>
#include <cstdint>

#include "platform/image_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    if (PrepareTextureImage(data, size, COLOR_KEY_MAGENTA, image)) {
        // A decoded picture always has whole power-of-two sides and every pixel.
        if (image.width == 0 || image.height == 0 || (image.width & (image.width - 1)) != 0 ||
            (image.height & (image.height - 1)) != 0 || image.pixels.size() != size_t(image.width) * image.height)
            __builtin_trap();
    }
    return 0;
}
