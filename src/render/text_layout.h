#pragma once

#include <string>
#include <vector>

#include "render/float_rect.h"
#include "render/font_metrics.h"

// Layout bits of Font::DrawTextInRect.
enum TextFlags : int {
    TEXT_SINGLE_LINE = 0x01,
    TEXT_ALIGN_RIGHT = 0x02,
    TEXT_ALIGN_BOTTOM = 0x04,
    TEXT_CENTER_X = 0x08,
    TEXT_CENTER_Y = 0x10,
    TEXT_WORD_WRAP = 0x40,
};

// One laid-out line: its characters and the top-left corner of its first glyph.
struct PlacedLine {
    std::string text;
    float x = 0;
    float y = 0;
};

// Breaks a text into lines inside a rectangle and places them by the alignment flags. Nothing
// here draws, so the layout is the same with or without a device. The line list is kept between
// calls so that laying out a text every frame does not rebuild it from nothing.
//
// The breaking rule: L is the width of the words and spaces completed on the current line, w the
// width of the current word. A space adds its advance to L; a word start adds w to L and measures
// the new word. A line breaks at a newline, when word wrap is on and the word fits the box by
// itself but not after L (w < W < w + L), or when L > W. A break makes the character the first of
// a new line and sets L to 0, so a break at a space starts the new line with that space.
class TextLayout {
public:
    // The lines of `text` laid out in `rect` at `scale`; empty when nothing is to be drawn (empty
    // text, a line height not above 0, or word wrap in a box lower than one line).
    const std::vector<PlacedLine>& LayOut(const FontMetrics& metrics, float scale, const std::string& text, int flags,
                                          const FloatRect& rect);

    // The sum of the advances of every character of `text` at `scale`.
    static float TextWidth(const FontMetrics& metrics, float scale, const std::string& text);

private:
    std::vector<PlacedLine> lines_;
};
