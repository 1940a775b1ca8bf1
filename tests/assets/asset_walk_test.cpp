// Every asset the program names exists in the data tree (tests start there) and reads with the
// game's own loaders. Add a line to the tables when a new asset is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/ragdoll_geometry.h"
#include "cutscene/cutscene_compiler.h"
#include "cutscene/cutscene_script.h"
#include "platform/message_box.h"
#include "platform/image_loader.h"
#include "render/font_metrics.h"
#include "world/blocks_file.h"
#include "world/entity_file_records.h"
#include "world/level_manifest.h"

namespace {

// A width of 0 switches off the exact check of both sides, so the height is compared only when a
// width is given.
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
    {"other/bullet.png", 16, 16},
    {"other/fx/mflash.png", 64, 64},
    {"other/fx/smoke1.tga", 64, 64},
    {"other/fx/flare.dds", 64, 64},
    {"player/player_default_tex.png", 512, 512},
    {"player/npc_default_tex.png", 512, 512},
    {"enemy/turret_idle.png", 32, 32},
    {"enemy/turret_fire.png", 32, 32},
    {"enemy/turret_dead.png", 32, 32},
};

// The weapon sprites keep their boxes' shape (the loader resamples them to powers of two); they
// are opaque pictures on the colour key, the muzzle at the right edge a quarter down.
const ImageAsset WEAPON_SPRITES[] = {
    {"player/weapontex.bmp", 96, 64},
    {"player/weapontex3.bmp", 96, 64},
    {"player/weapon_silenced.bmp", 192, 64},
};

// Clearing the lowest set bit leaves nothing only when a single bit was set: 64 & 63 is 0, but 96
// & 95 is 64. Zero would pass that test, so it is ruled out first.
bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// False when either the read or the decoding fails; a file that cannot be read never reaches the
// decoder.
bool Decode(const std::string& path, Image& image) {
    std::vector<uint8_t> bytes;
    return ReadFileBytes(path, bytes) && DecodeImage(bytes.data(), bytes.size(), image);
}

// Pixels are 32-bit values with alpha in the top byte, stored row after row without padding.
// Nothing checks the range, so x and y must lie inside the image.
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

TEST(AssetWalk, WeaponSpritesAreHardEdgedOnTheKeyWithTheMuzzleAtTheBore) {
    // Opaque magenta: alpha, red and blue at 255, green at 0.
    constexpr uint32_t KEY = 0xFFFF00FF;
    for (const ImageAsset& asset : WEAPON_SPRITES) {
        Image image;
        ASSERT_TRUE(Decode(asset.path, image)) << asset.path;
        ASSERT_EQ(image.width, asset.width) << asset.path;
        ASSERT_EQ(image.height, asset.height) << asset.path;
        int keyed = 0;
        for (const uint32_t p : image.pixels) {
            // The whole value is compared, alpha included. Magenta with any other alpha is not
            // taken as the key and fails the fringe check below.
            if (p == KEY) {
                ++keyed;
                continue;
            }
            // Nothing blended toward the key: a pixel near magenta would show as a pink fringe.
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            EXPECT_FALSE(r > 180 && b > 180 && g < 100) << asset.path << std::hex << " " << p;
        }
        // For a 96 x 64 sprite of 6144 pixels, more than 1536 must be the key colour.
        EXPECT_GT(keyed, int(image.pixels.size() / 4)) << asset.path << ": a sprite, not a block";
        const uint32_t w = image.width;
        // The fixed rows below rely on the height of 64 asserted above: row 16 is a quarter down
        // and row 63 is the last. Columns count from the width, so the 192-pixel sprite uses the
        // same checks.
        EXPECT_NE(image.pixels[16 * w + w - 1], KEY) << asset.path << ": muzzle at the right edge";
        EXPECT_EQ(image.pixels[63 * w + w - 1], KEY) << asset.path << ": nothing at the lower right";
        EXPECT_NE(image.pixels[40 * w + 8], KEY) << asset.path << ": the grip at the left edge, below the middle";
        EXPECT_EQ(image.pixels[0], KEY) << asset.path;
    }
}

TEST(AssetWalk, EffectSpritesFadeToNothingAtTheirRims) {
    struct Case {
        const char* path;
        int maxAlpha;
    };
    for (const Case c : {Case{"other/fx/mflash.png", 255}, Case{"other/fx/smoke1.tga", 210},
                         Case{"other/fx/flare.dds", 255}}) {
        Image image;
        ASSERT_TRUE(Decode(c.path, image)) << c.path;
        // The strongest alpha in the picture has to fall between two bounds: above 150, so that
        // the effect is visible, and no higher than the case's limit. That limit only bites for
        // the smoke, at 210, since a byte cannot exceed 255.
        int most = 0;
        for (const uint32_t p : image.pixels) most = std::max(most, int(p >> 24));
        EXPECT_LE(most, c.maxAlpha) << c.path;
        EXPECT_GT(most, 150) << c.path;
        // Walks the top row and the left column together. The 64 matches the sides that the IMAGES
        // table requires of these three files.
        for (uint32_t i = 0; i < 64; ++i) {
            EXPECT_EQ(Alpha(image, i, 0), 0) << c.path;
            EXPECT_EQ(Alpha(image, 0, i), 0) << c.path;
        }
        EXPECT_GT(Alpha(image, 32, 32), 150) << c.path << ": dense at the centre";
    }
    Image bullet;
    ASSERT_TRUE(Decode("other/bullet.png", bullet));
    // The bullet points toward larger x: column 12 is nearly solid, while column 2 is fainter than
    // column 7 on the same row.
    EXPECT_GT(Alpha(bullet, 12, 8), 200) << "the slug at the front";
    EXPECT_LT(Alpha(bullet, 2, 8), Alpha(bullet, 7, 8)) << "the tail fades backward";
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
    // The characters sit in a grid of 16 by 16 cells, so an image 256 pixels wide needs cells 16
    // wide.
    EXPECT_EQ(m.cellWidth * 16, m.textureWidth);
    EXPECT_EQ(m.cellHeight * 16, m.textureHeight);
    // Codes 0 to 31 take no room on a line, and 32 to 126 must each move the pen.
    for (int c = 0; c < 32; ++c) EXPECT_EQ(m.advance[c], 0) << "control code " << c;
    for (int c = 32; c < 127; ++c) EXPECT_GT(m.advance[c], 0) << "printable " << c;
    // An advance wider than the cell would reach into the next character's picture.
    for (int c = 32; c < 127; ++c) EXPECT_LE(m.advance[c], m.cellWidth) << "printable " << c;
}

TEST(AssetWalk, TheFalloffFadesLinearlyToTheInscribedCircle) {
    Image flare;
    ASSERT_TRUE(Decode("engine/flare.dds", flare));
    // The image is 256 pixels wide, so the circle's radius is 128. Alpha falls from 255 at the
    // centre to 0 at that distance: the centre of column 64 is 63.5 away, giving about 128, and
    // that of column 0 is 127.5 away, giving about 1. The corner is some 181 away, outside the
    // circle, and must be exactly 0.
    EXPECT_GE(Alpha(flare, 128, 128), 250);
    EXPECT_NEAR(Alpha(flare, 64, 128), 128, 2) << "half way out";
    EXPECT_LE(Alpha(flare, 0, 128), 1) << "the edge pixel's centre lies just inside the circle";
    EXPECT_EQ(Alpha(flare, 0, 0), 0);
    // The mask drops alpha, leaving only the colour to compare.
    EXPECT_EQ(flare.pixels[128 * 256 + 128] & 0xFFFFFF, 0xFFFFFFu) << "white";
}

TEST(AssetWalk, TheMenuArrowsTipIsItsHotSpot) {
    Image arrow;
    ASSERT_TRUE(Decode("engine/cursor.png", arrow));
    // Pixel (4, 4) is the hot spot: the arrow has to be visible there and absent at (1, 1), or
    // clicks would seem to land beside the tip.
    EXPECT_GT(Alpha(arrow, 4, 4), 100) << "the tip is drawn";
    EXPECT_EQ(Alpha(arrow, 1, 1), 0) << "nothing above and left of it";
    Image crosshair;
    ASSERT_TRUE(Decode("other/cursor.png", crosshair));
    EXPECT_GT(Alpha(crosshair, 16, 16), 100) << "centred";
}

TEST(AssetWalk, CharacterAtlasesHoldEveryPartInsideAClearGutter) {
    // Each body part's rectangle of the 4 x 4 grid, as the game stretches its outline over it.
    struct Rect {
        uint32_t x0, y0, x1, y1;
    };
    std::vector<Rect> parts;
    // Texture coordinates run from 0 to 1, so multiplying by the atlas side of 512 gives pixels:
    // 0.25 becomes 128. The right and lower bounds are exclusive.
    for (const ragdoll::AtlasCell& c : ragdoll::ATLAS_CELLS)
        parts.push_back({uint32_t(c.u0 * 512), uint32_t(c.v0 * 512), uint32_t(c.u1 * 512), uint32_t(c.v1 * 512)});
    constexpr uint32_t gutter = 4;
    for (const char* path : {"player/player_default_tex.png", "player/npc_default_tex.png"}) {
        Image atlas;
        ASSERT_TRUE(Decode(path, atlas)) << path;
        ASSERT_EQ(atlas.width, 512u);
        ASSERT_EQ(atlas.height, 512u);
        for (const auto& r : parts) {
            uint32_t opaque = 0, inGutter = 0;
            for (uint32_t y = r.y0; y < r.y1; ++y) {
                for (uint32_t x = r.x0; x < r.x1; ++x) {
                    // A band four pixels wide along all four sides. In a rectangle from 0 to 128
                    // it covers columns 0 to 3 and 124 to 127, and the same rows.
                    const bool edge = x < r.x0 + gutter || x >= r.x1 - gutter || y < r.y0 + gutter || y >= r.y1 - gutter;
                    // Any alpha at all counts against the gutter, whereas the line below counts
                    // only fully opaque pixels as solid art, leaving out softened outlines.
                    if (edge) inGutter += Alpha(atlas, x, y) != 0;
                    opaque += Alpha(atlas, x, y) == 255;
                }
            }
            EXPECT_EQ(inGutter, 0u) << path << " part at " << r.x0 << ", " << r.y0;
            // At least a fifth of the rectangle is solid art.
            EXPECT_GT(opaque, (r.x1 - r.x0) * (r.y1 - r.y0) / 5) << path << " part at " << r.x0 << ", " << r.y0;
        }
    }
}

// Follows each manifest to its entity file and its blocks file, then on to the scripts and
// textures these name, so a wrong path at any step shows up with the name that led to it.
TEST(AssetWalk, EveryLevelAndEveryTextureItNames) {
    for (const char* manifestPath :
         {"level/test_level/test_level.lev", "level/prolog/prolog.lev", "level/tutorial/tutorial.lev"}) {
        const LevelManifest manifest = ReadLevelManifest(manifestPath);
        EXPECT_EQ(manifest.missionType, "spmap") << manifestPath;
        // The entity file reads whole, and every cutscene script it names loads and compiles
        // without a box.
        const EntityFileContent entities = ReadEntityFile(manifest.entityFile);
        EXPECT_TRUE(entities.opened) << manifestPath;
        // The streamed message is evaluated only when the expectation fails, that is, when the
        // list has an entry; front() on an empty vector would be undefined. The later checks on
        // boxes and block warnings depend on the same rule.
        EXPECT_TRUE(entities.warnings.empty()) << entities.warnings.front();
        std::vector<std::string> boxes;
        // The handler holds a reference to boxes, which dies at the end of this pass, so it has to
        // be removed before then. Use only EXPECT until that point: a failed ASSERT would return
        // from the test with the handler still installed.
        SetMessageBoxHandler([&](const std::string& text, const std::string&, MessageBoxIcon) { boxes.push_back(text); });
        for (const EntityRecord& record : entities.records) {
            if (record.kind != ENTITY_RECORD_CUTSCENE) continue;
            const CutsceneScript script = ReadCutsceneScript(record.scriptPath);
            EXPECT_TRUE(script.loaded) << record.scriptPath;
            EXPECT_FALSE(script.commands.empty()) << record.scriptPath;
            // Shipped scripts move only the player: characters have no names.
            CompileCutscene(script, [](const std::string&) { return nullptr; });
        }
        SetMessageBoxHandler({});
        EXPECT_TRUE(boxes.empty()) << manifestPath << ": " << boxes.front();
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

TEST(AssetWalk, TheNightBackgroundIsDarkAndClearOfTheSpeechColour) {
    // Drawn under every level, stretched over the view; speech (0xB4D2C8) must stand out on it.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes("other/NY_bgr.tga", bytes));
    // A TGA header takes 18 bytes. This has to stop the test on a shorter file, because bytes 2
    // and 16 are read next.
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes[2], 2) << "uncompressed true colour";
    EXPECT_EQ(bytes[16], 24) << "bits per pixel";
    Image image;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image));
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    double brightness = 0;
    int nearSpeech = 0;
    for (const uint32_t p : image.pixels) {
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        brightness += (r + g + b) / 3.0;
        // All three channels must be within 59 of the speech colour for a pixel to count: red 121
        // to 239, green from 151 and blue from 141. One such pixel fails the test.
        nearSpeech += std::abs(r - 0xB4) < 60 && std::abs(g - 0xD2) < 60 && std::abs(b - 0xC8) < 60;
    }
    EXPECT_EQ(nearSpeech, 0);
    // The mean over all pixels of each one's channel average, on a scale of 0 to 255.
    EXPECT_LT(brightness / double(image.pixels.size()), 40.0) << "a night sky";
    // The sky above is darker than the city's glow along the roofs.
    auto rowBrightness = [&](uint32_t y) {
        double sum = 0;
        // The low byte is blue, so the rows are compared by that channel alone, unlike the average
        // above.
        for (uint32_t x = 0; x < image.width; ++x) sum += double(image.pixels[y * image.width + x] & 0xFF);
        return sum / image.width;
    };
    EXPECT_LT(rowBrightness(10), rowBrightness(300));
}
