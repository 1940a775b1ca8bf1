// DirectDraw Surface files: the first level of an uncompressed 32- or 24-bit surface with any
// channel masks, or of a DXT1, DXT3 or DXT5 compressed one (decoded here).
#include <cstring>

#include "platform/image_decoders.h"

namespace {

// The 4-byte signature plus the 124-byte header; pixel data starts here.
constexpr size_t HEADER_BYTES = 128;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t ReadU16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Puts the first character in the lowest byte, as ReadU32 does, so the result compares directly
// with a code read from the header.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// The value of `pixel` under `mask`, scaled to 0..255; `absent` when the mask is empty.
uint32_t Channel(uint32_t pixel, uint32_t mask, uint32_t absent) {
    if (mask == 0) return absent;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // The largest value the mask can hold, assuming its bits are contiguous. 64 bits keep value *
    // 255 from overflowing with a wide mask.
    const uint64_t max = uint64_t(mask) >> shift;
    const uint64_t value = (uint64_t(pixel) & mask) >> shift;
    // Adding half the divisor rounds to nearest: under mask 0xF800 a value of 16 gives (4080 + 15)
    // / 31 = 132.
    return static_cast<uint32_t>((value * 255 + max / 2) / max);
}

// Scales 5, 6 and 5 bits to full bytes, so 31 and 63 become exactly 255; 0xF800 gives 0xFF0000.
uint32_t Expand565(uint32_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return (r * 255 + 15) / 31 << 16 | (g * 255 + 31) / 63 << 8 | (b * 255 + 15) / 31;
}

// The weights must add up to `total`, which keeps each byte within 255 and out of its neighbour.
// Mixing 255 and 0 as 2:1 gives (510 + 1) / 3 = 170. Alpha is left 0 for the caller to set.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb + total / 2) / total;
        result |= v << shift;
    }
    return result;
}

// The 16 colours (alpha 255, or 0 for DXT1's transparent entry) of a colour block.
void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint32_t out[16]) {
    const uint32_t c0 = ReadU16(block), c1 = ReadU16(block + 2);
    uint32_t palette[4];
    palette[0] = 0xFF000000u | Expand565(c0);
    palette[1] = 0xFF000000u | Expand565(c1);
    // The order of the two stored colours selects the mode: first larger means two blends at
    // thirds, otherwise one midpoint and a transparent entry. DXT3 and DXT5 carry their own alpha
    // and always use the first.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = 0xFF000000u | Mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = 0xFF000000u | Mix(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = 0xFF000000u | Mix(palette[0], palette[1], 1, 1, 2);
        palette[3] = 0;
    }
    const uint32_t indices = ReadU32(block + 4);
    // Two bits per pixel from the lowest up, row by row: pixel 5 (second row, second column) uses
    // bits 10 and 11.
    for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeAlphaDxt3(const uint8_t* block, uint32_t colors[16]) {
    for (int i = 0; i < 16; ++i) {
        // Each byte holds two pixels, the low four bits first; multiplying by 17 spreads 0..15
        // over 0..255, so 8 becomes 136.
        const uint32_t a4 = (block[i / 2] >> (4 * (i & 1))) & 0xF;
        colors[i] = (colors[i] & 0x00FFFFFFu) | (a4 * 17) << 24;
    }
}

void DecodeAlphaDxt5(const uint8_t* block, uint32_t colors[16]) {
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t palette[8] = {a0, a1};
    // A larger first endpoint gives six blends between the two: 255 and 0 make entry 2 (1530 + 3)
    // / 7 = 219. Otherwise, equal endpoints included, there are four blends plus fixed 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The sixteen 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are
    // gathered first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) colors[i] = (colors[i] & 0x00FFFFFFu) | palette[(bits >> (3 * i)) & 7] << 24;
}

bool DecodeCompressed(const uint8_t* data, size_t size, uint32_t fourCC, uint32_t width, uint32_t height, Image& out) {
    const size_t blockBytes = fourCC == FourCC('D', 'X', 'T', '1') ? 8 : 16;
    // Partial blocks count whole: a width of 5 needs 2 blocks.
    const size_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    // DecodeDds has checked that size covers the header, so the subtraction cannot wrap.
    if (size - HEADER_BYTES < blocksX * blocksY * blockBytes) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    const uint8_t* block = data + HEADER_BYTES;
    for (size_t by = 0; by < blocksY; ++by) {
        for (size_t bx = 0; bx < blocksX; ++bx, block += blockBytes) {
            uint32_t colors[16];
            if (blockBytes == 8) {
                DecodeColorBlock(block, true, colors);
            } else {
                // The first 8 bytes of a 16-byte block hold alpha, the last 8 colour. Colours go
                // first because the alpha step replaces their top byte.
                DecodeColorBlock(block + 8, false, colors);
                if (fourCC == FourCC('D', 'X', 'T', '5')) DecodeAlphaDxt5(block, colors);
                else DecodeAlphaDxt3(block, colors);
            }
            for (size_t py = 0; py < 4; ++py)
                for (size_t px = 0; px < 4; ++px) {
                    const size_t x = bx * 4 + px, y = by * 4 + py;
                    // Drops the pixels of edge blocks that lie outside the picture.
                    if (x < width && y < height) out.pixels[y * width + x] = colors[py * 4 + px];
                }
        }
    }
    return true;
}

}  // namespace

bool DecodeDds(const uint8_t* data, size_t size, Image& out) {
    if (size < HEADER_BYTES || std::memcmp(data, "DDS ", 4) != 0) return false;
    const uint8_t* header = data + 4;
    if (ReadU32(header) != 124 || ReadU32(header + 72) != 32) return false;
    const uint32_t height = ReadU32(header + 8), width = ReadU32(header + 12);
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    // The pixel format block: its own size, flags, four-character code, bit count, then the red,
    // green, blue and alpha masks.
    const uint8_t* format = header + 72;
    const uint32_t flags = ReadU32(format + 4);
    if (flags & DDPF_FOURCC) {
        const uint32_t fourCC = ReadU32(format + 8);
        if (fourCC != FourCC('D', 'X', 'T', '1') && fourCC != FourCC('D', 'X', 'T', '3') &&
            fourCC != FourCC('D', 'X', 'T', '5'))
            return false;
        return DecodeCompressed(data, size, fourCC, width, height, out);
    }
    if (!(flags & DDPF_RGB)) return false;
    const uint32_t bits = ReadU32(format + 12);
    if (bits != 32 && bits != 24) return false;
    const uint32_t rMask = ReadU32(format + 16), gMask = ReadU32(format + 20), bMask = ReadU32(format + 24);
    const uint32_t aMask = (flags & DDPF_ALPHAPIXELS) ? ReadU32(format + 28) : 0;
    const size_t bytesPerPixel = bits / 8;
    // A 24-bit pixel has no top byte, so a mask reaching into it cannot be met.
    if (bits == 24 && ((rMask | gMask | bMask | aMask) >> 24) != 0) return false;
    // Rows are taken as packed without padding, and bytes after the first level are ignored. `out`
    // is untouched until this check passes.
    if (size - HEADER_BYTES < size_t(width) * height * bytesPerPixel) return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    const uint8_t* p = data + HEADER_BYTES;
    for (size_t i = 0; i < out.pixels.size(); ++i, p += bytesPerPixel) {
        const uint32_t pixel = bytesPerPixel == 4 ? ReadU32(p) : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        // Packs as 0xAARRGGBB; a missing alpha mask makes the pixel opaque, a missing colour mask
        // leaves that channel 0.
        out.pixels[i] = Channel(pixel, aMask, 255) << 24 | Channel(pixel, rMask, 0) << 16 | Channel(pixel, gMask, 0) << 8 |
                        Channel(pixel, bMask, 0);
    }
    return true;
}
