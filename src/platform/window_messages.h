#pragma once

#include <cstdint>
#include <vector>

// Ids of the window messages the game reacts to. The platform layer turns SDL's events into these
// fixed numbers, so the game, its tests and a recorded message list never depend on SDL's own
// event codes.
enum WindowMessageId : uint32_t {
    WM_CREATE = 0x0001,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_CHAR = 0x0102,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
};

// wParam values of WM_SIZE.
enum SizeKind : uint32_t {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// One recorded message: what arrived, when (milliseconds) and where the cursor was (screen
// coordinates). For mouse messages lParam packs the client position as x | y << 16.
struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
    int cursorX = 0;
    int cursorY = 0;
};

using WindowMessageList = std::vector<WindowMessage>;

// Packs and unpacks the client position of mouse messages.
inline intptr_t MakeMousePosition(int x, int y) {
    return static_cast<intptr_t>(static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
inline int MousePositionX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int MousePositionY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }
