#include "platform/sdl_input_device.h"

#include <SDL.h>

#include <climits>

#include "platform/main_window.h"
#include "platform/message_text.h"
#include "platform/sdl_event_translation.h"
#include "platform/sdl_key_table.h"

namespace {

// SDL's buttons in the mouse record's order: left, right, middle, fourth.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

}  // namespace

SdlInputDevice::SdlInputDevice(MainWindow& window) : window_(window) {
    SDL_Window* sdlWindow = window_.GetSdlWindow();
    focused_ = sdlWindow && SDL_GetKeyboardFocus() == sdlWindow;
    if (sdlWindow) SDL_GetMouseState(&cursorX_, &cursorY_);
    Resync();
    observerId_ = window_.AddEventObserver([this](const SDL_Event& event) { HandleEvent(event); });
}

SdlInputDevice::~SdlInputDevice() { window_.RemoveEventObserver(observerId_); }

void SdlInputDevice::HandleEvent(const SDL_Event& event) {
    SDL_Window* sdlWindow = window_.GetSdlWindow();
    const Uint32 id = sdlWindow ? SDL_GetWindowID(sdlWindow) : 0;
    // Events stamped with another window's id are not ours; 0 means no particular window.
    auto ours = [id](Uint32 windowId) { return windowId == 0 || windowId == id; };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (!ours(event.key.windowID)) return;
        const int code = ScancodeToKeyCode(event.key.keysym.scancode);
        if (code <= 0) return;
        const bool down = event.type == SDL_KEYDOWN;
        down_[code] = down ? 0x80 : 0;
        if (down) pressedSinceRead_[code] = 0x80;
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!ours(event.button.windowID)) return;
        cursorX_ = event.button.x;
        cursorY_ = event.button.y;
        const int index = ButtonIndex(event.button.button);
        if (index < 0) return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        buttons_[index] = down ? 0x80 : 0;
        if (down) buttonsPressedSinceRead_[index] = 0x80;
        return;
    }
    case SDL_MOUSEMOTION:
        if (!ours(event.motion.windowID)) return;
        cursorX_ = event.motion.x;
        cursorY_ = event.motion.y;
        motionX_ = SaturatingAdd(motionX_, event.motion.xrel);
        motionY_ = SaturatingAdd(motionY_, event.motion.yrel);
        return;
    case SDL_MOUSEWHEEL: {
        if (!ours(event.wheel.windowID)) return;
        // 120 per notch, positive when rolled away from the user; a flipped wheel reports the
        // opposite sign.
        int64_t notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        wheel_ = SaturatingAdd(wheel_, notches * 120);
        return;
    }
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id) return;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused_ = true;
            Resync();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focused_ = false;
            ClearState();
        }
        return;
    default: return;
    }
}

void SdlInputDevice::ClearState() {
    down_.fill(0);
    pressedSinceRead_.fill(0);
    buttons_.fill(0);
    buttonsPressedSinceRead_.fill(0);
    motionX_ = motionY_ = wheel_ = 0;
}

void SdlInputDevice::Resync() {
    ClearState();
    // SDL's own state follows the real devices (it is what the window system reported at the
    // last pump), which is what the keys are now.
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; state && scancode < count; ++scancode) {
        const int code = ScancodeToKeyCode(scancode);
        if (code > 0 && state[scancode]) down_[code] = 0x80;
    }
    const Uint32 mouse = SDL_GetMouseState(nullptr, nullptr);
    if (mouse & SDL_BUTTON_LMASK) buttons_[0] = 0x80;
    if (mouse & SDL_BUTTON_RMASK) buttons_[1] = 0x80;
    if (mouse & SDL_BUTTON_MMASK) buttons_[2] = 0x80;
    if (mouse & SDL_BUTTON_X1MASK) buttons_[3] = 0x80;
}

// The client area is the part of the window that shows the picture (bars around it in full
// screen), so the cursor is counted from the picture's corner.
void SdlInputDevice::GetCursorPosition(int& x, int& y) const {
    const IntRect picture = window_.GetPictureRect();
    x = cursorX_ - picture.left;
    y = cursorY_ - picture.top;
}

void SdlInputDevice::GetClientSize(int& width, int& height) const {
    const IntRect picture = window_.GetPictureRect();
    width = picture.Width();
    height = picture.Height();
}

void SdlInputDevice::ReadKeyboard(KeyboardArray& keys) {
    for (int code = 0; code < KEYBOARD_CODE_COUNT; ++code) keys[code] = down_[code] | pressedSinceRead_[code];
    pressedSinceRead_.fill(0);
}

void SdlInputDevice::ReadMouse(MouseState& state) {
    state.lX = motionX_;
    state.lY = motionY_;
    state.lZ = wheel_;
    motionX_ = motionY_ = wheel_ = 0;
    for (size_t i = 0; i < buttons_.size(); ++i) state.buttons[i] = buttons_[i] | buttonsPressedSinceRead_[i];
    buttonsPressedSinceRead_.fill(0);
}

std::string SdlInputDevice::GetKeyName(int code) const {
    const SDL_Scancode scancode = static_cast<SDL_Scancode>(KeyCodeToScancode(code));
    if (scancode == SDL_SCANCODE_UNKNOWN) return "";
    // The name of what the key types on the current layout ("Z" for the key under Y on a German
    // keyboard), else its position name; both in Latin-1 for the font.
    std::vector<unsigned char> name;
    AppendLatin1Characters(SDL_GetKeyName(SDL_GetKeyFromScancode(scancode)), name);
    if (name.empty()) AppendLatin1Characters(SDL_GetScancodeName(scancode), name);
    return std::string(name.begin(), name.end());
}
