// BMP and TGA through stb_image, built here with only those two readers; run-length palette BMPs
// go to our own reader.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
// Has to stand before the include, because stb_image reads it while being compiled. It bounds each
// side inside the decoder, in addition to the MAX_IMAGE_SIDE checks below.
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

// stb_image reads past the end of a short file as zeros; these checks make sure the file holds
// every pixel its header promises before it is decoded.
namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters. No bounds are
// checked here: callers compare the size first.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

bool BmpIsComplete(const uint8_t* data, size_t size) {
    // 26 bytes cover the 14-byte file header and the smallest info header, 12 bytes long.
    if (size < 26) return false;
    const uint64_t offset = U32(data + 10), infoSize = U32(data + 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (infoSize == 12) {
        width = U16(data + 18);
        height = U16(data + 20);
        bits = U16(data + 24);
    } else {
        // The longer header is read up to its compression field, which ends at byte 34.
        if (size < 34) return false;
        width = static_cast<int32_t>(U32(data + 18));
        height = static_cast<int32_t>(U32(data + 22));
        bits = U16(data + 28);
        compression = U32(data + 30);
    }
    // A negative height means rows stored top-down, so both signs are held to the limit. The
    // 64-bit type keeps -height from overflowing, and the bounds keep the size product below
    // small.
    if (width <= 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || -height > MAX_IMAGE_SIDE)
        return false;
    // Other compressions (JPEG or PNG inside a BMP) are refused by the decoder itself.
    if (compression != 0 && compression != 3) return true;
    // Rows are padded to whole groups of 32 bits: 3 pixels of 24 bits are 72 bits, rounded up to
    // 96, so 12 bytes.
    const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    return offset + rowBytes * uint64_t(height < 0 ? -height : height) <= size;
}

bool TgaIsComplete(const uint8_t* data, size_t size) {
    if (size < 18) return false;
    const uint32_t type = data[2], width = U16(data + 12), height = U16(data + 14), bits = data[16];
    // Pixels start after the 18-byte header, the id text and the color map. A map of 256 entries
    // of 24 bits adds 768 bytes.
    uint64_t offset = 18 + uint64_t(data[0]);
    if (data[1]) offset += uint64_t(U16(data + 5)) * ((data[7] + 7u) / 8);
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    const uint64_t pixelBytes = (bits + 7u) / 8, pixels = uint64_t(width) * height;
    if (pixelBytes == 0) return false;
    // Types below 8 are not run-length coded, so their length follows from the dimensions; the
    // others must be walked packet by packet.
    if (type < 8) return offset + pixels * pixelBytes <= size;
    for (uint64_t done = 0; done < pixels;) {
        if (offset >= size) return false;
        const uint8_t packet = data[offset++];
        const uint64_t count = (packet & 0x7Fu) + 1u;
        // The high bit marks a run, which stores one pixel however long it is. With 3-byte pixels,
        // 0x82 stands for 3 pixels in 3 bytes, while 0x02 stands for 3 pixels in 9 bytes.
        offset += packet & 0x80 ? pixelBytes : count * pixelBytes;
        if (offset > size) return false;
        done += count;
    }
    return true;
}

}  // namespace

bool DecodeBmpOrTga(const uint8_t* data, size_t size, Image& out) {
    // stb_image takes the length as an int.
    if (size > static_cast<size_t>(INT_MAX)) return false;
    if (IsRunLengthBmp(data, size)) return DecodeBmpRle(data, size, out);
    // TGA has no signature at its start, so whatever lacks the BM mark is tried as TGA.
    const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (bmp ? !BmpIsComplete(data, size) : !TgaIsComplete(data, size)) return false;
    int w = 0, h = 0, components = 0;
    const int length = static_cast<int>(size);
    // Reads only the header, so the dimensions are checked before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &components)) return false;
    if (w <= 0 || h <= 0 || w > static_cast<int>(MAX_IMAGE_SIDE) || h > static_cast<int>(MAX_IMAGE_SIDE)) return false;
    unsigned char* rgba = stbi_load_from_memory(data, length, &w, &h, &components, 4);
    if (!rgba) return false;
    out.width = static_cast<uint32_t>(w);
    out.height = static_cast<uint32_t>(h);
    out.pixels.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        // Reorders the bytes R, G, B, A into one ARGB number: 11 22 33 FF becomes 0xFF112233.
        out.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}
