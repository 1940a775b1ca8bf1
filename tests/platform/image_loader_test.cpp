/*
 * Encodes small known pictures, decodes them again and compares the pixels, so the encoder in the
 * test helpers and the decoder check each other. DecodeImage is tested alone for pixel order,
 * alpha, block compression and bad input. PrepareTextureImage is tested for what it adds on top:
 * sides rounded up to powers of two and the colour key. The damage tests ask for a clean refusal
 * or a consistent image, not for a particular picture.
 */
#include "platform/image_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_images.h"

namespace {

// Pixels are 0xAARRGGBB, so these four are fully opaque.
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

// 16 x 16: red, green across the top half; blue, white across the bottom half.
std::vector<uint32_t> Quadrants() {
    // Stored row by row from the top, so pixel (x, y) is at y * 16 + x.
    std::vector<uint32_t> p(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p[y * 16 + x] = y < 8 ? (x < 8 ? RED : GREEN) : (x < 8 ? BLUE : WHITE);
    return p;
}

struct FormatCase {
    const char* name;
    TestImageFormat format;
    int tolerance;  // per channel: JPEG is lossy
};

// DXT1 can be held to tolerance 0 because the 8 x 8 quadrants line up with its 4 x 4 blocks: a
// block has a single colour, and full or zero channels survive 5:6:5 storage exactly.
const FormatCase FORMATS[] = {
    {"PNG", TestImageFormat::Png, 0},        {"JPEG", TestImageFormat::Jpeg, 8},
    {"BMP", TestImageFormat::Bmp, 0},        {"TGA", TestImageFormat::Tga, 0},
    {"DDS A8R8G8B8", TestImageFormat::DdsArgb, 0}, {"DDS DXT1", TestImageFormat::DdsDxt1, 0},
};

// Returns the largest difference found in one channel, alpha included. 0xFFFF0000 against
// 0xFFFE0003 differs by 0, 1, 0 and 3, giving 3. The casts to int keep the subtraction from
// wrapping below zero.
int ChannelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

}  // namespace

TEST(ImageLoader, EveryFormatDecodesThePatternTopRowFirst) {
    const std::vector<uint32_t> pattern = Quadrants();
    for (const FormatCase& c : FORMATS) {
        const std::vector<uint8_t> bytes = EncodeTestImage(c.format, 16, 16, pattern);
        Image image;
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image)) << c.name;
        ASSERT_EQ(image.width, 16u) << c.name;
        ASSERT_EQ(image.height, 16u) << c.name;
        int worst = 0;
        for (size_t i = 0; i < pattern.size(); ++i) worst = std::max(worst, ChannelDistance(image.pixels[i], pattern[i]));
        EXPECT_LE(worst, c.tolerance) << c.name;
        EXPECT_LE(ChannelDistance(image.pixels[0], RED), c.tolerance) << c.name << ": first pixel is the top left";
    }
}

TEST(ImageLoader, AlphaSurvivesInTheFormatsThatCarryIt) {
    // Four different channel values reveal swapped channels, and the half alpha reveals colours
    // multiplied by alpha. One pixel is fully transparent.
    std::vector<uint32_t> pattern(16, 0x80123456);
    pattern[5] = 0x00000000;
    for (TestImageFormat format : {TestImageFormat::Png, TestImageFormat::Tga, TestImageFormat::DdsArgb}) {
        const auto bytes = EncodeTestImage(format, 4, 4, pattern);
        Image image;
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image));
        EXPECT_EQ(image.pixels, pattern);
    }
}

TEST(ImageLoader, DxtAlphaBlocksDecode) {
    // One 4 x 4 block each: DXT3 with explicit 4-bit alpha, DXT5 with interpolated alpha.
    auto header = EncodeTestImage(TestImageFormat::DdsDxt1, 4, 4, std::vector<uint32_t>(16, RED));
    // Keeps the 4-byte magic and the 124-byte DDS header and drops the DXT1 block after them.
    header.resize(128);
    std::vector<uint8_t> dxt3 = header, dxt5 = header;
    // The format code is at offset 84, so changing its fourth character turns DXT1 into DXT3 or
    // DXT5.
    dxt3[84 + 3] = '3';
    dxt5[84 + 3] = '5';
    // The end points are little-endian: 0x00, 0xF8 is 0xF800, full red in 5:6:5.
    const uint8_t color[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};  // red end points, index 0
    // DXT3: alpha nibbles 0, 15, 0, 15, ...
    for (int i = 0; i < 8; ++i) dxt3.push_back(0xF0);
    dxt3.insert(dxt3.end(), color, color + 8);
    // DXT5: a0 = 255, a1 = 0, every index 1 (alpha a1 = 0).
    const uint8_t alpha5[8] = {255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24};
    // Indices take 3 bits each: 001 repeated eight times is 0x249249, stored low byte first as
    // 0x49, 0x92, 0x24. The alpha half comes before the colour half.
    dxt5.insert(dxt5.end(), alpha5, alpha5 + 8);
    dxt5.insert(dxt5.end(), color, color + 8);
    Image image;
    ASSERT_TRUE(DecodeImage(dxt3.data(), dxt3.size(), image));
    // The low nibble of 0xF0 belongs to the first pixel, so pixel 0 has alpha 0 and pixel 1 has
    // 15, widened to 255.
    EXPECT_EQ(image.pixels[0], 0x00FF0000u);
    EXPECT_EQ(image.pixels[1], 0xFFFF0000u);
    ASSERT_TRUE(DecodeImage(dxt5.data(), dxt5.size(), image));
    for (uint32_t p : image.pixels) EXPECT_EQ(p, 0x00FF0000u);
}

TEST(ImageLoader, SidesAreRoundedUpToPowersOfTwoAndThePictureStretched) {
    std::vector<uint32_t> pattern(24 * 40, GREEN);
    for (int x = 0; x < 24; ++x) pattern[x] = RED;  // top row red
    const auto bytes = EncodeTestImage(TestImageFormat::Png, 24, 40, pattern);
    Image image;
    ASSERT_TRUE(PrepareTextureImage(bytes.data(), bytes.size(), 0, image));
    EXPECT_EQ(image.width, 32u);
    EXPECT_EQ(image.height, 64u);
    EXPECT_EQ(image.pixels[0], RED);
    // The last column of the top row is red only if the picture was stretched; padding from 24 to
    // 32 would leave something else there.
    EXPECT_EQ(image.pixels[31], RED);
    EXPECT_EQ(image.pixels[size_t(63) * 32 + 31], GREEN);
    EXPECT_EQ(NextPowerOfTwo(32), 32u);
    EXPECT_EQ(NextPowerOfTwo(33), 64u);
    EXPECT_EQ(NextPowerOfTwo(1), 1u);
}

TEST(ImageLoader, OnlyExactOpaqueMagentaBecomesTransparentBlack) {
    // The second pixel misses the key by one step of blue and the third only by its alpha. A 2 x 2
    // picture needs no stretching, so no blending disturbs the comparison.
    const std::vector<uint32_t> pattern = {COLOR_KEY_MAGENTA, 0xFFFF00FE, 0x7FFF00FF, WHITE};
    const auto bytes = EncodeTestImage(TestImageFormat::Png, 2, 2, pattern);
    Image image;
    ASSERT_TRUE(PrepareTextureImage(bytes.data(), bytes.size(), COLOR_KEY_MAGENTA, image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x00000000, 0xFFFF00FE, 0x7FFF00FF, WHITE}));
}

TEST(ImageLoader, TruncatedFilesOfEveryFormatFail) {
    const std::vector<uint32_t> pattern = Quadrants();
    for (const FormatCase& c : FORMATS) {
        const auto bytes = EncodeTestImage(c.format, 16, 16, pattern);
        // From no bytes at all to a file that lacks just its last 13, where the header is whole
        // and only the end of the data is gone.
        for (size_t length : {size_t(0), size_t(2), size_t(10), size_t(20), bytes.size() / 2, bytes.size() - 13}) {
            Image image;
            EXPECT_FALSE(DecodeImage(bytes.data(), length, image)) << c.name << " cut to " << length;
            EXPECT_TRUE(image.pixels.empty());
        }
    }
}

TEST(ImageLoader, DamagedFilesNeverCrashAndHugeSidesAreRefused) {
    const std::vector<uint32_t> pattern = Quadrants();
    // A fixed start makes the same damage come back on every run, so a failure can be repeated.
    uint32_t lcg = 12345;
    for (const FormatCase& c : FORMATS) {
        const auto original = EncodeTestImage(c.format, 16, 16, pattern);
        for (int round = 0; round < 200; ++round) {
            auto bytes = original;
            for (int flips = 0; flips < 4; ++flips) {
                lcg = lcg * 1103515245u + 12345u;
                // The byte and the bit are taken from above the lowest bits, which repeat after
                // very few steps in a generator modulo 2^32.
                bytes[(lcg >> 8) % bytes.size()] ^= static_cast<uint8_t>(1u << ((lcg >> 4) % 8));
            }
            Image image;
            // Some damage still decodes, to a wrong picture; then only the pixel count has to
            // match the sides.
            if (DecodeImage(bytes.data(), bytes.size(), image)) {
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * image.height) << c.name;
            }
        }
    }
    // A DDS header claiming 65536 x 65536 pixels.
    auto dds = EncodeTestImage(TestImageFormat::DdsArgb, 4, 4, std::vector<uint32_t>(16, RED));
    // Height is at offset 12 and width at 16, little-endian, so setting the third byte adds 65536
    // to the stored 4. Multiplied in 32 bits, 65540 x 65540 would wrap to 524304 and look
    // harmless.
    dds[12 + 2] = 1;
    dds[16 + 2] = 1;
    Image image;
    EXPECT_FALSE(DecodeImage(dds.data(), dds.size(), image));
}

TEST(ImageLoader, FilesAreReadWithBackslashesAsSlashes) {
    TempFolder folder;
    const std::string path = folder.WritePng("pic.png", 2, 2, std::vector<uint32_t>(4, BLUE));
    std::string windowsStyle = path;
    for (char& ch : windowsStyle)
        if (ch == '/') ch = '\\';
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(windowsStyle, bytes));
    Image image;
    EXPECT_TRUE(DecodeImage(bytes.data(), bytes.size(), image));
    EXPECT_FALSE(ReadFileBytes((folder.path() / "missing.png").string(), bytes));
}
