// The six widget kinds: per kind a table of input scripts with the events they raise, the skins
// and texture rectangles they draw with, and the kinds' own rules.

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_panel.h"
#include "gui/gui_slider.h"
#include "gui/gui_window.h"
#include "gui_fixture.h"

namespace {

// Checks each widget kind on its own, mostly as a root widget without a parent. Tables pair a
// script of cursor steps with the event codes and the final state it should leave; GuiFixture::Run
// plays one step per frame and collects the events. Other tests render onto the recording canvas
// and compare textures, rectangles and colours with worked positions. Run() does not draw, so
// anything that depends on drawing needs a Render() call of its own.
int OWNER = 0;
// Short names for the tables. An expected list runs frame by frame, and within one frame the
// newest event of a widget comes first.
constexpr int P = GUI_EVENT_PRESSED;
constexpr int C = GUI_EVENT_CLICKED;
constexpr int T = GUI_EVENT_TEXT_CHANGED;
constexpr int V = GUI_EVENT_VALUE_CHANGED;

// One row of a table: the label shown on failure, the steps to play and the codes the widget under
// test should raise.
struct ScriptCase {
    const char* what;
    std::vector<ScriptStep> script;
    std::vector<int> events;
};

// gtest prints a parameter through this operator and finds it by the type's namespace, so it has
// to stay beside ScriptCase. Without it the struct would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const ScriptCase& c) { return os << c.what; }

}  // namespace

// A root button at 100..200 x 100..140 (no parent, so no parent focus).
class ButtonScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(ButtonScript, RaisesTheExpectedEvents) {
    GuiFixture f;
    auto* button = f.gui->Add<GuiButton>(100, 100, 100, 40, "OK", nullptr, &OWNER);
    auto events = f.Run(GetParam().script);
    EXPECT_EQ(GuiFixture::CodesOf(events, button), GetParam().events);
    // Each script ends with a button-up, so the button must have let go wherever the cursor was.
    EXPECT_FALSE(button->pressed);
}

// The right and bottom edges are outside for a button: 200 and 140 miss, 199 and 139 hit. A click
// needs a press on the button and a release over it, but the cursor may leave and return in
// between.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ButtonScript,
    testing::Values(ScriptCase{"press and release", {{DOWN, 150, 120}, {UP, 150, 120}}, {P, C}},
                    ScriptCase{"dragged off and released elsewhere", {{DOWN, 150, 120}, {MOVE, 300, 300}, {UP, 300, 300}}, {P}},
                    ScriptCase{"dragged off and back", {{DOWN, 150, 120}, {MOVE, 300, 300}, {MOVE, 150, 120}, {UP, 150, 120}}, {P, C}},
                    ScriptCase{"a release without a press", {{MOVE, 150, 120}, {UP, 150, 120}}, {}},
                    ScriptCase{"on the right edge", {{DOWN, 200, 120}, {UP, 200, 120}}, {}},
                    ScriptCase{"on the bottom edge", {{DOWN, 150, 140}, {UP, 150, 140}}, {}},
                    ScriptCase{"on the last pixel inside", {{DOWN, 199, 139}, {UP, 199, 139}}, {P, C}},
                    ScriptCase{"released on the right edge", {{DOWN, 150, 120}, {UP, 200, 120}}, {P}}));

TEST(GuiButton, RaisesPressedOnAnyInputWhileItsParentIsFocused) {
    GuiFixture f;
    auto* page = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, &OWNER);
    auto* first = f.gui->Add<GuiButton>(10, 10, 50, 20, "", page, &OWNER);
    auto* second = f.gui->Add<GuiButton>(10, 40, 50, 20, "", page, &OWNER);
    // The page is focused since its creation: a mouse move far from both buttons is a "press".
    auto events = f.Run({{MOVE, 600, 400}});
    EXPECT_EQ(GuiFixture::CodesOf(events, first), (std::vector<int>{P}));
    EXPECT_EQ(GuiFixture::CodesOf(events, second), (std::vector<int>{P}));
    // Both presses are in the list and the later one wins, so the second button ends up with the
    // focus and the page loses it.
    EXPECT_TRUE(second->focused);
    EXPECT_FALSE(page->focused);
    // The page no longer holds the focus, so the next frame raises nothing.
    EXPECT_TRUE(f.Run({{MOVE, 600, 410}}).empty());
}

TEST(GuiButton, SkinFollowsHoverAndPress) {
    GuiFixture f;
    auto* button = f.gui->Add<GuiButton>(100, 100, 100, 40, "OK", nullptr, &OWNER);
    // Clears the recording, draws one frame and returns the nine-slice textures in drawing order,
    // so each check sees only the current state.
    auto skins = [&] {
        f.canvas->calls.clear();
        f.gui->Render();
        std::vector<std::string> names;
        for (const auto& c : f.canvas->Calls("DrawNineSlice")) {
            EXPECT_EQ(c.rect, (FloatRect{100, 200, 100, 140}));
            EXPECT_EQ(c.uv, (FloatRect{4, 0.25f, 0, 0}));  // border 4 pixels, 0.25 of the texture
            names.push_back(c.texture);
        }
        return names;
    };
    EXPECT_EQ(skins(), (std::vector<std::string>{"gui/button/1.png"}));
    f.Run({{MOVE, 150, 120}});
    // Hovering adds a second image over the idle one, while a press replaces both with a single
    // image.
    EXPECT_EQ(skins(), (std::vector<std::string>{"gui/button/1.png", "gui/button/2.png"}));
    f.Run({{DOWN, 150, 120}});
    EXPECT_EQ(skins(), (std::vector<std::string>{"gui/button/3.png"}));
    // No button-up has come, yet the idle skin returns as soon as the cursor is off the button.
    f.Run({{MOVE, 300, 300}});
    EXPECT_EQ(skins(), (std::vector<std::string>{"gui/button/1.png"}));
    // The last skins() call cleared the list before drawing, so exactly one text is left from it.
    auto text = f.canvas->Calls("DrawTextInRect");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "OK");
    EXPECT_EQ(text[0].colour, 0xFF000000u);
    EXPECT_EQ(text[0].flags, TEXT_CENTER_X | TEXT_CENTER_Y);
    // The text area lies 4 inside the button and the client area 8 inside: 100 + 4 = 104 against
    // 100 + 8 = 108.
    EXPECT_EQ(text[0].rect, (FloatRect{104, 196, 104, 136}));
    EXPECT_EQ(button->clientRect, (IntRect{108, 108, 192, 132}));
}

// Like ScriptCase, with the checked state the box should have after the last step; every box
// starts unchecked.
struct CheckCase {
    const char* what;
    std::vector<ScriptStep> script;
    std::vector<int> events;
    bool checked;
};
std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.what; }

// A root check box at 100..120 x 100..120.
class CheckBoxScript : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckBoxScript, TogglesOnARelease) {
    GuiFixture f;
    auto* box = f.gui->Add<GuiCheckBox>(100, 100, 20, 20, "", nullptr, &OWNER);
    auto events = f.Run(GetParam().script);
    EXPECT_EQ(GuiFixture::CodesOf(events, box), GetParam().events);
    EXPECT_EQ(box->checked, GetParam().checked);
}

// Unlike a button, the box needs no press of its own: a release over it toggles it and raises the
// click. Its edges count as inside, so (120, 120) hits and 121 misses. Two clicks bring it back to
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CheckBoxScript,
    testing::Values(CheckCase{"a click", {{DOWN, 110, 110}, {UP, 110, 110}}, {P, C}, true},
                    CheckCase{"two clicks", {{DOWN, 110, 110}, {UP, 110, 110}, {DOWN, 110, 110}, {UP, 110, 110}}, {P, C, P, C}, false},
                    CheckCase{"pressed elsewhere, released over it", {{DOWN, 300, 300}, {UP, 110, 110}}, {C}, true},
                    CheckCase{"on the right and bottom edge", {{DOWN, 120, 120}, {UP, 120, 120}}, {P, C}, true},
                    CheckCase{"pressed on it, released off it", {{DOWN, 110, 110}, {UP, 121, 110}}, {P}, false}));

TEST(GuiCheckBox, DrawsTheCheckedImageAndTheHoverOverlay) {
    GuiFixture f;
    auto* box = f.gui->Add<GuiCheckBox>(100, 100, 20, 20, "", nullptr, &OWNER);
    box->checked = true;
    f.Run({{MOVE, 110, 110}});
    f.gui->Render();
    auto calls = f.canvas->Calls("DrawTexturedRect");
    ASSERT_EQ(calls.size(), 2u);
    // The checked image is drawn first and the hover image over it; in the other order the overlay
    // would be covered.
    EXPECT_EQ(calls[0].texture, "gui/checkbox/3.png");
    EXPECT_EQ(calls[1].texture, "gui/checkbox/2.png");
    EXPECT_EQ(calls[0].rect, (FloatRect{100, 120, 100, 120}));
}

// The text before and after a run of typed characters; changes is the number of text events
// expected, one for each character that really altered the text.
struct EditCase {
    const char* what;
    std::string before;
    bool focused;
    std::vector<int> characters;
    std::string after;
    int changes;
};
std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.what; }

class EditBoxCharacters : public testing::TestWithParam<EditCase> {};

TEST_P(EditBoxCharacters, TakesTypableCharactersUpToTheLimit) {
    const EditCase& c = GetParam();
    GuiFixture f;
    auto* box = f.gui->Add<GuiEditBox>(0, 0, 200, 20, c.before, nullptr, &OWNER);
    // A new widget already has the focus, so only the unfocused case needs a step here.
    if (!c.focused) box->ClearFocus();
    std::vector<ScriptStep> script;
    // Each character becomes a step and therefore a frame of its own.
    for (int ch : c.characters) script.push_back({CHAR, ch});
    auto events = f.Run(script);
    EXPECT_EQ(box->text, c.after);
    // The round brackets matter: they make a list of c.changes copies of T, while braces would
    // make the two-element list {changes, T}.
    EXPECT_EQ(GuiFixture::CodesOf(events, box), std::vector<int>(c.changes, T));
}

// Codes 32 to 126 are typed and 8 deletes; the rest are ignored without an event. In the last row
// the text is full at 20, so 'u' is refused, the backspace leaves 19 and 'x' fills it again: two
// changes.
INSTANTIATE_TEST_SUITE_P(
    Characters, EditBoxCharacters,
    testing::Values(EditCase{"letters and digits", "", true, {'a', 'Z', '0', '9'}, "aZ09", 4},
                    EditCase{"space and punctuation", "", true, {' ', '!', '~', '#', '/'}, " !~#/", 5},
                    EditCase{"backspace", "abc", true, {8, 8}, "a", 2},
                    EditCase{"backspace on an empty text", "", true, {8}, "", 0},
                    EditCase{"control characters and codes above 126", "", true, {13, 9, 27, 127, 200, 255, 0}, "", 0},
                    EditCase{"not focused", "", false, {'a', 8}, "", 0},
                    EditCase{"the twentieth character is the last", "abcdefghijklmnopqrs", true, {'t', 'u', 'v'},
                             "abcdefghijklmnopqrst", 1},
                    EditCase{"full: only backspace works", "abcdefghijklmnopqrst", true, {'u', 8, 'x'},
                             "abcdefghijklmnopqrsx", 2}));

TEST(GuiEditBox, KeepsPressedAfterTheReleaseAndDrawsTheFocusedSkin) {
    GuiFixture f;
    auto* box = f.gui->Add<GuiEditBox>(10, 10, 200, 20, "text", nullptr, &OWNER);
    auto events = f.Run({{DOWN, 20, 20}, {UP, 20, 20}});
    // An edit box answers the release with no click, and unlike a button it stays pressed
    // afterwards.
    EXPECT_EQ(GuiFixture::CodesOf(events, box), (std::vector<int>{P}));
    EXPECT_TRUE(box->pressed);
    f.gui->Render();
    auto skin = f.canvas->Calls("DrawNineSlice");
    ASSERT_EQ(skin.size(), 1u);
    EXPECT_EQ(skin[0].texture, "gui/editbox/2.png");
    // The border is 2 pixels here, against 4 for a button; the text area is drawn in by the same
    // 2, from 10..210 to 12..208.
    EXPECT_EQ(skin[0].uv, (FloatRect{2, 0.25f, 0, 0}));
    auto text = f.canvas->Calls("DrawTextInRect");
    ASSERT_EQ(text.size(), 1u);
    // No centring flags are set, in contrast to the text of a button or a panel.
    EXPECT_EQ(text[0].flags, 0);
    EXPECT_EQ(text[0].rect, (FloatRect{12, 208, 12, 28}));
    box->ClearFocus();
    // Without this the first nine-slice call would still be the one from the focused frame.
    f.canvas->calls.clear();
    f.gui->Render();
    EXPECT_EQ(f.canvas->Calls("DrawNineSlice")[0].texture, "gui/editbox/1.png");
}

// The slider starts at one value, plays the script and must end at the other. Events and value are
// checked apart, since an event can come without a change.
struct SliderCase {
    const char* what;
    float start;
    std::vector<ScriptStep> script;
    std::vector<int> events;
    float value;
};
std::ostream& operator<<(std::ostream& os, const SliderCase& c) { return os << c.what; }

// A script's UP step is a move and a release in one frame, so its events come newest first: a
// click before the value change of the same frame. A root slider of the menu's size at 100, 100: 116 x 16, so the knob centre runs from 108 to
// 208 and its square is 16 pixels.
class SliderScript : public testing::TestWithParam<SliderCase> {};

TEST_P(SliderScript, DragsTheKnob) {
    const SliderCase& c = GetParam();
    GuiFixture f;
    auto* slider = f.gui->Add<GuiSlider>(100, 100, 116, 16, "", nullptr, &OWNER);
    slider->value = c.start;
    auto events = f.Run(c.script);
    EXPECT_EQ(GuiFixture::CodesOf(events, slider), c.events);
    EXPECT_FLOAT_EQ(slider->value, c.value);
    // Each script ends with a button-up, which must end the drag even when the cursor is far from
    // the knob.
    EXPECT_FALSE(slider->dragging);
}

// The value is the knob centre's place on the 100 pixel track: (158 - 108) / 100 = 0.5. A grab at
// 112 lies 4 right of the centre, so a cursor at 137 puts the centre at 133 and gives 0.25. While
// dragging, each mouse move raises a value event even if the value stays, as at the right end. A
// click needs the release to be on the knob, whose edges count as inside.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SliderScript,
    testing::Values(
        SliderCase{"dragged to the middle and released on the knob", 0.0f,
                   {{DOWN, 108, 108}, {MOVE, 158, 108}, {UP, 158, 108}}, {P, V, C, V}, 0.5f},
        SliderCase{"grabbed off-centre keeps the offset", 0.0f,
                   {{DOWN, 112, 104}, {MOVE, 137, 104}, {UP, 137, 104}}, {P, V, C, V}, 0.25f},
        SliderCase{"dragged past the right end: 1 and no click", 0.5f,
                   {{DOWN, 158, 108}, {MOVE, 400, 108}, {MOVE, 500, 108}, {UP, 500, 108}}, {P, V, V, V}, 1.0f},
        SliderCase{"dragged past the left end: 0", 0.5f,
                   {{DOWN, 158, 108}, {MOVE, 0, 300}, {UP, 0, 300}}, {P, V, V}, 0.0f},
        SliderCase{"knob edges count", 0.0f, {{DOWN, 116, 116}, {UP, 116, 116}}, {P, C, V}, 0.0f},
        SliderCase{"pressed beside the knob", 0.0f, {{DOWN, 150, 108}, {MOVE, 170, 108}, {UP, 170, 108}}, {}, 0.0f}));

TEST(GuiSlider, KnobGeometry) {
    GuiFixture f;
    // The odd height of 17 checks the rounding: half is 8, so the track runs from 100 + 8 = 108 to
    // 216 - 8 = 208 and the centre line is at 108.
    auto* slider = f.gui->Add<GuiSlider>(100, 100, 116, 17, "", nullptr, &OWNER);
    struct {
        float value;
        // The centre is cut to a whole pixel, not rounded: 0.999 gives 108 + 99.9 = 207.9 and so
        // 207.
        int centerX;
    } cases[] = {{0.0f, 108}, {0.25f, 133}, {0.333f, 141}, {0.999f, 207}, {1.0f, 208}};
    for (const auto& c : cases) {
        slider->value = c.value;
        GuiSlider::Knob k = slider->GetKnob();
        EXPECT_EQ(k.half, 8);
        EXPECT_EQ(k.left, 108);
        EXPECT_EQ(k.right, 208);
        EXPECT_EQ(k.centerY, 108);
        EXPECT_EQ(k.centerX, c.centerX) << c.value;
    }
    slider->value = 0.5f;
    EXPECT_EQ(slider->GetKnob().centerX, 158);
}

TEST(GuiSlider, WithoutTrackLengthKeepsItsValue) {
    GuiFixture f;
    // Width equals height, so both ends of the track fall on 108 and its length is 0. A position
    // along it cannot be turned into a value.
    auto* slider = f.gui->Add<GuiSlider>(100, 100, 16, 16, "", nullptr, &OWNER);
    slider->value = 0.3f;
    auto events = f.Run({{DOWN, 108, 108}, {MOVE, 200, 108}, {MOVE, 0, 108}});
    // The moves still raise value events although the value stays at 0.3; the press on the knob
    // starts the drag as usual.
    EXPECT_EQ(GuiFixture::CodesOf(events, slider), (std::vector<int>{P, V, V}));
    EXPECT_FLOAT_EQ(slider->value, 0.3f);
}

TEST(GuiSlider, AHiddenSliderKeepsDraggingUntilItSeesARelease) {
    GuiFixture f;
    auto* slider = f.gui->Add<GuiSlider>(100, 100, 116, 16, "", nullptr, &OWNER);
    f.Run({{DOWN, 108, 108}});
    ASSERT_TRUE(slider->dragging);
    // A hidden widget takes no input, so the release below never reaches the slider and the drag
    // stays open.
    slider->visible = false;
    f.Run({{UP, 108, 108}});
    EXPECT_TRUE(slider->dragging);
    slider->visible = true;
    // Shown again, the slider follows the cursor without a new press: 208 is the right end, hence
    // 1.0. The release is on the knob there, so the last frame adds a click ahead of its value
    // event.
    auto events = f.Run({{MOVE, 208, 108}, {UP, 208, 108}});
    EXPECT_FALSE(slider->dragging);
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    EXPECT_EQ(GuiFixture::CodesOf(events, slider), (std::vector<int>{V, C, V}));
}

TEST(GuiSlider, TrackAndKnobFrames) {
    GuiFixture f;
    auto* slider = f.gui->Add<GuiSlider>(100, 100, 116, 16, "", nullptr, &OWNER);
    slider->value = 0.5f;
    struct Want {
        FloatRect rect, uv;
        int frame;
    };
    // The pieces in drawing order. At 0.5 the knob centre is 158, so the knob spans 150..166. The
    // track uses the upper half of the texture and the knob the lower half; each cap takes a
    // quarter of the width.
    const std::vector<Want> idle = {
        {{100, 108, 100, 116}, {0, 0.25f, 0, 0.5f}, 0},     // left cap
        {{108, 208, 100, 116}, {0.25f, 0.75f, 0, 0.5f}, 0},  // middle
        {{208, 216, 100, 116}, {0.75f, 1, 0, 0.5f}, 0},      // right cap
        {{150, 166, 100, 116}, {0, 0.5f, 0.5f, 1}, 0},       // knob
    };
    // Clears, draws and compares piece by piece. ASSERT_EQ returns from the enclosing function,
    // which here is only the lambda: it protects the loop from a short list but does not end the
    // test.
    auto check = [&](const std::vector<Want>& want) {
        f.canvas->calls.clear();
        f.gui->Render();
        auto calls = f.canvas->Calls("DrawSpriteFrame");
        ASSERT_EQ(calls.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(calls[i].texture, "gui/slider/1.png");
            EXPECT_EQ(calls[i].rect, want[i].rect) << i;
            EXPECT_EQ(calls[i].uv, want[i].uv) << i;
            EXPECT_EQ(calls[i].frame, want[i].frame) << i;
        }
    };
    check(idle);
    // The press is on the knob's centre and moves nothing, so the knob's frame is the only
    // expected difference.
    f.Run({{DOWN, 158, 108}});
    auto dragging = idle;
    dragging[3].frame = 1;  // the bottom-right quarter
    check(dragging);
}

TEST(GuiWindow, SkinPiecesAndTitle) {
    GuiFixture f;
    auto* window = f.gui->Add<GuiWindow>(100, 50, 200, 150, "Blocks", nullptr, &OWNER);
    window->colour = 0xFF102030;
    f.gui->Render();
    auto pieces = f.canvas->Calls("DrawTexturedRectUV");
    // The skin is drawn as eight pieces round the client area, which is filled separately by one
    // colour quad.
    ASSERT_EQ(pieces.size(), 8u);
    float area = 0;
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece.texture, "gui/window/window.png");
        // The sum must be 30000 - 21888 = 8112. A gap or an overlap would change it, though the
        // two could cancel out, so the spots below also test the cover point by point.
        area += (piece.rect.right - piece.rect.left) * (piece.rect.bottom - piece.rect.top);
    }
    EXPECT_EQ(area, 200 * 150 - 192 * 114) << "the pieces cover the frame round the client area once";
    // The places of the 128 x 128 skin's layout (tools/art/skins.py): the title bar's left end,
    // middle and right end in three quadrants, the bottom corners and border in the fourth.
    struct Spot {
        const char* what;
        float x, y;         // a pixel of the window just inside the spot
        FloatRect texels;   // where the skin holds that piece
    };
    const Spot spots[] = {
        {"title bar, left end", 101, 51, {0, 64, 0, 64}},
        {"title bar, middle", 200, 51, {0, 64, 64, 128}},
        {"title bar, right end", 299, 51, {64, 128, 0, 64}},
        {"bottom-left corner", 101, 199, {64, 80, 96, 112}},
        {"bottom border", 200, 199, {64, 96, 112, 128}},
        {"bottom-right corner", 299, 199, {80, 96, 96, 112}},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        // Left and top count as inside, right and bottom do not, so a point on a seam between two
        // pieces belongs to just one.
        auto covers = [&](const auto& piece) {
            return piece.rect.left <= spot.x && spot.x < piece.rect.right && piece.rect.top <= spot.y &&
                   spot.y < piece.rect.bottom;
        };
        // Exactly one piece may cover the spot. The assert also ensures that find_if on the next
        // line finds a piece, since its result is dereferenced at once.
        ASSERT_EQ(std::count_if(pieces.begin(), pieces.end(), covers), 1);
        const FloatRect uv = std::find_if(pieces.begin(), pieces.end(), covers)->uv;
        // Texture coordinates run from 0 to 1, so multiplying by 128 gives texels. The piece may
        // use less than the listed area but must not reach beyond it.
        EXPECT_GE(uv.left * 128, spot.texels.left);
        EXPECT_LE(uv.right * 128, spot.texels.right);
        EXPECT_GE(uv.top * 128, spot.texels.top);
        EXPECT_LE(uv.bottom * 128, spot.texels.bottom);
        // The coordinates must ascend; an empty or mirrored piece would pass the range checks
        // above.
        EXPECT_LT(uv.left, uv.right);
        EXPECT_LT(uv.top, uv.bottom);
    }
    auto fill = f.canvas->Calls("DrawColorQuad");
    ASSERT_EQ(fill.size(), 1u);
    // The fill matches the client area below: 4 in from the left, right and bottom and 32 down
    // from the top, written here in FloatRect order.
    EXPECT_EQ(fill[0].rect, (FloatRect{104, 296, 82, 196}));
    EXPECT_EQ(fill[0].colour, 0xFF102030u);
    auto title = f.canvas->Calls("DrawString");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "Blocks");
    // The title starts 8 right of and 16 below the window's corner: 100 + 8 and 50 + 16.
    EXPECT_EQ(title[0].rect.left, 108);
    EXPECT_EQ(title[0].rect.top, 66);
    EXPECT_EQ(window->clientRect, (IntRect{104, 82, 296, 196}));
}

// A press at one point, one move to another, and the window corner expected after it. Only the
// width varies, as the height is fixed by the test.
struct DragCase {
    const char* what;
    int width;
    ScriptStep grab, to;
    int x, y;
};
std::ostream& operator<<(std::ostream& os, const DragCase& c) { return os << c.what; }

// A window at 100, 100, 100 pixels high, dragged by its title bar.
class WindowDrag : public testing::TestWithParam<DragCase> {};

TEST_P(WindowDrag, StaysOnTheScreen) {
    const DragCase& c = GetParam();
    GuiFixture f;
    auto* window = f.gui->Add<GuiWindow>(100, 100, c.width, 100, "", nullptr, &OWNER);
    auto events = f.Run({c.grab, c.to});
    EXPECT_EQ(window->x, c.x);
    EXPECT_EQ(window->y, c.y);
    // The move after the release checks that the drag has ended: the window must not follow the
    // cursor to (10, 10).
    events = f.Run({{UP, c.to.x, c.to.y}, {MOVE, 10, 10}});
    EXPECT_FALSE(window->dragging);
    EXPECT_EQ(window->x, c.x);
}

// The window keeps the grab offset: a grab at 110 is 10 from the corner, so a move to 160 puts it
// at 150. The corner is then held to the 640 x 480 screen, 640 - 200 = 440 and 480 - 100 = 380 at
// most. For a 700 wide window that limit would be -60, and the lower bound of 0 wins. The title
// bar includes its edge at 132, and 133 is below it.
INSTANTIATE_TEST_SUITE_P(
    Drags, WindowDrag,
    testing::Values(DragCase{"a plain move", 200, {DOWN, 110, 110}, {MOVE, 160, 210}, 150, 200},
                    DragCase{"into the bottom-right corner", 200, {DOWN, 110, 110}, {MOVE, 630, 470}, 440, 380},
                    DragCase{"into the top-left corner", 200, {DOWN, 150, 120}, {MOVE, 5, 5}, 0, 0},
                    DragCase{"grabbed on the title bar's lower edge", 200, {DOWN, 110, 132}, {MOVE, 120, 142}, 110, 110},
                    DragCase{"grabbed below the title bar: no drag", 200, {DOWN, 110, 133}, {MOVE, 160, 183}, 100, 100},
                    DragCase{"wider than the screen ends at 0", 700, {DOWN, 110, 110}, {MOVE, 400, 110}, 0, 100}));

TEST(GuiWindow, AChildKeepsItsOffsetWhileTheWindowIsDragged) {
    GuiFixture f;
    Widget* window = f.gui->CreateWidget(WIDGET_WINDOW, 100, 100, 200, 100, "", nullptr, &OWNER);
    Widget* box = f.gui->CreateWidget(WIDGET_CHECKBOX, 10, 10, 20, 20, "", window, &OWNER);
    auto events = f.Run({{DOWN, 110, 110}, {MOVE, 210, 160}, {UP, 210, 160}});
    EXPECT_EQ(GuiFixture::CodesOf(events, window), (std::vector<int>{P, C}));
    EXPECT_EQ(window->x, 200);
    // Handling input moves only the window; the box still stands at 100 + 4 + 10 until the next
    // layout.
    EXPECT_EQ(box->x, 114);  // moves at the next draw
    f.gui->Render();
    EXPECT_EQ(box->x, 214);
    // The window went down by 50, from 100 to 150, so the box goes from 142 to 192.
    EXPECT_EQ(box->y, 192);
}

TEST(GuiWindow, AnImageRenamesTheSharedSkin) {
    GuiFixture f;
    auto* first = f.gui->Add<GuiWindow>(0, 0, 100, 100, "", nullptr, &OWNER);
    auto* second = f.gui->Add<GuiWindow>(200, 0, 100, 100, "", nullptr, &OWNER);
    // Both windows loaded the same file and hold one record, which is why a change made through
    // the first shows in the second.
    ASSERT_EQ(first->skin, second->skin);
    first->SetProperty(WIDGET_PROP_IMAGE, "gui/window/dark.png");
    EXPECT_EQ(second->skin->name, "gui/window/dark.png");
    EXPECT_TRUE(second->skin->created);
    // A different property number must leave the image alone.
    second->SetProperty(WIDGET_PROP_IMAGE + 1, "ignored.png");
    EXPECT_EQ(second->skin->name, "gui/window/dark.png");
}

TEST(GuiPanel, AnImageReplacesTheBackdrop) {
    GuiFixture f;
    auto* panel = f.gui->Add<GuiPanel>(10, 20, 100, 50, "Hello", nullptr, &OWNER);
    f.gui->Render();
    auto backdrop = f.canvas->Calls("DrawColorRect");
    ASSERT_EQ(backdrop.size(), 1u);
    EXPECT_EQ(backdrop[0].colour, 0x7F7F7F7Fu);
    EXPECT_EQ(backdrop[0].rect, (FloatRect{10, 110, 20, 70}));

    panel->SetProperty(WIDGET_PROP_IMAGE, "gui/first.png");
    // Setting a second image makes the panel release the first, and as its only holder it takes
    // that record out of the canvas.
    panel->SetProperty(WIDGET_PROP_IMAGE, "gui/logo_menu.png");
    EXPECT_EQ(f.canvas->Find("gui/first.png"), nullptr);  // the old image was given back
    ASSERT_NE(f.canvas->Find("gui/logo_menu.png"), nullptr);
    EXPECT_TRUE(f.canvas->Find("gui/logo_menu.png")->created);  // created at once
    f.canvas->calls.clear();
    f.gui->Render();
    // With an image set, the colour rectangle is no longer drawn, while the text is still drawn as
    // before.
    EXPECT_TRUE(f.canvas->Calls("DrawColorRect").empty());
    auto image = f.canvas->Calls("DrawTexturedRect");
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].texture, "gui/logo_menu.png");
    auto text = f.canvas->Calls("DrawTextInRect");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].flags, TEXT_CENTER_X | TEXT_CENTER_Y);
    EXPECT_EQ(text[0].colour, 0xFF000000u);
}
