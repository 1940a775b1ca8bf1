#pragma once

#include "platform/input_device.h"

class MainWindow;
union SDL_Event;

// The keyboard and mouse of the game window over SDL, read in the shape of a scan-code array and
// a relative mouse record.
//
// How it differs from SDL underneath, and why:
// - The scan-code array is its own, kept from the key events the window's pump takes, not SDL's
//   keyboard state, so the events a test pushes count like real ones. Buttons come from button
//   events; motion and wheel are summed between reads.
// - The window's focus events tell the foreground; each focus change resynchronises the keys, so
//   a key released while another window had the focus does not stay down.
class SdlInputDevice : public InputDevice {
public:
    explicit SdlInputDevice(MainWindow& window);
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    bool IsForeground() const override { return focused_; }
    void GetCursorPosition(int& x, int& y) const override;
    void GetClientSize(int& width, int& height) const override;
    void ReadKeyboard(KeyboardArray& keys) override;
    void ReadMouse(MouseState& state) override;
    void Resync() override;
    std::string GetKeyName(int code) const override;

    // Every event the window's pump takes passes through here.
    void HandleEvent(const SDL_Event& event);

private:
    void ClearState();

    MainWindow& window_;
    int observerId_ = 0;
    bool focused_ = false;
    KeyboardArray down_{};
    KeyboardArray pressedSinceRead_{};
    std::array<uint8_t, 4> buttons_{};
    std::array<uint8_t, 4> buttonsPressedSinceRead_{};
    int32_t motionX_ = 0, motionY_ = 0, wheel_ = 0;
    int cursorX_ = 0, cursorY_ = 0;
};
