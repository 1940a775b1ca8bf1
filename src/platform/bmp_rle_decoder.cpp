// Run-length palette BMPs (RLE8 and RLE4), what image tools write for 8-bit and 4-bit BMPs.
// Every run is checked against the picture and the file; pixels the runs skip take palette entry 0.
#include <algorithm>

#include "platform/image_decoders.h"

namespace {

constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

class RunWriter {
public:
    RunWriter(Image& image, const uint32_t* palette, uint32_t paletteSize)
        : image_(image), palette_(palette), paletteSize_(paletteSize) {}

    // Pixels past the right edge are dropped; rows past the top end the picture.
    void Put(uint32_t index) {
        if (x_ < image_.width && y_ < image_.height) {
            const uint32_t colour = index < paletteSize_ ? palette_[index] : palette_[0];
            // Rows are stored bottom-up; Image is top row first.
            image_.pixels[size_t(image_.height - 1 - y_) * image_.width + x_] = colour;
        }
        ++x_;
    }
    void EndLine() {
        x_ = 0;
        ++y_;
    }
    void Skip(uint32_t dx, uint32_t dy) {
        x_ += dx;
        y_ += dy;
    }
    bool Full() const { return y_ >= image_.height; }

private:
    Image& image_;
    const uint32_t* palette_;
    uint32_t paletteSize_;
    uint32_t x_ = 0, y_ = 0;
};

}  // namespace

bool IsRunLengthBmp(const uint8_t* data, size_t size) {
    if (size < 34 || data[0] != 'B' || data[1] != 'M' || U32(data + 14) < 40) return false;
    const uint32_t compression = U32(data + 30);
    return compression == BI_RLE8 || compression == BI_RLE4;
}

bool DecodeBmpRle(const uint8_t* data, size_t size, Image& out) {
    if (!IsRunLengthBmp(data, size) || size < 54) return false;
    const uint64_t infoSize = U32(data + 14), offset = U32(data + 10);
    const int32_t width = static_cast<int32_t>(U32(data + 18)), height = static_cast<int32_t>(U32(data + 22));
    const uint32_t bits = U16(data + 28), compression = U32(data + 30);
    // Run-length pictures are always stored bottom-up (a negative height is not allowed).
    if (width <= 0 || height <= 0 || uint32_t(width) > MAX_IMAGE_SIDE || uint32_t(height) > MAX_IMAGE_SIDE) return false;
    if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4)) return false;
    const uint32_t maxColours = 1u << bits;
    uint32_t colours = U32(data + 46);
    if (colours == 0 || colours > maxColours) colours = maxColours;
    const uint64_t paletteStart = 14 + infoSize;
    if (paletteStart + uint64_t(colours) * 4 > size || offset > size) return false;
    uint32_t palette[256];
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* p = data + paletteStart + i * 4;
        palette[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    out.width = uint32_t(width);
    out.height = uint32_t(height);
    out.pixels.assign(size_t(width) * size_t(height), palette[0]);
    RunWriter writer(out, palette, colours);
    const bool four = compression == BI_RLE4;
    size_t at = static_cast<size_t>(offset);
    // The stream must reach its end-of-picture mark (or fill every row): a cut file is refused.
    while (!writer.Full()) {
        if (size - at < 2) return false;
        const uint32_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {  // encoded run: one index, or two alternating 4-bit indexes
            for (uint32_t i = 0; i < count; ++i) writer.Put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            writer.EndLine();
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (size - at < 2) return false;
            writer.Skip(data[at], data[at + 1]);
            at += 2;
        } else {  // absolute run of `value` indexes, padded to a whole 16-bit word
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (size - at < padded) return false;
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t byte = data[at + (four ? i / 2 : i)];
                writer.Put(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            at += padded;
        }
    }
    return true;
}
