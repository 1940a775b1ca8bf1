// The real keyboard and mouse device on the offscreen driver: events pushed into SDL's queue
// reach the input system through the window's own pump.

#include <SDL.h>
#include <gtest/gtest.h>

#include "input/input_system.h"
#include "platform/main_window.h"
#include "platform/sdl_test_events.h"

namespace {

class InputPumpTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Create(IntRect{-1, -1, 640, 480}, false));
        window.Show();
        window.PumpMessages();
        input = std::make_unique<InputSystem>(&window);
        id = SDL_GetWindowID(window.GetSdlWindow());
        // The offscreen driver never gives a window the keyboard focus itself.
        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    }

    SDL_Event WindowEvent(Uint8 kind) { return sdl_test::WindowEvent(id, kind); }
    SDL_Event Key(Uint32 type, SDL_Scancode scancode) { return sdl_test::KeyEvent(id, type, scancode); }
    SDL_Event Button(Uint32 type, Uint8 button, int x, int y) { return sdl_test::ButtonEvent(id, type, button, x, y); }
    SDL_Event Motion(int x, int y, int dx, int dy) { return sdl_test::MotionEvent(id, x, y, dx, dy); }
    SDL_Event Wheel(int y, bool flipped) { return sdl_test::WheelEvent(id, y, flipped); }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // One frame's pump and one tick's sample.
    void Frame() {
        window.PumpMessages();
        input->Update();
    }

    MainWindow window;
    std::unique_ptr<InputSystem> input;
    Uint32 id = 0;
};

}  // namespace

TEST_F(InputPumpTest, KeysAndButtonsReachTheirCodes) {
    Frame();
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 641, 481));
    Frame();
    EXPECT_EQ(input->GetKeyState(57), KEY_PRESSED);
    EXPECT_EQ(input->GetKeyState(157), KEY_PRESSED);
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_RIGHT), KEY_PRESSED);
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_LEFT), KEY_UP);
    EXPECT_EQ(input->cursorX, 640);
    EXPECT_EQ(input->cursorY, 480);

    Push(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Frame();
    EXPECT_EQ(input->GetKeyState(57), KEY_RELEASED);
    EXPECT_EQ(input->GetKeyState(157), KEY_HELD);
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_RIGHT), KEY_HELD);

    // A tap that begins and ends within one frame still counts for a tick.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
    Frame();
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_LEFT), KEY_PRESSED);
    Frame();
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_LEFT), KEY_RELEASED);
}

TEST_F(InputPumpTest, MotionAndWheelAreSummedBetweenSamples) {
    Frame();
    Push(Motion(100, 50, 3, -2));
    Push(Motion(104, 51, 4, 1));
    Push(Wheel(1, false));
    Push(Wheel(1, false));
    Frame();
    EXPECT_EQ(input->mouseState.lX, 7);
    EXPECT_EQ(input->mouseState.lY, -1);
    EXPECT_EQ(input->mouseState.lZ, 240);
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_WHEEL_DOWN), KEY_PRESSED);
    EXPECT_EQ(input->cursorX, 103);  // 640 / 641 x 104
    Frame();
    EXPECT_EQ(input->mouseState.lX, 0);
    EXPECT_EQ(input->mouseState.lZ, 0);
    Push(Wheel(1, true));  // a flipped wheel reports the other sign
    Frame();
    EXPECT_EQ(input->mouseState.lZ, -120);
    EXPECT_EQ(input->GetKeyState(KEY_MOUSE_WHEEL_UP), KEY_PRESSED);
}

TEST_F(InputPumpTest, AKeyReleasedWhileAnotherWindowHadTheFocusDoesNotStayDown) {
    Frame();
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Frame();
    ASSERT_EQ(input->GetKeyState(30), KEY_PRESSED);
    // The release happens in a dialog; this window only hears that it lost and regained focus.
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_EQ(input->GetKeyState(30), KEY_PRESSED) << "in the background nothing changes";
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Frame();
    EXPECT_EQ(input->GetKeyState(30), KEY_RELEASED);
}

TEST_F(InputPumpTest, KeysHaveTheirKeyboardNames) {
    EXPECT_EQ(input->GetKeyName(57), "Space");
    EXPECT_EQ(input->GetKeyName(30), "A");
    EXPECT_EQ(input->GetKeyName(29), "Left Ctrl");
    EXPECT_EQ(input->GetKeyName(0), "<unassigned>");
    EXPECT_EQ(input->GetKeyName(243), "<unassigned>");
}
