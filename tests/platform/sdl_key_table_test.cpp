/*
 * Checks the two-way mapping between SDL scancodes and the game's key codes. The first test
 * compares known pairs in both directions and probes values outside the table; the second walks
 * the whole scancode range to show that no code is claimed twice. Code 0 stands for "no key" in
 * both.
 */
#include "platform/sdl_key_table.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(SdlKeyTable, ScancodesMapToTheGamesKeyCodes) {
    const std::pair<SDL_Scancode, int> rows[] = {
        {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_TAB, 15},      {SDL_SCANCODE_Q, 16},         {SDL_SCANCODE_W, 17},
        {SDL_SCANCODE_E, 18},        {SDL_SCANCODE_R, 19},         {SDL_SCANCODE_P, 25},
        {SDL_SCANCODE_RETURN, 28},   {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_S, 31},        {SDL_SCANCODE_D, 32},         {SDL_SCANCODE_G, 34},
        {SDL_SCANCODE_L, 38},        {SDL_SCANCODE_LSHIFT, 42},    {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_M, 50},        {SDL_SCANCODE_LALT, 56},      {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F10, 68},       {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_0, 82},     {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_F11, 87},     {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_RCTRL, 157},   {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_UP, 200},      {SDL_SCANCODE_PAGEUP, 201},   {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},   {SDL_SCANCODE_END, 207},      {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},  {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_UNKNOWN, 0},   {SDL_SCANCODE_F24, 0},
    };
    for (auto [scancode, code] : rows) {
        EXPECT_EQ(ScancodeToKeyCode(scancode), code) << SDL_GetScancodeName(scancode);
        // Several scancodes map to 0, so 0 has no single scancode to return to and the reverse
        // check is left out.
        if (code) {
            EXPECT_EQ(KeyCodeToScancode(code), scancode) << code;
        }
    }
    // These two scancodes share one code, which can lead back to only one of them; the uniqueness
    // test below skips NONUSHASH for that reason.
    EXPECT_EQ(ScancodeToKeyCode(SDL_SCANCODE_NONUSHASH), ScancodeToKeyCode(SDL_SCANCODE_BACKSLASH));
    EXPECT_EQ(ScancodeToKeyCode(-1), 0);
    EXPECT_EQ(ScancodeToKeyCode(SDL_NUM_SCANCODES), 0);
    // Codes without a key, including ones outside 0 to 255, must give SDL_SCANCODE_UNKNOWN.
    for (int code : {0, 240, 243, 246, 255, 256, -1}) EXPECT_EQ(KeyCodeToScancode(code), SDL_SCANCODE_UNKNOWN) << code;
}

TEST(SdlKeyTable, NoTwoKeysShareACodeAndNoneReachesTheMouseCodes) {
    // Indexed by key code, holding the scancode that claimed it. 0 can mean "free" because
    // scancode 0 is SDL_SCANCODE_UNKNOWN, which maps to 0 and is skipped.
    int owner[256] = {};
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = ScancodeToKeyCode(scancode);
        if (code == 0 || scancode == SDL_SCANCODE_NONUSHASH) continue;
        // An assertion, not an expectation: a code of 256 or more would index past the end of
        // owner.
        ASSERT_LT(code, 240) << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        EXPECT_EQ(owner[code], 0) << code;
        owner[code] = scancode;
    }
}
