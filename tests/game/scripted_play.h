#pragma once

// What the tests that play the whole game through the window's own event queue share: the
// application they play on, a person's hands at its window, and the script's phases.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/app_fixture.h"
#include "app/application.h"
#include "game/state_factory.h"
#include "platform/al_sound_device.h"
#include "platform/main_window.h"
#include "platform/sdl_test_events.h"

// The game's own states over `clock`, with its sound on a loopback device.
inline ApplicationOptions ScriptedGameOptions(ScriptedClock& clock) {
    ApplicationOptions options;
    options.clock = &clock;
    options.stateFactory = CreateGameState;
    options.soundDevice = [] { return std::unique_ptr<SoundDevice>(AlSoundDevice::OpenLoopback(44100)); };
    return options;
}

// Keys, the left button and the pointer, pushed as the window system delivers them.
class WindowHands {
public:
    explicit WindowHands(Application& app) : app(app), id(SDL_GetWindowID(app.window->GetSdlWindow())) {}

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The offscreen driver never gives a window the keyboard focus itself.
    void Focus() { Push(sdl_test::WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED)); }
    void Key(SDL_Scancode key, bool down) { Push(sdl_test::KeyEvent(id, down ? SDL_KEYDOWN : SDL_KEYUP, key)); }
    void Wheel(int y) { Push(sdl_test::WheelEvent(id, y, false)); }
    void Button(bool down) {
        Push(sdl_test::ButtonEvent(id, down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    }
    // The pointer at a point of the 640 x 480 screen.
    void Point(int sx, int sy) {
        int width = 0, height = 0;
        SDL_GetWindowSize(app.window->GetSdlWindow(), &width, &height);
        const int cx = sx * width / 640, cy = sy * height / 480;
        Push(sdl_test::MotionEvent(id, cx, cy, cx - x, cy - y));
        x = cx;
        y = cy;
    }

    Application& app;
    Uint32 id;
    int x = 0, y = 0;  // the pointer, in window pixels
};

// A script's step counter: the phase it is in and the frames since that phase began.
struct ScriptPhases {
    void Frame() { ++frame; }
    void Next() {
        ++phase;
        phaseStart = frame;
    }
    int Since() const { return frame - phaseStart; }

    int phase = 0, frame = 0, phaseStart = 0;
};
