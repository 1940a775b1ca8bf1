/*
 * Feeds hand-built SDL events through TranslateSdlEvent and compares the resulting window
 * messages, field by field and in order, with a table. The builders in the anonymous namespace
 * wrap the sdl_test ones and fill in kWindow, the window id the translation is asked to serve.
 * Time and cursor position are passed in as plain arguments, so each message must carry those same
 * values. The second test covers the coordinate packing that the table's own expectations are
 * built with.
 */
#include "platform/sdl_event_translation.h"

#include <gtest/gtest.h>

#include "platform/sdl_test_events.h"

namespace {

constexpr uint32_t kWindow = 7;

// The window id comes last here, unlike in sdl_test::WindowEvent, so that a row can leave it out
// and one row can name a foreign window.
SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0, uint32_t window = kWindow) {
    return sdl_test::WindowEvent(window, kind, data1, data2);
}
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) { return sdl_test::ButtonEvent(kWindow, type, button, x, y); }
// The translation reads the key code (video is not started here, so no layout maps scancodes).
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e = sdl_test::KeyEvent(kWindow, SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, repeat);
    // Replaces the symbol that KeyEvent looked up for SDL_SCANCODE_UNKNOWN; without it the key
    // rows would all carry the same key.
    e.key.keysym.sym = key;
    return e;
}
SDL_Event Text(const char* utf8) { return sdl_test::TextEvent(kWindow, utf8); }
SDL_Event Motion(int x, int y) { return sdl_test::MotionEvent(kWindow, x, y); }
SDL_Event Quit() { return sdl_test::QuitEvent(); }

struct Expected {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// An empty expected list is a real expectation: the event must produce no message at all.
struct Row {
    const char* name;
    SDL_Event event;
    std::vector<Expected> expected;
};

}  // namespace

TEST(SdlEventTranslation, EachEventGivesItsMessages) {
    // Text gives one WM_CHAR for each character up to 0xFF: the bytes C3 A9 decode to (3 << 6) |
    // 0x29 = 0xE9. A lone C3 before z costs only itself, and z still arrives. Backspace, enter,
    // tab and escape are expected from key events, while a letter key gives nothing because
    // letters come from text events.
    const std::vector<Row> rows = {
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{WM_SETFOCUS, 0, 0}}},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{WM_KILLFOCUS, 0, 0}}},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), {{WM_SIZE, SIZE_MINIMIZED, 0}}},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), {{WM_SIZE, SIZE_RESTORED, 0}}},
        {"maximised", WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), {{WM_SIZE, SIZE_MAXIMIZED, 0}}},
        {"resized", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 801, 601),
         {{WM_SIZE, SIZE_RESTORED, MakeMousePosition(801, 601)}}},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED, 10, 20), {{WM_MOVE, 0, MakeMousePosition(10, 20)}}},
        {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{WM_CLOSE, 0, 0}}},
        {"other window", WindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, kWindow + 1), {}},
        {"quit", Quit(), {{WM_QUIT, 0, 0}}},
        {"motion", Motion(5, 6), {{WM_MOUSEMOVE, 0, MakeMousePosition(5, 6)}}},
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), {{WM_LBUTTONDOWN, 0, MakeMousePosition(3, 4)}}},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4), {{WM_LBUTTONUP, 0, MakeMousePosition(3, 4)}}},
        {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4), {}},
        {"ascii text", Text("ab"), {{WM_CHAR, 'a', 0}, {WM_CHAR, 'b', 0}}},
        {"latin-1 text", Text("\xC3\xA9"), {{WM_CHAR, 0xE9, 0}}},
        {"text beyond latin-1 dropped", Text("x\xE2\x82\xAC" "y"), {{WM_CHAR, 'x', 0}, {WM_CHAR, 'y', 0}}},
        {"malformed utf-8 dropped", Text("\xC3z"), {{WM_CHAR, 'z', 0}}},
        {"backspace", Key(SDLK_BACKSPACE), {{WM_CHAR, 8, 0}}},
        {"backspace repeat", Key(SDLK_BACKSPACE, true), {{WM_CHAR, 8, 0}}},
        {"enter", Key(SDLK_RETURN), {{WM_CHAR, 13, 0}}},
        {"tab", Key(SDLK_TAB), {{WM_CHAR, 9, 0}}},
        {"escape", Key(SDLK_ESCAPE), {{WM_CHAR, 27, 0}}},
        {"letter key", Key(SDLK_a), {}},
    };
    for (const Row& row : rows) {
        WindowMessageList out;
        TranslateSdlEvent(row.event, kWindow, 1234, 40, 50, out);
        // Must stop the test on a mismatch, since the loop below uses the index of one list to
        // read the other.
        ASSERT_EQ(out.size(), row.expected.size()) << row.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].message, row.expected[i].message) << row.name;
            EXPECT_EQ(out[i].wParam, row.expected[i].wParam) << row.name;
            EXPECT_EQ(out[i].lParam, row.expected[i].lParam) << row.name;
            EXPECT_EQ(out[i].time, 1234u) << row.name;
            EXPECT_EQ(out[i].cursorX, 40) << row.name;
            EXPECT_EQ(out[i].cursorY, 50) << row.name;
        }
    }
}

TEST(SdlEventTranslation, MousePositionsRoundTripIncludingNegativeOnes) {
    // The last pair holds the limits of a signed 16-bit value. Negative numbers show whether the
    // sign survives: -5 read back as an unsigned 16-bit value would be 65531.
    for (auto [x, y] : {std::pair{0, 0}, {640, 480}, {-5, -7}, {32767, -32768}}) {
        intptr_t packed = MakeMousePosition(x, y);
        EXPECT_EQ(MousePositionX(packed), x);
        EXPECT_EQ(MousePositionY(packed), y);
    }
}
