/*
 * Turns ARGB words into image files in memory and puts them on disk in a temporary folder. PNG,
 * JPEG, BMP and TGA go through stb_image_write, which wants RGBA bytes and hands its output to
 * Append; the two DDS forms are put together here from a header and raw data. WritePng chains
 * encoding and writing for tests that need a path.
 */
#include "test_images.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Callback for stb, which may deliver one image in several pieces; context is the vector that
// collects them.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Low byte first, as DDS requires: 0x31545844 is written as 44 58 54 31, the letters "DXT1".
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Gives 128 bytes: the 4-byte magic and 31 words, which make up the 124 stated as the header's
// size. The 32 further down is likewise the size of the eight-word pixel format it starts. A word
// added or dropped would shift the pixel data.
std::vector<uint8_t> DdsHeader(int width, int height, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                               uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    PutU32(out, 124);
    PutU32(out, 0x1007);  // caps, height, width, pixel format
    PutU32(out, static_cast<uint32_t>(height));
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 1);
    for (int i = 0; i < 11; ++i) PutU32(out, 0);
    PutU32(out, 32);
    PutU32(out, pfFlags);
    PutU32(out, fourCC);
    PutU32(out, bits);
    PutU32(out, r);
    PutU32(out, g);
    PutU32(out, b);
    PutU32(out, a);
    PutU32(out, 0x1000);
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    return out;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: 0xFFFF8040 gives 31, 32
// and 8, packed as 0xFC08.
uint16_t To565(uint32_t argb) {
    return static_cast<uint16_t>(((argb >> 19) & 31) << 11 | ((argb >> 10) & 63) << 5 | ((argb >> 3) & 31));
}

}  // namespace

// argb must hold at least width * height words, because the encoders go by the dimensions and not
// by the vector's size.
std::vector<uint8_t> EncodeTestImage(TestImageFormat format, int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    switch (format) {
    case TestImageFormat::Png: stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4); break;
    case TestImageFormat::Jpeg: stbi_write_jpg_to_func(Append, &out, width, height, 4, rgba.data(), 100); break;
    case TestImageFormat::Bmp: stbi_write_bmp_to_func(Append, &out, width, height, 4, rgba.data()); break;
    case TestImageFormat::Tga: stbi_write_tga_to_func(Append, &out, width, height, 4, rgba.data()); break;
    case TestImageFormat::DdsArgb:
        // The masks describe the word as PutU32 stores it, so pixels need no reordering; their
        // bytes land in the file as B, G, R, A.
        out = DdsHeader(width, height, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        for (uint32_t p : argb) PutU32(out, p);
        break;
    case TestImageFormat::DdsDxt1:
        out = DdsHeader(width, height, 0x4, 0x31545844, 0, 0, 0, 0, 0);
        // Rounds up to whole blocks: a width of 5 gives 2. The sampled pixel is a block's top left
        // one, so it lies inside the picture even when the block does not.
        for (int by = 0; by < (height + 3) / 4; ++by)
            for (int bx = 0; bx < (width + 3) / 4; ++bx) {
                const uint16_t c = To565(argb[size_t(by * 4) * width + bx * 4]);
                // Both end points equal and every index 0: the whole block is that colour.
                out.push_back(static_cast<uint8_t>(c));
                out.push_back(static_cast<uint8_t>(c >> 8));
                out.push_back(static_cast<uint8_t>(c));
                out.push_back(static_cast<uint8_t>(c >> 8));
                PutU32(out, 0);
            }
        break;
    }
    return out;
}

void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    // The stream closes on return, so the bytes have been handed to the system before a loader
    // opens the path.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TempFolder::TempFolder() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/game-images-XXXXXX";
    path_ = mkdtemp(pattern);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::WritePng(const std::string& name, int width, int height, const std::vector<uint32_t>& argb) const {
    const auto file = path_ / name;
    WriteTestFile(file, EncodeTestImage(TestImageFormat::Png, width, height, argb));
    return file.string();
}
