// PNG through libpng's memory reader; every colour type is delivered as 8-bit B, G, R, A bytes,
// which are the ARGB words of a little-endian machine.
#include <png.h>

#include <cstring>

#include "platform/image_decoders.h"

bool DecodePng(const uint8_t* data, size_t size, Image& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (image.width == 0 || image.height == 0 || image.width > MAX_IMAGE_SIDE || image.height > MAX_IMAGE_SIDE) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    out.width = image.width;
    out.height = image.height;
    out.pixels.assign(size_t(image.width) * image.height, 0);
    const bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
