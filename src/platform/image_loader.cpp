/*
 * Turns the bytes of a picture file into an ARGB image ready to be a texture. DecodeImage picks a
 * reader by the leading bytes and checks its result; PrepareTextureImage then applies the colour
 * key and stretches the picture to power-of-two sides. No state is kept between calls, so separate
 * threads may work on separate images.
 */
#include "platform/image_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/data_file.h"
#include "platform/image_decoders.h"

namespace {

constexpr size_t MAX_FILE_BYTES = 256u << 20;

bool StartsWith(const uint8_t* data, size_t size, const char* signature, size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    if (!data || size == 0) return false;
    bool ok = false;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) ok = DecodePng(data, size, out);
    else if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) ok = DecodeJpeg(data, size, out);
    else if (StartsWith(data, size, "DDS ", 4)) ok = DecodeDds(data, size, out);
    else ok = DecodeBmpOrTga(data, size, out);
    // Later code indexes pixels by width and height alone, so a reader's success counts only when
    // the buffer holds exactly one word per pixel.
    if (!ok || out.width == 0 || out.height == 0 || out.width > MAX_IMAGE_SIDE || out.height > MAX_IMAGE_SIDE ||
        out.pixels.size() != size_t(out.width) * out.height) {
        out = Image{};
        return false;
    }
    return true;
}

void ApplyColorKey(Image& image, uint32_t key) {
    for (uint32_t& p : image.pixels)
        if (p == key) p = 0;
}

// Doubles from 1, so 300 gives 512 and 256 stays 256. The stop at 2^31 matters: one more shift
// would make p zero and the loop endless.
uint32_t NextPowerOfTwo(uint32_t value) {
    uint32_t p = 1;
    while (p < value && p < (1u << 31)) p <<= 1;
    return p;
}

// Needs at least one pixel, as DecodeImage guarantees: with a side of 0, maxX or maxY would be -1
// and the clamp range invalid.
Image ResampleToPowerOfTwo(Image image) {
    const uint32_t w = NextPowerOfTwo(image.width), h = NextPowerOfTwo(image.height);
    if (w == image.width && h == image.height) return image;  // moved out, not copied
    Image out;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * h);
    const double sx = double(image.width) / w, sy = double(image.height) / h;
    const int maxX = static_cast<int>(image.width) - 1, maxY = static_cast<int>(image.height) - 1;
    for (uint32_t y = 0; y < h; ++y) {
        // Pixel centres of the target mapped onto the source.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(maxY));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, maxY);
        const double ty = fy - y0;
        for (uint32_t x = 0; x < w; ++x) {
            // Widening 3 pixels to 4 gives sx = 0.75: x = 0 maps to -0.125, held at 0, and x = 3
            // maps to 2.125, held at 2, so edges repeat the border pixel.
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(maxX));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, maxX);
            const double tx = fx - x0;
            const uint32_t p00 = image.pixels[size_t(y0) * image.width + x0];
            const uint32_t p10 = image.pixels[size_t(y0) * image.width + x1];
            const uint32_t p01 = image.pixels[size_t(y1) * image.width + x0];
            const uint32_t p11 = image.pixels[size_t(y1) * image.width + x1];
            uint32_t result = 0;
            // Blends each 8-bit channel by itself, alpha included; adding 0.5 makes the cast round
            // to nearest.
            for (int shift = 0; shift < 32; shift += 8) {
                const double top = ((p00 >> shift) & 0xFF) * (1 - tx) + ((p10 >> shift) & 0xFF) * tx;
                const double bottom = ((p01 >> shift) & 0xFF) * (1 - tx) + ((p11 >> shift) & 0xFF) * tx;
                const double v = top * (1 - ty) + bottom * ty;
                result |= static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)) << shift;
            }
            out.pixels[size_t(y) * w + x] = result;
        }
    }
    return out;
}

bool PrepareTextureImage(const uint8_t* data, size_t size, uint32_t colorKey, Image& out) {
    Image decoded;
    if (!DecodeImage(data, size, decoded)) return false;
    // The key must go before resampling, which blends neighbours into colours that no longer equal
    // it. A key of 0 means no keying.
    if (colorKey != 0) ApplyColorKey(decoded, colorKey);
    out = ResampleToPowerOfTwo(std::move(decoded));
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    return ReadDataFile(name, MAX_FILE_BYTES, out) == DATA_FILE_OK;
}

bool ImageFileDecodes(const std::string& path) {
    std::vector<uint8_t> bytes;
    Image image;
    return ReadFileBytes(path, bytes) && DecodeImage(bytes.data(), bytes.size(), image);
}
