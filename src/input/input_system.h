#pragma once

#include <array>
#include <cstdint>
#include <functional>

class MainWindow;

enum KeyStateValue {
    KEY_INVALID = -1,
    KEY_UP = 0,
    KEY_PRESSED = 1,
    KEY_HELD = 2,
    KEY_RELEASED = 3,
};

inline constexpr int KEY_CODE_COUNT = 256;

// Keyboard and mouse state sampled once per tick into 256 codes: the current and the previous
// sample decide each code's KeyState.
class InputSystem {
public:
    explicit InputSystem(MainWindow* window);

    // Takes a new sample: the current state becomes the previous one.
    void Update();
    int GetKeyState(int code) const;

    // Where samples come from; the default reads nothing. Tests script their own.
    using SampleSource = std::function<void(std::array<uint8_t, KEY_CODE_COUNT>& down)>;
    void SetSampleSource(SampleSource source) { source_ = std::move(source); }

    std::array<uint8_t, KEY_CODE_COUNT> keys{};
    std::array<uint8_t, KEY_CODE_COUNT> previousKeys{};

private:
    MainWindow* window_;
    SampleSource source_;
};
