#pragma once

#include <array>
#include <cstdint>
#include <string>

// The keyboard and mouse as the input system reads them once per tick, in DirectInput's shape:
// a 256-byte keyboard array indexed by scan code (0x80 = down) and a mouse record of relative
// motion, wheel and four buttons.

inline constexpr int KEYBOARD_CODE_COUNT = 256;
using KeyboardArray = std::array<uint8_t, KEYBOARD_CODE_COUNT>;

struct MouseState {
    int32_t lX = 0;  // motion since the previous read, in pixels
    int32_t lY = 0;
    int32_t lZ = 0;  // wheel since the previous read: 120 per notch, positive away from the user
    std::array<uint8_t, 4> buttons{};  // left, right, middle, fourth; 0x80 = down
};

class InputDevice {
public:
    virtual ~InputDevice() = default;

    // The game window has the keyboard focus.
    virtual bool IsForeground() const = 0;
    // The cursor in client coordinates of the game window, and the size of its client area.
    virtual void GetCursorPosition(int& x, int& y) const = 0;
    virtual void GetClientSize(int& width, int& height) const = 0;

    // The keys down now, and every key pressed since the previous read even if already released,
    // so a tap shorter than a tick is not lost.
    virtual void ReadKeyboard(KeyboardArray& keys) = 0;
    // The buttons (with the same rule) and the motion and wheel gathered since the previous read.
    virtual void ReadMouse(MouseState& state) = 0;

    // Forgets what happened while the window was not listening (a modal dialog, another window
    // in front) and takes the keys and buttons as they are now.
    virtual void Resync() = 0;

    // The keyboard's own name of a scan code in the font's character set (Latin-1), or the empty
    // text when no key has that code.
    virtual std::string GetKeyName(int code) const = 0;
};
