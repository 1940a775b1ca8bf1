// The metrics file and the geometry of one glyph; nothing here needs a device.
#include <gtest/gtest.h>

#include <filesystem>

#include "font_fixture.h"
#include "platform/test_images.h"
#include "render/font_metrics.h"

// Each test builds a metrics file in memory, turns it into metrics either directly or through a
// file on disk, and compares sizes and advances with the values put in. The layout they rely on is
// 16 bytes of sizes, one unused byte and 256 signed advances. The last tests hand metrics on to
// MakeGlyphQuad and check the texture and screen rectangles of a single glyph.
TEST(FontMetrics, AFullFileGivesEverySizeAndAdvance) {
    auto bytes = MetricsBytes(256, 128, 16, 12, 9, {{' ', 4}, {200, -3}, {255, 127}});
    bytes.push_back(0x77);  // anything after the 273 bytes is ignored
    const FontMetrics m = Metrics(bytes);
    EXPECT_EQ(m.textureWidth, 256.0f);
    EXPECT_EQ(m.textureHeight, 128.0f);
    EXPECT_EQ(m.cellWidth, 16.0f);
    EXPECT_EQ(m.cellHeight, 12.0f);
    EXPECT_EQ(m.advance[int('A')], 9);
    EXPECT_EQ(m.advance[int(' ')], 4);
    EXPECT_EQ(m.advance[200], -3) << "advances are signed bytes";
    EXPECT_EQ(m.advance[255], 127);
    EXPECT_FLOAT_EQ(m.Advance(200, 0.5f), -1.5f);
}

TEST(FontMetrics, SizesAreLittleEndianSigned) {
    // The four bytes all differ, so a swapped order shows, and 0x01020304 is even and below 2^25,
    // so a float holds it exactly.
    const FontMetrics m = Metrics(MetricsBytes(0x01020304, -2, 0, 0, 0));
    EXPECT_EQ(m.textureWidth, float(0x01020304));
    EXPECT_EQ(m.textureHeight, -2.0f);
}

TEST(FontMetrics, FieldsAShortFileDoesNotReachStayZero) {
    const auto full = MetricsBytes(256, 256, 16, 16, 7);
    // Advance n is byte 17 + n, so 18 bytes reach only advance 0, and advance 255 needs all 273.
    struct Case { size_t size; float cellHeight; int8_t lastAdvance; int8_t firstAdvance; };
    const Case cases[] = {
        {0, 0, 0, 0},
        {11, 0, 0, 0},       // the cell width is cut short as well
        {16, 16, 0, 0},      // sizes only
        {18, 16, 0, 7},      // the unused byte and the first advance
        {272, 16, 0, 7},     // all but the last advance
        {273, 16, 7, 7},
    };
    for (const Case& c : cases) {
        const FontMetrics m = ParseFontMetrics(full.data(), c.size);
        EXPECT_EQ(m.cellHeight, c.cellHeight) << c.size;
        EXPECT_EQ(m.cellWidth, c.size >= 12 ? 16.0f : 0.0f) << c.size;
        EXPECT_EQ(m.advance[0], c.firstAdvance) << c.size;
        EXPECT_EQ(m.advance[255], c.lastAdvance) << c.size;
    }
}

TEST(FontMetrics, ReadingAFileTellsWhetherItOpened) {
    TempFolder folder;
    const auto path = folder.path() / "f.dat";
    WriteTestFile(path, MetricsBytes(256, 256, 16, 16, 5));
    FontMetrics m;
    EXPECT_TRUE(ReadFontMetrics(path.string(), m));
    EXPECT_EQ(m.cellHeight, 16.0f);
    EXPECT_EQ(m.advance[100], 5);
    // The same object is read into again, so the 16 from the first file has to be cleared by the
    // failed read.
    EXPECT_FALSE(ReadFontMetrics((folder.path() / "missing.dat").string(), m));
    EXPECT_EQ(m.cellHeight, 0.0f) << "all metrics 0";
}

TEST(FontMetrics, BackslashesInThePathReadAsSlashes) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "other");
    WriteTestFile(folder.path() / "other" / "f.dat", MetricsBytes(256, 256, 16, 12, 5));
    FontMetrics m;
    ASSERT_TRUE(ReadFontMetrics(folder.path().string() + "\\other\\f.dat", m));
    EXPECT_EQ(m.cellHeight, 12.0f);
}

TEST(FontMetrics, GlyphAOfA256FontSitsInColumn1Row4) {
    const FontMetrics m = Metrics(MetricsBytes(256, 256, 16, 16, 8));
    // 'A' is 65 = 4 * 16 + 1, so its cell starts at texel (16, 64): 16 / 256 = 0.0625 and 64 / 256
    // = 0.25.
    const GlyphQuad q = MakeGlyphQuad(m, 1.0f, 'A', 10, 20);
    EXPECT_FLOAT_EQ(q.u0, 0.0625f);
    EXPECT_FLOAT_EQ(q.v0, 0.25f);
    EXPECT_FLOAT_EQ(q.u1, 0.125f);
    EXPECT_FLOAT_EQ(q.v1, 0.3125f);
    EXPECT_FLOAT_EQ(q.left, 10);
    EXPECT_FLOAT_EQ(q.right, 26);
    EXPECT_FLOAT_EQ(q.top, 20);
    EXPECT_FLOAT_EQ(q.bottom, 36);
}

TEST(FontMetrics, CodesAbove127UseTheirOwnCellAndScaleShrinksTheQuad) {
    const FontMetrics m = Metrics(MetricsBytes(256, 256, 16, 16, 8));
    const GlyphQuad q = MakeGlyphQuad(m, 0.6f, 200, 0, 0);  // column 8, row 12
    EXPECT_FLOAT_EQ(q.u0, 0.5f);
    EXPECT_FLOAT_EQ(q.v0, 0.75f);
    EXPECT_FLOAT_EQ(q.right, 9.6f);
    EXPECT_FLOAT_EQ(q.bottom, 9.6f);
}

TEST(FontMetrics, NoTextureSizeGivesAnEmptyTextureRectangle) {
    const GlyphQuad q = MakeGlyphQuad(FontMetrics{}, 1.0f, 'A', 0, 0);
    // 0 / 0 would give NaN, which is not equal even to itself, so these comparisons would also
    // fail on a division by the missing size.
    EXPECT_EQ(q.u1, q.u0);
    EXPECT_EQ(q.v1, q.v0);
    EXPECT_EQ(q.right, 0.0f);
}
