// BMP and TGA through stb_image, built here with only those two readers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 4096
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

#include "platform/image_decoders.h"

bool DecodeBmpOrTga(const uint8_t* data, size_t size, Image& out) {
    if (size > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, components = 0;
    const int length = static_cast<int>(size);
    if (!stbi_info_from_memory(data, length, &w, &h, &components)) return false;
    if (w <= 0 || h <= 0 || w > static_cast<int>(MAX_IMAGE_SIDE) || h > static_cast<int>(MAX_IMAGE_SIDE)) return false;
    unsigned char* rgba = stbi_load_from_memory(data, length, &w, &h, &components, 4);
    if (!rgba) return false;
    out.width = static_cast<uint32_t>(w);
    out.height = static_cast<uint32_t>(h);
    out.pixels.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        out.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}
