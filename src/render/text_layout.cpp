#include "render/text_layout.h"

#include <cctype>
#include <cmath>

namespace {

bool IsWhitespace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The width of the word starting at `p`: its characters up to the next whitespace.
float WordWidth(const FontMetrics& metrics, float scale, const std::string& text, size_t p) {
    float width = 0;
    for (; p < text.size() && !IsWhitespace(text[p]); ++p) width += metrics.Advance(text[p], scale);
    return width;
}

}  // namespace

float TextLayout::TextWidth(const FontMetrics& metrics, float scale, const std::string& text) {
    float width = 0;
    for (char c : text) width += metrics.Advance(c, scale);
    return width;
}

const std::vector<PlacedLine>& TextLayout::LayOut(const FontMetrics& metrics, float scale, const std::string& text,
                                                  int flags, const FloatRect& rect) {
    lines_.clear();
    if (text.empty()) return lines_;
    const float boxWidth = rect.right - rect.left;
    const float boxHeight = rect.bottom - rect.top;
    const float lineHeight = metrics.cellHeight * scale;
    // Glyphs without height show nothing, and the line count below would divide by 0.
    if (!(lineHeight > 0)) return lines_;

    // The most lines the box holds. A box lower than one line (or upside down) holds one line,
    // or none with word wrap. More lines than characters can never be made.
    const size_t lineLimit = text.size() + 1;
    size_t maxLines = 1;
    if (!(flags & TEXT_SINGLE_LINE)) {
        // In float, like the sizes: a box of n lines of 9.6 must hold n, not n - 1.
        const double fit = std::floor(boxHeight / lineHeight);
        if (!(fit >= 1)) {
            if (flags & TEXT_WORD_WRAP) return lines_;
            maxLines = 1;
        } else {
            maxLines = fit >= double(lineLimit) ? lineLimit : size_t(fit);
        }
    }

    lines_.emplace_back();
    float completed = 0;  // L
    float word = 0;       // w
    for (size_t p = 0; p < text.size() && lines_.size() <= maxLines; ++p) {
        const char c = text[p];
        if (c == ' ') {
            completed += metrics.Advance(c, scale);
        } else if (p == 0 || IsWhitespace(text[p - 1])) {
            // A word start. A word also starts after a newline, tab or other whitespace, so the
            // width of every word is measured.
            completed += word;
            word = WordWidth(metrics, scale, text, p);
        }
        const bool wraps = (flags & TEXT_WORD_WRAP) && word < boxWidth && boxWidth < word + completed;
        if (c == '\n' || wraps || completed > boxWidth) {
            lines_.push_back(PlacedLine{std::string(1, c), 0, 0});
            completed = 0;
        } else {
            lines_.back().text += c;
        }
        // The word before a newline was finished on the line the newline ended.
        if (c == '\n') word = 0;
    }
    if (lines_.size() > maxLines) lines_.resize(maxLines);

    const float blockHeight = float(lines_.size()) * lineHeight;
    for (size_t i = 0; i < lines_.size(); ++i) {
        PlacedLine& line = lines_[i];
        const float width = TextWidth(metrics, scale, line.text);
        line.x = rect.left;
        line.y = rect.top + float(i) * lineHeight;
        if (flags & TEXT_ALIGN_RIGHT) line.x += boxWidth - width;
        if (flags & TEXT_ALIGN_BOTTOM) line.y += boxHeight - blockHeight;
        if (flags & TEXT_CENTER_X) line.x += (boxWidth - width) / 2;
        if (flags & TEXT_CENTER_Y) line.y += (boxHeight - blockHeight) / 2;
    }
    return lines_;
}
