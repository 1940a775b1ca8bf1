// Every asset the program names exists in the data tree (tests start there) and reads with the
// game's own loaders. Add a line to the tables when a new asset is named.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_loader.h"
#include "render/font_metrics.h"
#include "world/blocks_file.h"
#include "world/level_manifest.h"

namespace {

struct ImageAsset {
    const char* path;
    uint32_t width, height;  // 0: any power of two
};

// The images of the renderer, the font, the menus and the widgets.
const ImageAsset IMAGES[] = {
    {"engine/cursor.png", 32, 32},
    {"engine/flare.dds", 256, 256},
    {"other/cursor.png", 32, 32},
    {"other/hudface.png", 256, 256},
    {"gui/logo_menu.png", 0, 0},
    {"gui/hint.png", 0, 0},
    {"gui/button/1.png", 0, 0},
    {"gui/button/2.png", 0, 0},
    {"gui/button/3.png", 0, 0},
    {"gui/checkbox/1.png", 0, 0},
    {"gui/checkbox/2.png", 0, 0},
    {"gui/checkbox/3.png", 0, 0},
    {"gui/editbox/1.png", 0, 0},
    {"gui/editbox/2.png", 0, 0},
    {"gui/slider/1.png", 0, 0},
    {"gui/window/window.png", 0, 0},
};

bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

bool Decode(const std::string& path, Image& image) {
    std::vector<uint8_t> bytes;
    return ReadFileBytes(path, bytes) && DecodeImage(bytes.data(), bytes.size(), image);
}

uint8_t Alpha(const Image& image, uint32_t x, uint32_t y) { return uint8_t(image.pixels[y * image.width + x] >> 24); }

}  // namespace

TEST(AssetWalk, EveryImageDecodesWithPowerOfTwoSides) {
    for (const ImageAsset& asset : IMAGES) {
        Image image;
        ASSERT_TRUE(Decode(asset.path, image)) << asset.path;
        EXPECT_TRUE(PowerOfTwo(image.width) && PowerOfTwo(image.height)) << asset.path;
        if (asset.width) {
            EXPECT_EQ(image.width, asset.width) << asset.path;
            EXPECT_EQ(image.height, asset.height) << asset.path;
        }
    }
}

TEST(AssetWalk, TheDefaultFontsMetricsMatchItsImage) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes("other/hudface.dat", bytes));
    EXPECT_EQ(bytes.size(), FONT_METRICS_BYTES);
    const FontMetrics m = ParseFontMetrics(bytes.data(), bytes.size());
    Image image;
    ASSERT_TRUE(Decode("other/hudface.png", image));
    EXPECT_EQ(m.textureWidth, float(image.width));
    EXPECT_EQ(m.textureHeight, float(image.height));
    EXPECT_EQ(m.cellWidth * 16, m.textureWidth);
    EXPECT_EQ(m.cellHeight * 16, m.textureHeight);
    for (int c = 0; c < 32; ++c) EXPECT_EQ(m.advance[c], 0) << "control code " << c;
    for (int c = 32; c < 127; ++c) EXPECT_GT(m.advance[c], 0) << "printable " << c;
    for (int c = 32; c < 127; ++c) EXPECT_LE(m.advance[c], m.cellWidth) << "printable " << c;
}

TEST(AssetWalk, TheFalloffFadesLinearlyToTheInscribedCircle) {
    Image flare;
    ASSERT_TRUE(Decode("engine/flare.dds", flare));
    EXPECT_GE(Alpha(flare, 128, 128), 250);
    EXPECT_NEAR(Alpha(flare, 64, 128), 128, 2) << "half way out";
    EXPECT_LE(Alpha(flare, 0, 128), 1) << "the edge pixel's centre lies just inside the circle";
    EXPECT_EQ(Alpha(flare, 0, 0), 0);
    EXPECT_EQ(flare.pixels[128 * 256 + 128] & 0xFFFFFF, 0xFFFFFFu) << "white";
}

TEST(AssetWalk, TheMenuArrowsTipIsItsHotSpot) {
    Image arrow;
    ASSERT_TRUE(Decode("engine/cursor.png", arrow));
    EXPECT_GT(Alpha(arrow, 4, 4), 100) << "the tip is drawn";
    EXPECT_EQ(Alpha(arrow, 1, 1), 0) << "nothing above and left of it";
    Image crosshair;
    ASSERT_TRUE(Decode("other/cursor.png", crosshair));
    EXPECT_GT(Alpha(crosshair, 16, 16), 100) << "centred";
}

TEST(AssetWalk, EveryLevelAndEveryTextureItNames) {
    for (const char* manifestPath :
         {"level/test_level/test_level.lev", "level/prolog/prolog.lev", "level/tutorial/tutorial.lev"}) {
        const LevelManifest manifest = ReadLevelManifest(manifestPath);
        EXPECT_EQ(manifest.missionType, "spmap") << manifestPath;
        std::vector<uint8_t> entities;
        EXPECT_TRUE(ReadFileBytes(manifest.entityFile, entities)) << manifestPath;
        const BlocksFileContent blocks = ReadBlocksFile(manifest.blocksFile);
        ASSERT_TRUE(blocks.opened) << manifest.blocksFile;
        EXPECT_TRUE(blocks.warnings.empty()) << blocks.warnings.front();
        EXPECT_FALSE(blocks.blocks.empty()) << manifest.blocksFile;
        for (const BlockRecord& block : blocks.blocks) {
            Image image;
            ASSERT_TRUE(Decode(block.texture, image)) << block.texture;
            EXPECT_TRUE(PowerOfTwo(image.width) && PowerOfTwo(image.height)) << block.texture;
        }
    }
}
