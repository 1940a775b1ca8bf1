// PNG through libpng's classic reader over memory; every colour type and depth, interlaced or not,
// is delivered as 8-bit B, G, R, A bytes, which are the ARGB words of a little-endian machine.
// The classic path, not the simplified png_image API: libpng 1.6.39's simplified reader combines
// the Adam7 passes of 16-bit pictures wrongly when it scales them to 8 bits.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/image_decoders.h"

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// libpng reports errors by jumping back to the setjmp in ReadPng; warnings are not shown.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// A libpng error jumps back here, so nothing between the setjmp and the end owns a resource:
// the pixels belong to `out`, which the caller clears on failure.
bool ReadPng(png_structp png, png_infop info, Image& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    // Palette, low-depth grey and tRNS become 8-bit RGB(A); 16-bit samples are rounded to 8.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    // Each pass adds its pixels to the rows read by the passes before it.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(out.pixels.data() + size_t(y) * width), nullptr);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image& out) {
    MemoryReader reader{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    const bool ok = ReadPng(png, info, out);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) out = Image{};
    return ok;
}
