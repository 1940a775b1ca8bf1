#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/float_rect.h"
#include "render/font_metrics.h"
#include "render/text_layout.h"

class GlDevice;
class GlTexture;

// A bitmap font: a 16 x 16 grid of glyph cells in an image plus its metrics file. The glyph
// texture is made white with the image's blue channel as opacity, so glyphs take the colour they
// are drawn in. Made by the renderer's cache for a font record.
class Font {
public:
    // Reads the metrics (a missing file shows "Bad Font Data!" and leaves every metric 0), loads
    // the image and prepares the glyph texture. An image that cannot be loaded leaves the font
    // drawing nothing.
    Font(const std::string& metricsPath, GlDevice* device, const std::string& imagePath, float scale);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One line of glyphs: x is the left edge of the first glyph, y the vertical centre of the line.
    // A newline is drawn like any other code.
    void DrawString(uint32_t color, const std::string& text, float x, float y);
    // Lays the text out in the rectangle (TextLayout) and draws it; returns 0.
    int DrawTextInRect(const std::string& text, uint32_t color, int flags, const FloatRect& rect);

    float GetScale() const { return scale_; }
    const FontMetrics& GetMetrics() const { return metrics_; }
    // Null when the image could not be loaded.
    GlTexture* GetTexture() const { return texture_.get(); }

private:
    void PrepareTexture();
    // Sets the glyph texture and text vertex format; false when there is nothing to draw with.
    bool BeginDraw(uint32_t& previousFvf);
    void EndDraw(uint32_t previousFvf);
    void DrawGlyph(const GlyphQuad& quad, uint32_t color);

    GlDevice* device_;
    std::unique_ptr<GlTexture> texture_;
    FontMetrics metrics_;
    float scale_;
    TextLayout layout_;
};
