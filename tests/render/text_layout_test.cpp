// The rectangle layout of Font::DrawTextInRect as a pure function: lines and their places.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "render/text_layout.h"

namespace {

// Cells 16 x 16; every printable letter advances 8, the space 4, control codes 0.
FontMetrics TestMetrics(int cellHeight = 16) {
    std::vector<std::pair<int, int8_t>> others;
    for (int c = 0; c < 32; ++c) others.push_back({c, 0});
    others.push_back({' ', 4});
    auto bytes = MetricsBytes(256, 256, 16, cellHeight, 8);
    for (auto [code, value] : others) bytes[17 + size_t(code)] = uint8_t(value);
    return Metrics(bytes);
}

struct ExpectedLine {
    std::string text;
    float x, y;
};

struct LayoutCase {
    const char* name;
    std::string text;
    int flags;
    FloatRect rect;  // left, right, top, bottom
    std::vector<ExpectedLine> lines;
    float scale = 1.0f;
};

class TextLayoutTable : public testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(TextLayoutTable, LinesAndPlaces) {
    const LayoutCase& c = GetParam();
    TextLayout layout;
    const auto& lines = layout.LayOut(TestMetrics(), c.scale, c.text, c.flags, c.rect);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, c.lines[i].text) << "line " << i;
        EXPECT_FLOAT_EQ(lines[i].x, c.lines[i].x) << "line " << i;
        EXPECT_FLOAT_EQ(lines[i].y, c.lines[i].y) << "line " << i;
    }
}

// "a b" is 8 + 4 + 8 = 20 wide; "a " 12. A box 16 wide lies between them.
INSTANTIATE_TEST_SUITE_P(
    Font, TextLayoutTable,
    testing::Values(
        LayoutCase{"OneLineAtTheTopLeft", "ab cd", 0, {10, 210, 5, 45}, {{"ab cd", 10, 5}}},
        LayoutCase{"EmptyTextDrawsNothing", "", 0, {0, 100, 0, 100}, {}},
        LayoutCase{"WithoutWrapTheLastWordRunsPastTheEdge", "a b", 0, {0, 16, 0, 40}, {{"a b", 0, 0}}},
        LayoutCase{"WrapMovesTheWordThatCrossesTheEdge", "a b", TEXT_WORD_WRAP, {0, 16, 0, 40},
                   {{"a ", 0, 0}, {"b", 0, 16}}},
        LayoutCase{"AWordWiderThanTheBoxStaysWithWrap", "a bbb", TEXT_WORD_WRAP, {0, 16, 0, 40}, {{"a bbb", 0, 0}}},
        LayoutCase{"ABoxLowerThanALineHoldsOneLineWithoutWrap", "a\nb", 0, {0, 100, 0, 10}, {{"a", 0, 0}}},
        LayoutCase{"ABoxLowerThanALineHoldsNothingWithWrap", "a", TEXT_WORD_WRAP, {0, 100, 0, 10}, {}},
        LayoutCase{"AnUpsideDownBoxIsTreatedLikeALowOne", "a", 0, {0, 100, 50, 10}, {{"a", 0, 50}}},
        LayoutCase{"AnUpsideDownBoxWithWrapDrawsNothing", "a", TEXT_WORD_WRAP, {0, 100, 50, 10}, {}},
        LayoutCase{"NewlinesBreakAndStartTheirLine", "a\nb\nc", 0, {0, 100, 0, 100},
                   {{"a", 0, 0}, {"\nb", 0, 16}, {"\nc", 0, 32}}},
        LayoutCase{"ABox40HighHoldsTwoLinesOf16", "a\nb\nc", 0, {0, 100, 0, 40}, {{"a", 0, 0}, {"\nb", 0, 16}}},
        // 0.6 x 16 is 9.6 in float arithmetic, and five such lines fill a box 48 high exactly.
        LayoutCase{"ABoxFiveLinesHighHoldsFiveAtTheDefaultScale", "a\nb\nc\nd\ne\nf", 0, {0, 100, 0, 48},
                   {{"a", 0, 0}, {"\nb", 0, 9.6f}, {"\nc", 0, 19.2f}, {"\nd", 0, 28.8f}, {"\ne", 0, 38.4f}}, 0.6f},
        LayoutCase{"SingleLineDropsTheRest", "a\nb\nc", TEXT_SINGLE_LINE, {0, 100, 0, 100}, {{"a", 0, 0}}},
        // Flags 12: the block against the bottom edge, each line centred.
        LayoutCase{"BottomAndCentredX", "ab\nabcd", TEXT_ALIGN_BOTTOM | TEXT_CENTER_X, {0, 100, 0, 50},
                   {{"ab", 42, 18}, {"\nabcd", 34, 34}}},
        // Flags 24: centred both ways (buttons, panels).
        LayoutCase{"CentredBothWays", "ab", TEXT_CENTER_X | TEXT_CENTER_Y, {0, 100, 0, 50}, {{"ab", 42, 17}}},
        LayoutCase{"RightAligned", "ab", TEXT_ALIGN_RIGHT, {0, 100, 0, 50}, {{"ab", 84, 0}}},
        // Without wrap a line breaks once its completed words and spaces are wider than the box;
        // the break at a space makes the space the new line's first character, and the line's
        // width counts it (28 = 4 + 24, so right alignment puts it at 30 - 28).
        LayoutCase{"ABreakAtASpaceLeadsTheNewLine", "aaa bbb ccc", TEXT_ALIGN_RIGHT, {0, 30, 0, 100},
                   {{"aaa bbb", -22, 0}, {" ccc", 2, 16}}},
        LayoutCase{"WrapBreaksAtTheWordStart", "aaa bbb ccc", TEXT_WORD_WRAP, {0, 60, 0, 100},
                   {{"aaa bbb ", 0, 0}, {"ccc", 0, 16}}},
        LayoutCase{"TheScaleShrinksAdvancesAndLineHeight", "ab\nab", TEXT_CENTER_X, {0, 100, 0, 100},
                   {{"ab", 46, 0}, {"\nab", 46, 8}}, 0.5f},
        // The words after a newline are measured like any other: "cc" (16) fits after "bbbb " on
        // the second line of a 64-wide box, "dddd" (32) does not.
        LayoutCase{"WordsAfterANewlineAreMeasured", "a\nbbbb cc dddd", TEXT_WORD_WRAP, {0, 64, 0, 100},
                   {{"a", 0, 0}, {"\nbbbb cc ", 0, 16}, {"dddd", 0, 32}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, ALineHeightNotAbove0LaysOutNothing) {
    TextLayout layout;
    EXPECT_TRUE(layout.LayOut(TestMetrics(0), 1.0f, "text", 0, {0, 100, 0, 100}).empty());
    EXPECT_TRUE(layout.LayOut(TestMetrics(-16), 1.0f, "text", 0, {0, 100, 0, 100}).empty());
    EXPECT_TRUE(layout.LayOut(FontMetrics{}, 0.6f, "text", TEXT_WORD_WRAP, {0, 100, 0, 100}).empty());
}

TEST(TextLayout, AHugeOrUndefinedBoxIsBoundedByTheText) {
    TextLayout layout;
    const float inf = std::numeric_limits<float>::infinity();
    const auto& tall = layout.LayOut(TestMetrics(), 1.0f, "a\nb", 0, {0, 100, 0, 3e38f});
    EXPECT_EQ(tall.size(), 2u);
    EXPECT_EQ(layout.LayOut(TestMetrics(), 1.0f, "a\nb", 0, {0, 100, 0, inf}).size(), 2u);
    EXPECT_EQ(layout.LayOut(TestMetrics(), 1.0f, "a\nb", 0, {0, 100, 0, std::nanf("")}).size(), 1u);
}

TEST(TextLayout, TextWidthCountsEveryCharacter) {
    EXPECT_FLOAT_EQ(TextLayout::TextWidth(TestMetrics(), 0.5f, " a\n"), 6.0f);
}
