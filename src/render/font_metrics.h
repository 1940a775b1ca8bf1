#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The metrics of a bitmap font: the sizes of its glyph image and of one of its 16 x 16 cells, and
// the advance width of every character code at scale 1. The ".dat" file holds them little-endian:
// four signed 32-bit sizes (texture width, height, cell width, height), one unused byte, then 256
// signed 8-bit advances; 273 bytes, anything after is ignored.
struct FontMetrics {
    float textureWidth = 0;
    float textureHeight = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    int8_t advance[256] = {};

    float Advance(unsigned char code, float scale) const { return advance[code] * scale; }
};

inline constexpr size_t FONT_METRICS_BYTES = 273;

// Fills `out` from the bytes of a metrics file; fields the bytes do not reach stay 0.
FontMetrics ParseFontMetrics(const uint8_t* data, size_t size);

// Keeps the texture and cell sizes inside the font image actually loaded (0 to its width or
// height): a damaged metrics file cannot make every glyph a quad larger than the image itself.
void ClampFontMetricsToImage(FontMetrics& metrics, float imageWidth, float imageHeight);

// Reads and parses a metrics file ("\" in the path read as "/"). False (and all metrics 0) when it
// cannot be read.
bool ReadFontMetrics(const std::string& path, FontMetrics& out);

// One glyph quad: its rectangle on the screen and its texture rectangle.
struct GlyphQuad {
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

// The quad of character `code` at scale `scale` whose top-left corner is (left, top): cell width x
// scale wide, cell height x scale high, texture rectangle from the code's cell (column code % 16,
// row code / 16) spanning cell size / texture size.
GlyphQuad MakeGlyphQuad(const FontMetrics& metrics, float scale, unsigned char code, float left, float top);
