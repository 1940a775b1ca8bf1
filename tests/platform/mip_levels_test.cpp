// The CPU's mip levels: rows averaged first, then the two rows, each rounded half up, per channel.
#include "platform/mip_levels.h"

#include <gtest/gtest.h>

#include <random>

TEST(MipLevels, EachTexelIsTheRoundedMeanOfItsBlockRowsFirst) {
    struct Case {
        std::vector<uint32_t> source;
        uint32_t width, height;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        // (0 + 1 + 1) / 2 = 1 over (0 + 0 + 1) / 2 = 0 gives (1 + 0 + 1) / 2 = 1, where the mean of
        // all four (0.25) would round to 0; each channel on its own.
        {{0x00000001, 0x00000100, 0x00000000, 0x00010000}, 2, 2, {0x00010101}},
        {{0xFF000000, 0x01000000, 0x00FF00FF, 0x0000FF01}, 2, 2, {0x40404040}},
        // A side of 1 stays 1: only the other side is halved.
        {{0xFF102030, 0xFF302010, 0x00000000, 0x02020202}, 4, 1, {0xFF202020, 0x01010101}},
        {{0x10101010, 0x20202020}, 1, 2, {0x18181818}},
        {{0xABCDEF01}, 1, 1, {0xABCDEF01}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out;
        HalveMipLevel(c.source.data(), c.width, c.height, out);
        EXPECT_EQ(out, c.expected) << c.width << " x " << c.height;
    }
}

TEST(MipLevels, EveryChannelOfRandomTexelsIsRoundedOnItsOwn) {
    // Channels near 255 are where a sum could spill into the next channel.
    std::mt19937 random(11);
    std::vector<uint32_t> source(16 * 8);
    for (uint32_t& texel : source) texel = random() | (random() % 4 == 0 ? 0xFFFFFFFFu : 0u);
    std::vector<uint32_t> out;
    HalveMipLevel(source.data(), 16, 8, out);
    ASSERT_EQ(out.size(), 8u * 4u);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const uint32_t a = source[2 * y * 16 + 2 * x], b = source[2 * y * 16 + 2 * x + 1];
            const uint32_t c = source[(2 * y + 1) * 16 + 2 * x], d = source[(2 * y + 1) * 16 + 2 * x + 1];
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t top = ((a >> shift & 0xFF) + (b >> shift & 0xFF) + 1) / 2;
                const uint32_t bottom = ((c >> shift & 0xFF) + (d >> shift & 0xFF) + 1) / 2;
                EXPECT_EQ(out[y * 8 + x] >> shift & 0xFF, (top + bottom + 1) / 2) << x << ", " << y << " bit " << shift;
            }
        }
    }
}
