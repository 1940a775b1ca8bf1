// The CPU's mip levels: rows averaged first, then the two rows, each rounded half up, per channel.
#include "platform/mip_levels.h"

#include <gtest/gtest.h>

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
