#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/input_device.h"

class MainWindow;

// The state of a key code at a tick, from its current and previous samples.
enum KeyState {
    KEY_INVALID = -1,  // a code outside 0..255
    KEY_UP = 0,
    KEY_PRESSED = 1,   // down now, up at the previous tick
    KEY_HELD = 2,
    KEY_RELEASED = 3,  // up now, down at the previous tick
};

inline constexpr int KEY_CODE_COUNT = 256;

// Codes 0..239 are keyboard scan codes; the mouse is folded into the codes above them.
inline constexpr int KEY_ESCAPE = 1;
inline constexpr int KEY_ENTER = 28;
inline constexpr int KEY_MOUSE_LEFT = 240;
inline constexpr int KEY_MOUSE_RIGHT = 241;
inline constexpr int KEY_MOUSE_MIDDLE = 242;
inline constexpr int KEY_MOUSE_WHEEL_UP = 245;    // the wheel moved with a negative delta this tick
inline constexpr int KEY_MOUSE_WHEEL_DOWN = 246;  // the wheel moved with a positive delta this tick

// The virtual screen the cursor is mapped onto.
inline constexpr int VIRTUAL_SCREEN_WIDTH = 640;
inline constexpr int VIRTUAL_SCREEN_HEIGHT = 480;

// Keyboard and mouse sampled once at the start of every tick into 256 codes, the fifteen actions
// with their labels and bound codes, key capture for the key-binding screen, key names, the cursor
// on the virtual screen and the raw mouse motion.
class InputSystem {
public:
    // Reads the game window's keyboard and mouse.
    explicit InputSystem(MainWindow* window);
    // Reads the given device (tests script their own).
    explicit InputSystem(std::unique_ptr<InputDevice> device);
    void SetDevice(std::unique_ptr<InputDevice> device) { device_ = std::move(device); }

    // Takes this tick's sample. While the window is not in the foreground nothing changes, so
    // every code keeps reporting the state of the last foreground tick.
    void Update();
    // Moves `cursorX`, `cursorY` to where the window's last pump left the pointer, and nothing
    // else. The GUI handles a frame's messages before the frame's ticks; without this it would
    // read the cursor of the previous frame's tick, so a pointer that reached a button in one
    // motion would click where it rested before.
    void UpdateCursor();

    KeyState GetKeyState(int code) const;
    // The state of the action's bound code; an unknown action is added unbound (code 0).
    KeyState GetActionState(const std::string& action);
    bool AnyKeyPressed() const;

    void AddBinding(const std::string& action, const std::string& label, int code);
    // The first action in name order bound to `code` becomes unbound.
    void UnbindKey(int code);
    // The next freshly pressed code (the lowest of a tick) is bound to the action; Escape cancels.
    void StartKeyCapture(const std::string& action);

    // The display name of a code: the mouse codes by name, keys by the keyboard's name, and
    // "<unassigned>" for codes without a key.
    std::string GetKeyName(int code) const;

    // Takes the keys as they are now, after a modal dialog had the keyboard.
    void ResyncKeys();

    MouseState mouseState;
    std::array<uint8_t, KEY_CODE_COUNT> keys{};
    std::array<uint8_t, KEY_CODE_COUNT> previousKeys{};
    int cursorX = 0;
    int cursorY = 0;
    // Both ordered by action name, which orders the settings file and the key-binding screen.
    std::map<std::string, std::string> labels;
    std::map<std::string, int> bindings;
    std::string captureAction;
    bool capturing = false;

private:
    std::unique_ptr<InputDevice> device_;
};
