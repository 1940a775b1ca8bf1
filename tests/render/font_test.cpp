// The font on the real device: its metrics file, its glyph texture and glyphs on the back buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_fixture.h"
#include "platform/gl_device.h"
#include "platform/message_box.h"
#include "render/font.h"
#include "renderer_fixture.h"

namespace {

// Fonts are built from metrics and image files written to a temporary folder, and the tests look
// at what comes out: the prepared texture, the clamped metrics and the pixels on the back buffer.
// Message boxes are diverted into a list, so a reported error becomes something to count and
// compare. Tests that draw do so between BeginFrame and EndFrame and read the back buffer before
// the frame ends.
struct Box {
    std::string text, caption;
    MessageBoxIcon icon;
};

// Members are destroyed in reverse order, so the renderer goes first, then the folder, then the
// list of boxes. A Font is local to its test and is gone before the device it was given.
class FontTest : public testing::Test {
protected:
    FontTest() {
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, MessageBoxIcon icon) {
            boxes.push_back({text, caption, icon});
        });
    }
    // The handler holds this, so it is taken out before boxes is destroyed.
    ~FontTest() override { SetMessageBoxHandler({}); }

    // A metrics file and a glyph image in the temporary folder.
    std::string WriteMetrics(const std::vector<uint8_t>& bytes) {
        const auto path = folder.path() / "font.dat";
        WriteTestFile(path, bytes);
        return path.string();
    }
    std::string WriteImage(int w, int h, uint32_t argb) {
        return folder.WritePng("font.png", w, h, std::vector<uint32_t>(size_t(w) * h, argb));
    }
    std::vector<uint32_t> TexturePixels(Font& font) {
        int pitch = 0;
        const uint32_t* p = font.GetTexture()->LockRect(pitch);
        // The pitch is in bytes, so a quarter of it is the pixels in a row, padding included: a
        // pitch of 128 over 32 rows copies 1024 pixels. They are copied before UnlockRect, as the
        // pointer is good only while the texture is locked.
        std::vector<uint32_t> out(p, p + size_t(pitch / 4) * font.GetTexture()->GetHeight());
        font.GetTexture()->UnlockRect();
        return out;
    }
    // Rows of the back buffer in [x0, x1) that hold anything but the clear colour.
    std::vector<int> DrawnRows(int x0, int x1, int y0, int y1) {
        std::vector<int> rows;
        const auto pixels = f.Read(x0, y0, x1 - x0, y1 - y0);
        for (int y = 0; y < y1 - y0; ++y)
            for (int x = 0; x < x1 - x0; ++x)
                if (pixels[size_t(y * (x1 - x0) + x)] != CLEAR_COLOR) {
                    // A row is listed once, at its first drawn pixel, and rows come in rising
                    // order, so front() and back() are the top and bottom of what was drawn. The
                    // read starts at y0, which is added back to give screen rows.
                    rows.push_back(y0 + y);
                    break;
                }
        return rows;
    }

    std::vector<Box> boxes;
    TempFolder folder;
    RendererFixture f;
};

}  // namespace

TEST_F(FontTest, TheGlyphTextureIsWhiteWithBlueAsOpacity) {
    // Of the texel 0xFF102030 only the blue byte 0x30 survives, as the new alpha; its own alpha of
    // 0xFF is dropped.
    Font font(WriteMetrics(MetricsBytes(32, 32, 2, 2, 2)), &f.device(), WriteImage(32, 32, 0xFF102030), 1.0f);
    EXPECT_TRUE(boxes.empty());
    const auto pixels = TexturePixels(font);
    EXPECT_EQ(pixels.front(), 0x30FFFFFFu);
    EXPECT_EQ(pixels.back(), 0x30FFFFFFu);
}

TEST_F(FontTest, OnlyThePartBothTheMetricsAndTheTextureCoverIsPrepared) {
    struct Case { int32_t w, h; uint32_t inside, outside; };
    const Case cases[] = {
        {16, 8, 0x30FFFFFF, 0xFF102030},     // smaller than the texture
        {4096, 4096, 0x30FFFFFF, 0x30FFFFFF},  // larger: bounded by the texture
        {0, 32, 0xFF102030, 0xFF102030},     // not positive: nothing is done
        {-5, -5, 0xFF102030, 0xFF102030},
    };
    const std::string image = WriteImage(32, 32, 0xFF102030);
    for (const Case& c : cases) {
        // Each pass overwrites the same font.dat, which the new Font reads in its constructor.
        Font font(WriteMetrics(MetricsBytes(c.w, c.h, 2, 2, 2)), &f.device(), image, 1.0f);
        const auto pixels = TexturePixels(font);
        EXPECT_EQ(pixels[0], c.inside) << c.w;
        EXPECT_EQ(pixels[31 * 32 + 31], c.outside) << c.w;
    }
}

TEST_F(FontTest, SizesBeyondTheImageAreClampedToIt) {
    const int32_t huge = 1 << 30;
    // A cell 2^30 wide comes down to the 32 of the image, and a negative height becomes 0 rather
    // than a quad turned upside down.
    Font font(WriteMetrics(MetricsBytes(huge, huge, huge, -huge, 8)), &f.device(), WriteImage(32, 16, 0xFF102030), 1.0f);
    const FontMetrics& m = font.GetMetrics();
    EXPECT_EQ(m.textureWidth, 32.0f);
    EXPECT_EQ(m.textureHeight, 16.0f);
    EXPECT_EQ(m.cellWidth, 32.0f);
    EXPECT_EQ(m.cellHeight, 0.0f);
    const GlyphQuad q = MakeGlyphQuad(m, 1.0f, 'A', 0, 0);
    EXPECT_EQ(q.right, 32.0f) << "no glyph is wider than the image";
}

TEST_F(FontTest, AMissingMetricsFileIsReportedAndNothingIsDrawn) {
    const std::string missing = (folder.path() / "none.dat").string();
    Font font(missing, &f.device(), WriteImage(32, 32, 0xFFFFFFFF), 0.6f);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, missing);
    EXPECT_EQ(boxes[0].caption, "Bad Font Data!");
    EXPECT_EQ(boxes[0].icon, MESSAGE_ICON_ERROR);
    EXPECT_EQ(font.GetMetrics().cellHeight, 0.0f);

    f.renderer->SetCameraMode(CAMERA_SCREEN);
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    font.DrawString(0xFFFF0000, "text", 10, 10);
    EXPECT_EQ(font.DrawTextInRect("text", 0xFFFF0000, TEXT_WORD_WRAP, {0, 100, 0, 100}), 0);
    EXPECT_EQ(font.DrawTextInRect("text", 0xFFFF0000, 0, {0, 100, 100, 0}), 0);
    EXPECT_TRUE(DrawnRows(0, 120, 0, 120).empty());
    f.renderer->EndFrame();
}

TEST_F(FontTest, AnImageThatFailsToLoadLeavesTheFontDrawingNothing) {
    Font font(WriteMetrics(MetricsBytes(256, 256, 16, 16, 8)), &f.device(), (folder.path() / "no.png").string(), 1.0f);
    EXPECT_EQ(font.GetTexture(), nullptr);
    f.renderer->SetCameraMode(CAMERA_SCREEN);
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    // The vertex format is noted to show that a font without a texture leaves this device state
    // alone too.
    const uint32_t fvf = f.device().GetFVF();
    font.DrawString(0xFFFF0000, "text", 10, 10);
    EXPECT_EQ(font.DrawTextInRect("text", 0xFFFF0000, 0, {0, 100, 0, 100}), 0);
    EXPECT_EQ(f.device().GetFVF(), fvf);
    EXPECT_TRUE(DrawnRows(0, 120, 0, 120).empty());
    f.renderer->EndFrame();
}

// A font whose every cell is solid: a glyph covers exactly its quad, 9.6 x 9.6 pixels at 0.6.
TEST_F(FontTest, DrawStringCentresTheLineOnYAndRestoresTheFormat) {
    // 'A' is in row 4, so its cell starts at v = 4 * 16 / 32 = 2, outside the texture. That makes
    // no difference here, as every texel is the same white.
    Font font(WriteMetrics(MetricsBytes(32, 32, 16, 16, 16)), &f.device(), WriteImage(32, 32, 0xFFFFFFFF), 0.6f);
    f.renderer->SetCameraMode(CAMERA_SCREEN);
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    f.device().SetFVF(COLORED_VERTEX_FVF);
    font.DrawString(0xFFFF0000, "AB", 0, 16);
    EXPECT_EQ(f.device().GetFVF(), COLORED_VERTEX_FVF);
    EXPECT_EQ(f.device().GetTexture(0), nullptr);
    // Tops at 11.2 and bottoms at 20.8: pixel rows 11 to 20; two glyphs side by side, 0 to 19.2.
    const std::vector<int> expected = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // The centres of these rows, 11.5 to 20.5, are the ones between 11.2 and 20.8.
    EXPECT_EQ(DrawnRows(0, 40, 0, 40), expected);
    EXPECT_EQ(f.Pixel(0, 11), 0xFFFF0000u);
    EXPECT_EQ(f.Pixel(18, 20), 0xFFFF0000u);
    EXPECT_EQ(f.Pixel(20, 15), CLEAR_COLOR);
    f.renderer->EndFrame();
}

TEST_F(FontTest, DrawTextInRectDrawsEachLineFromItsTop) {
    Font font(WriteMetrics(MetricsBytes(32, 32, 16, 16, 16)), &f.device(), WriteImage(32, 32, 0xFFFFFFFF), 1.0f);
    f.renderer->SetCameraMode(CAMERA_SCREEN);
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    EXPECT_EQ(font.DrawTextInRect("a\nb", 0xFF00FF00, TEXT_ALIGN_BOTTOM, {100, 200, 100, 140}), 0);
    // Two lines of 16 against the bottom of a 40-high box: rows 108 to 139.
    const auto rows = DrawnRows(100, 200, 90, 150);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 108);
    EXPECT_EQ(rows.back(), 139);
    EXPECT_EQ(f.Pixel(100, 108), 0xFF00FF00u);
    // The second line fills rows 124 to 139. At 16 pixels a glyph, 'b' alone would end at column
    // 115, so colour at 116 means the line holds two cells.
    EXPECT_EQ(f.Pixel(116, 130), 0xFF00FF00u) << "the newline's own cell is drawn too";
    f.renderer->EndFrame();
}

// The game's own font: the statistics line shows up in the top rows, left, in its colour.
TEST_F(FontTest, TheStatisticsLineIsDrawnWithTheDefaultFont) {
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    f.renderer->SetCameraMode(CAMERA_SCREEN);
    f.renderer->DrawStatisticsLine("FPS: 60 - OFMTime: 0.001000 - OFDTime: 0.002000");
    ASSERT_NE(f.renderer->GetDefaultFont()->font, nullptr);
    EXPECT_NE(f.renderer->GetDefaultFont()->font->GetTexture(), nullptr);
    EXPECT_TRUE(boxes.empty()) << "the font's files are found";
    const auto rows = DrawnRows(0, 300, 0, 40);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 11);
    EXPECT_LE(rows.back(), 20);
    // Somewhere in the line a pixel is (almost) the line's colour 0xFF7F7FBF.
    const auto pixels = f.Read(0, 11, 300, 10);
    bool solid = false;
    for (uint32_t p : pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // A margin of 24 a channel allows for blended glyph edges, and one matching pixel is
        // enough.
        solid |= std::abs(r - 0x7F) < 24 && std::abs(g - 0x7F) < 24 && std::abs(b - 0xBF) < 24;
    }
    EXPECT_TRUE(solid);
    EXPECT_TRUE(DrawnRows(300, 640, 0, 40).empty()) << "the line is about 200 pixels long";
    f.renderer->EndFrame();
}
