#pragma once

#include <cstdint>
#include <string>

#include "render/float_rect.h"

class GlDevice;

// Layout bits of Font::DrawTextInRect.
enum TextFlags : int {
    TEXT_SINGLE_LINE = 0x01,
    TEXT_ALIGN_RIGHT = 0x02,
    TEXT_ALIGN_BOTTOM = 0x04,
    TEXT_CENTER_X = 0x08,
    TEXT_CENTER_Y = 0x10,
    TEXT_WORD_WRAP = 0x40,
};

// The bitmap font of a font record. This first form keeps its files and scale and draws nothing
// yet; the glyph texture and the text layout come with the font itself.
class Font {
public:
    Font(const std::string& metricsPath, GlDevice* device, const std::string& imagePath, float scale);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One line of glyphs: x is the left edge of the first glyph, y the vertical centre of the line.
    void DrawString(uint32_t color, const std::string& text, float x, float y);
    // Lays the text out in the rectangle and draws it; returns 0.
    int DrawTextInRect(const std::string& text, uint32_t color, int flags, const FloatRect& rect);

    float GetScale() const { return scale_; }

private:
    GlDevice* device_;
    std::string metricsPath_;
    std::string imagePath_;
    float scale_;
};
