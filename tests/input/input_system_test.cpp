/*
 * Drives the input system tick by tick through a scripted device and checks key states, mouse
 * folding, key capture, cursor mapping, names and focus handling. A test sets the device's fields,
 * runs an update, then reads the result back from the input system. State carries over between
 * ticks, since a key's state comes from comparing two successive samples. The order of ticks is
 * therefore part of what is tested, and table-driven tests build a new fixture for each row.
 */
#include "input/input_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "scripted_input_device.h"

namespace {

// An input system over a scripted device with the fifteen built-in bindings registered as the
// application registers them (only the ones the tests need).
struct InputFixture {
    // The device is handed over to the input system, so its raw pointer is taken before the move;
    // afterwards owned is empty.
    InputFixture() {
        auto owned = std::make_unique<ScriptedInputDevice>();
        device = owned.get();
        input = std::make_unique<InputSystem>(std::move(owned));
        input->AddBinding("attack", "Attack", KEY_MOUSE_LEFT);
        input->AddBinding("jump", "Jump", 57);
        input->AddBinding("move_left", "Move left", 30);
        input->AddBinding("slow_move", "Move slower", KEY_MOUSE_RIGHT);
        input->AddBinding("wp_next", "Choose next weapon", KEY_MOUSE_WHEEL_DOWN);
    }
    // One tick with these keyboard codes down.
    void Tick(std::initializer_list<int> down = {}) {
        // Keys last for one tick only: a code left out of the next call is released. Mouse buttons
        // are not cleared here and stay as the test set them, while wheel motion is zeroed by the
        // device's own read.
        device->keys.fill(0);
        for (int code : down) device->keys[code] = 0x80;
        input->Update();
    }
    // Not owned: it points into the device held by input and is valid only as long as input is.
    ScriptedInputDevice* device;
    std::unique_ptr<InputSystem> input;
};

}  // namespace

TEST(InputSystem, KeyStatesFollowTheCurrentAndPreviousSample) {
    struct Row {
        bool previous, current;
        KeyState state;
    };
    const Row rows[] = {
        {false, false, KEY_UP},
        {false, true, KEY_PRESSED},
        {true, true, KEY_HELD},
        {true, false, KEY_RELEASED},
    };
    for (const Row& row : rows) {
        InputFixture f;
        // The first tick supplies the previous sample and the second the current one. For {true,
        // false}, 57 is down and then up, which reads as KEY_RELEASED.
        f.Tick(row.previous ? std::initializer_list<int>{57} : std::initializer_list<int>{});
        f.Tick(row.current ? std::initializer_list<int>{57} : std::initializer_list<int>{});
        EXPECT_EQ(f.input->GetKeyState(57), row.state) << row.previous << row.current;
        EXPECT_EQ(f.input->GetActionState("jump"), row.state) << row.previous << row.current;
    }
    InputFixture f;
    // Valid codes run from 0 to 255, so these two lie just outside either end.
    EXPECT_EQ(f.input->GetKeyState(-1), KEY_INVALID);
    EXPECT_EQ(f.input->GetKeyState(256), KEY_INVALID);
    // Written straight into the map to get an out-of-range code in; the action lookup must report
    // it as invalid rather than index the key array with it.
    f.input->bindings["jump"] = 256;  // as a settings file could once bind it
    EXPECT_EQ(f.input->GetActionState("jump"), KEY_INVALID);
}

TEST(InputSystem, TheMouseIsFoldedIntoTheTopCodes) {
    struct Row {
        const char* name;
        std::array<uint8_t, 4> buttons;
        int32_t wheel;
        std::vector<int> down;  // of 240..246
    };
    const std::vector<Row> rows = {
        {"nothing", {0, 0, 0, 0}, 0, {}},
        {"left", {0x80, 0, 0, 0}, 0, {240}},
        {"right and middle", {0, 0x80, 0x80, 0}, 0, {241, 242}},
        {"the fourth button has no code", {0, 0, 0, 0x80}, 0, {}},
        {"only bit 7 counts", {0x7F, 0, 0, 0}, 0, {}},
        {"wheel toward the user", {0, 0, 0, 0}, -120, {245}},
        {"wheel away from the user", {0, 0, 0, 0}, 240, {246}},
    };
    for (const Row& row : rows) {
        InputFixture f;
        // Set before the tick, because the update reads keyboard and mouse together.
        f.device->mouse.buttons = row.buttons;
        f.device->mouse.lZ = row.wheel;
        // Whatever the keyboard reports in these codes is overwritten.
        f.Tick({240, 241, 242, 243, 244, 245, 246});
        for (int code = 240; code <= 246; ++code) {
            const bool expected = std::find(row.down.begin(), row.down.end(), code) != row.down.end();
            // No mouse input maps to 243 or 244, so the keyboard's value survives there. In the
            // "left" row 240, 243 and 244 end up set, while 241, 242, 245 and 246 are cleared
            // although the keyboard reported them down.
            const bool keyboardOnly = code == 243 || code == 244;
            EXPECT_EQ(f.input->keys[code] != 0, expected || keyboardOnly) << row.name << ", code " << code;
        }
        EXPECT_EQ(f.input->mouseState.lZ, row.wheel) << row.name;
    }
    // The wheel counts for the one tick whose read held its motion.
    InputFixture f;
    // The device zeroes its motion once read, so the second tick sees no wheel and the code goes
    // from pressed to released.
    f.device->mouse.lZ = 120;
    f.Tick();
    EXPECT_EQ(f.input->GetActionState("wp_next"), KEY_PRESSED);
    f.Tick();
    EXPECT_EQ(f.input->GetActionState("wp_next"), KEY_RELEASED);
}

TEST(InputSystem, KeyCapture) {
    struct Row {
        const char* name;
        std::vector<int> pressed;   // keyboard codes newly down at the capturing tick
        uint8_t rightButton;
        const char* action;         // captured action
        int capturedCode;           // its code afterwards
        const char* otherAction;    // an action that may have lost its code
        int otherCode;
    };
    // A code belongs to one action at a time. In the first row 30 beats 57, so "attack" takes 30
    // and "move_left", which held it, drops to 0. Code 1 is Escape: with {1, 30} it is the lowest,
    // so the capture ends and both bindings stay as they were.
    const std::vector<Row> rows = {
        {"the lowest pressed code wins", {57, 30}, 0, "attack", 30, "move_left", 0},
        {"Escape cancels", {1}, 0, "attack", KEY_MOUSE_LEFT, "jump", 57},
        {"Escape is just the lowest code", {1, 30}, 0, "attack", KEY_MOUSE_LEFT, "move_left", 30},
        {"a mouse button rebinds and unbinds its old holder", {}, 0x80, "jump", KEY_MOUSE_RIGHT, "slow_move", 0},
        {"rebinding an action's own key keeps it", {57}, 0, "jump", 57, "attack", KEY_MOUSE_LEFT},
        {"a free key unbinds nobody", {18}, 0, "jump", 18, "move_left", 30},
    };
    for (const Row& row : rows) {
        InputFixture f;
        // Gives a previous sample with everything up, so that the codes set below count as new
        // presses.
        f.Tick();
        f.input->StartKeyCapture(row.action);
        f.device->mouse.buttons[1] = row.rightButton;
        f.device->keys.fill(0);
        for (int code : row.pressed) f.device->keys[code] = 0x80;
        f.input->Update();
        // A cancelled capture ends too, not just one that binds a key.
        EXPECT_FALSE(f.input->capturing) << row.name;
        EXPECT_EQ(f.input->bindings[row.action], row.capturedCode) << row.name;
        EXPECT_EQ(f.input->bindings[row.otherAction], row.otherCode) << row.name;
    }
}

TEST(InputSystem, ACaptureWaitsForAFreshPress) {
    InputFixture f;
    f.Tick({30});
    f.input->StartKeyCapture("jump");
    f.Tick({30});  // held, not pressed
    EXPECT_TRUE(f.input->capturing);
    EXPECT_EQ(f.input->bindings["jump"], 57);
    // 30 is lower but still held from before, so the newly pressed 44 is taken.
    f.Tick({30, 44});
    EXPECT_FALSE(f.input->capturing);
    EXPECT_EQ(f.input->bindings["jump"], 44);
    // The action's name remains readable after the capture has ended.
    EXPECT_EQ(f.input->captureAction, "jump");
}

TEST(InputSystem, TheCursorIsMappedOntoTheVirtualScreen) {
    struct Row {
        int clientWidth, clientHeight, x, y, virtualX, virtualY;
    };
    // The result is position x 640 / client width and position x 480 / client height, with the
    // fraction dropped. 320 x 640 / 641 = 319.5 gives 319; -5 gives -4.99 and so -4; with an empty
    // client area 3 x 640 / 1 = 1920.
    const Row rows[] = {
        {641, 481, 0, 0, 0, 0},
        {641, 481, 641, 481, 640, 480},
        {641, 481, 320, 240, 319, 239},
        {641, 481, -5, 700, -4, 698},     // outside: not clamped, truncated toward zero
        {1282, 962, 641, 481, 320, 240},  // a stretched full-screen window
        {0, 0, 3, 2, 1920, 960},          // an empty client area counts as one pixel
    };
    for (const Row& row : rows) {
        InputFixture f;
        f.device->clientWidth = row.clientWidth;
        f.device->clientHeight = row.clientHeight;
        f.device->cursorX = row.x;
        f.device->cursorY = row.y;
        f.Tick();
        EXPECT_EQ(f.input->cursorX, row.virtualX) << row.clientWidth << " " << row.x;
        EXPECT_EQ(f.input->cursorY, row.virtualY) << row.clientHeight << " " << row.y;
    }
}

TEST(InputSystem, KeyNames) {
    InputFixture f;
    f.device->names[57] = "Space";
    f.device->names[44] = "\xC4";  // a Latin-1 name passes unchanged
    // The device names only 57 and 44, so the mouse names come from the input system itself. Code
    // 100 gets an empty name from the device and reads as unassigned, as do codes outside 0 to
    // 255.
    const std::pair<int, const char*> rows[] = {
        {240, "Left mouse btn."}, {241, "Right mouse btn."},  {242, "Middle mouse btn."},
        {245, "Mouse wheel up"},  {246, "Mouse wheel down"},  {57, "Space"},
        {44, "\xC4"},             {0, "<unassigned>"},        {243, "<unassigned>"},
        {244, "<unassigned>"},    {100, "<unassigned>"},      {-1, "<unassigned>"},
        {256, "<unassigned>"},
    };
    for (auto [code, name] : rows) EXPECT_EQ(f.input->GetKeyName(code), name) << code;
}

TEST(InputSystem, NothingChangesWhileAnotherWindowIsInFront) {
    InputFixture f;
    f.Tick();
    f.device->cursorX = 100;
    f.Tick({57});
    ASSERT_EQ(f.input->GetKeyState(57), KEY_PRESSED);
    f.device->foreground = false;
    f.device->cursorX = 300;
    for (int i = 0; i < 3; ++i) {
        // The device now reports 57 up, but a background update takes no new sample, so even
        // KEY_PRESSED does not advance to KEY_HELD.
        f.Tick({});
        EXPECT_EQ(f.input->GetKeyState(57), KEY_PRESSED) << "the last state repeats";
        EXPECT_TRUE(f.input->AnyKeyPressed());
    }
    // Still 100 x 640 / 641 = 99.8, cut to 99; the move to 300 was not picked up.
    EXPECT_EQ(f.input->cursorX, 99);
    f.device->foreground = true;
    // The first sample after the return is compared with the last one taken in front, where 57 was
    // down, so the missed release shows up now.
    f.Tick({});
    EXPECT_EQ(f.input->GetKeyState(57), KEY_RELEASED);
    f.Tick({});
    EXPECT_FALSE(f.input->AnyKeyPressed());
}

TEST(InputSystem, UnknownActionsReadUpAndAreAddedUnbound) {
    InputFixture f;
    f.Tick({0});  // code 0 is no key, whatever a device says
    // An unbound action has code 0. Even with the device reporting code 0 as down, it must read as
    // up, or every unbound action would fire.
    EXPECT_EQ(f.input->GetActionState("no_such_action"), KEY_UP);
    // Counted before the map is indexed below, since operator[] would itself insert a missing
    // entry and hide whether the lookup had added it.
    ASSERT_EQ(f.input->bindings.count("no_such_action"), 1u);
    EXPECT_EQ(f.input->bindings["no_such_action"], 0);
    f.input->UnbindKey(999);  // nobody holds it: nothing happens
    EXPECT_EQ(f.input->bindings["jump"], 57);
}
