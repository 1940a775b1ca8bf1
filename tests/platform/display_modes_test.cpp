// Display modes from SDL: which depths are offered, and what the offscreen driver lists.
#include "platform/display_modes.h"

#include <gtest/gtest.h>

TEST(DisplayModes, DepthsOf24Or32AreX8R8G8B8And15Or16AreR5G6B5AndOthersAreNotOffered) {
    const struct {
        int bits;
        SurfaceFormat format;
    } cases[] = {{32, D3DFMT_X8R8G8B8}, {24, D3DFMT_X8R8G8B8}, {16, D3DFMT_R5G6B5}, {15, D3DFMT_R5G6B5},
                 {8, D3DFMT_UNKNOWN},   {0, D3DFMT_UNKNOWN},   {30, D3DFMT_X8R8G8B8}, {12, D3DFMT_UNKNOWN}};
    // D3DFMT_UNKNOWN is the answer for a depth that is not offered, as for 12, 8 and 0 bits.
    for (const auto& c : cases) EXPECT_EQ(FormatForBitsPerPixel(c.bits), c.format) << c.bits << " bits";
}

TEST(DisplayModes, TheOffscreenDriversSingleModeOfSize0IsSkipped) {
    SdlDisplayModeSource source;
    // Without video the lists could be empty for another reason, so this must hold before they say
    // anything about the skipped mode.
    ASSERT_TRUE(source.HasVideo());
    EXPECT_TRUE(source.ListModes(D3DFMT_X8R8G8B8).empty());
    EXPECT_TRUE(source.ListModes(D3DFMT_R5G6B5).empty());
}
