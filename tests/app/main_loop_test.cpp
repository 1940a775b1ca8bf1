/*
 * Steps the application's main loop by hand, on a clock the tests set themselves, and checks how
 * many fixed ticks a frame runs, the order of its steps and when a requested state takes over. A
 * loop test calls BeginRun first, which must return false, then runs frames with RunFrame or the
 * Frame helper; the loop observer reports the steps and the fixture's log counts what the states
 * did. The Application tests cover load timing, start-up defaults and the table of published
 * variables.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "gui/gui_manager.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "platform/main_window.h"
#include "platform/sdl_test_events.h"

namespace {

constexpr double kTick = 1.0 / 120.0;

// Runs one frame `delta` seconds after the previous frame's start; returns the ticks it ran. The
// clock restarts at 0 for each frame so that the delta the loop computes is exactly `delta`.
int Frame(AppFixture& f, double delta) {
    f.clock.now = f.app->timing.lastFrameTime = 0.0;
    f.clock.now = delta;
    int ticks = 0;
    f.app->loopObserver = [&ticks](LoopStep step) { ticks += step == LOOP_TICK; };
    f.app->RunFrame();
    // The observer refers to the local count, so it has to go before the function returns. An
    // observer set by the caller is therefore lost too.
    f.app->loopObserver = nullptr;
    return ticks;
}

}  // namespace

// The rows come down to two rules: a frame's delta counts for at most two ticks of 1/120 s, and
// the first frame runs one more than its delta pays for. A delta of 0.5 s would be sixty ticks
// uncapped; it gives three in the first frame and two later.
TEST(MainLoop, TicksPerFrameFollowTheCappedAccumulator) {
    struct Row {
        const char* name;
        double timeScale;
        bool clockRunning;
        std::vector<double> deltas;
        std::vector<int> ticks;
    };
    const std::vector<Row> rows = {
        {"first frame with delta 0 runs one tick", 1.0, true, {0.0}, {1}},
        {"a capped first frame runs three", 1.0, true, {0.5}, {3}},
        {"a long frame later runs two, not sixty", 1.0, true, {0.0, 0.5, 0.5}, {1, 2, 2}},
        {"steady 1/60 runs two per frame", 1.0, true, {0.0, 1.0 / 60, 1.0 / 60, 1.0 / 60}, {1, 2, 2, 2}},
        {"steady 1/120 runs one per frame", 1.0, true, {0.0, kTick, kTick}, {1, 1, 1}},
        {"slow motion keeps the tick rate", 0.25, true, {0.0, 1.0 / 60, 1.0 / 60}, {1, 2, 2}},
        {"a stopped game clock keeps the ticks", 1.0, false, {0.0, 1.0 / 60}, {1, 2}},
    };
    for (const Row& row : rows) {
        AppFixture f;
        f.app->timeScale = row.timeScale;
        f.app->gameClockRunning = row.clockRunning;
        ASSERT_FALSE(f.app->BeginRun());
        int total = 0;
        for (size_t i = 0; i < row.deltas.size(); ++i) {
            int ticks = Frame(f, row.deltas[i]);
            EXPECT_EQ(ticks, row.ticks[i]) << row.name << ", frame " << i;
            total += ticks;
        }
        EXPECT_DOUBLE_EQ(f.app->tickDt, row.timeScale / 120.0) << row.name;
        // The time scale changes the length of a tick and not the number of ticks. In the
        // slow-motion row 1 + 2 + 2 = 5 ticks of 0.25/120 s move the game clock by about 0.0104 s.
        const double expectedClock = row.clockRunning ? total * row.timeScale / 120.0 : 0.0;
        EXPECT_NEAR(f.app->gameClock, expectedClock, 1e-12) << row.name;
        EXPECT_EQ(f.log.Count("update 0"), total) << row.name;
    }
}

TEST(MainLoop, AnInactiveWindowSkipsTicksDrawingAndSwitches) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    Frame(f, 0.0);
    f.app->RequestState(STATE_PLAY);
    // The pump at the end of the last frame recorded a minimise.
    f.app->window->messages = {WindowMessage{WM_SIZE, SIZE_MINIMIZED}};
    std::vector<LoopStep> steps;
    f.clock.now += 0.5;
    f.app->loopObserver = [&steps](LoopStep s) { steps.push_back(s); };
    f.app->RunFrame();
    // No tick, draw or switch runs while the window is minimised, but the pump does, since being
    // restored arrives as a message too. The request for STATE_PLAY stays pending.
    EXPECT_EQ(steps, (std::vector<LoopStep>{LOOP_STREAMS, LOOP_BEGIN_FRAME, LOOP_PUMP}));
    EXPECT_EQ(f.CurrentId(), STATE_MAIN_MENU);
    EXPECT_EQ(f.app->framesCounted, 1);

    // Restored: the frame runs again and its delta is capped.
    f.app->window->messages = {WindowMessage{WM_SIZE, SIZE_RESTORED}};
    f.app->loopObserver = nullptr;
    EXPECT_EQ(Frame(f, 5.0), 2);
    EXPECT_EQ(f.CurrentId(), STATE_PLAY);
}

TEST(MainLoop, SwitchComesAfterDrawingAndBeforePresentAndTheLastRequestWins) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    Frame(f, 0.0);
    int updates = 0;
    // A frame of 1/60 s runs two ticks, so the first update asks for the map editor and the second
    // for the animation editor before the switch step is reached. The map editor must not be built
    // at all.
    f.onUpdate = [&updates](Application& app, int) {
        ++updates;
        app.RequestState(updates == 1 ? STATE_MAP_EDITOR : STATE_ANIMATION_EDITOR);
    };
    std::vector<LoopStep> steps;
    // Set by hand instead of through Frame, which would replace the observer that records the
    // steps.
    f.app->timing.lastFrameTime = 0.0;
    f.clock.now = 1.0 / 60;
    f.app->loopObserver = [&](LoopStep s) { steps.push_back(s); };
    f.onConstruct = [&f](Application&, int) { f.clock.now += 0.3; };  // building takes 0.3 s
    f.app->RunFrame();
    f.app->loopObserver = nullptr;

    const std::vector<LoopStep> expected = {
        LOOP_STREAMS, LOOP_BEGIN_FRAME, LOOP_GUI_UPDATE, LOOP_TICK, LOOP_TICK, LOOP_DRAW, LOOP_DRAW_OVERLAY,
        LOOP_CLEAR_CONTACTS, LOOP_GUI_RENDER, LOOP_STATISTICS, LOOP_STATE_SWITCH, LOOP_END_FRAME, LOOP_PUMP};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(f.CurrentId(), STATE_ANIMATION_EDITOR);
    EXPECT_EQ(f.log.Count("construct 2"), 0);
    EXPECT_EQ(f.log.Count("destroy 0"), 1);
    EXPECT_EQ(f.log.Count("overlay 0"), 2);

    // The next delta counts from the end of the new state's construction.
    EXPECT_DOUBLE_EQ(f.app->timing.lastFrameTime, 1.0 / 60 + 0.3);
}

// The menu's update asks for state 3, whose constructor asks for the menu again. The new menu's
// constructor asks for nothing, so the chain ends there, with both switches done in one frame.
TEST(MainLoop, ASwitchRequestedByANewStatesConstructorIsAppliedInTheSameFrame) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    f.onUpdate = [](Application& app, int id) {
        if (id == STATE_MAIN_MENU) app.RequestState(STATE_ANIMATION_EDITOR);
    };
    f.onConstruct = [](Application& app, int id) {
        if (id == STATE_ANIMATION_EDITOR) app.RequestState(STATE_MAIN_MENU);
    };
    Frame(f, 0.0);
    EXPECT_EQ(f.CurrentId(), STATE_MAIN_MENU);
    EXPECT_EQ(f.log.Count("construct 3"), 1);
    EXPECT_EQ(f.log.Count("destroy 3"), 1);
    EXPECT_FALSE(f.app->stateChangePending);
}

TEST(MainLoop, SwitchingStatesEndsSlowMotion) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    f.app->timeScale = 0.25;
    f.app->RequestState(STATE_PLAY);
    Frame(f, 0.0);
    EXPECT_EQ(f.app->timeScale, 1.0);
}

TEST(MainLoop, AShownHintFreezesTheStateAndIgnoresKeysFor121Ticks) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    int tick = 0;
    std::function<bool(int)> keyDown = [](int t) { return t % 2 == 1; };  // a fresh press every other tick
    auto device = std::make_unique<ScriptedInputDevice>();
    device->script = [&](KeyboardArray& down) {
        ++tick;
        down[57] = keyDown(tick) ? 0x80 : 0;
    };
    f.app->input->SetDevice(std::move(device));
    f.app->ShowHint("Press a key");
    Frame(f, 0.0);
    int hiddenAt = 0;
    // The bound of 200 ends the loop if the hint does not close; hiddenAt then stays 0 and the
    // check fails.
    while (tick < 200 && f.app->hintWindow->visible) {
        Frame(f, kTick);
        if (!f.app->hintWindow->visible) hiddenAt = tick;
    }
    // 121 ticks count the delay down; tick 122 is not a fresh press (odd ticks are), 123 is.
    EXPECT_EQ(hiddenAt, 123);
    EXPECT_EQ(f.log.Count("update 0"), 0) << "the dismissing tick does not update the state either";
    Frame(f, kTick);
    EXPECT_EQ(f.log.Count("update 0"), 1);
    EXPECT_GT(f.log.Count("draw 0"), 120) << "a frozen state is still drawn";
}

TEST(MainLoop, AKeyHeldThroughTheDelayDoesNotCloseTheHint) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    int tick = 0;
    auto device = std::make_unique<ScriptedInputDevice>();
    // Taken before the move below, because the script has to reach the device after the input
    // system owns it.
    ScriptedInputDevice* mouse = device.get();
    // A held mouse button; the keyboard is read first, so its script sets the button of the tick.
    mouse->script = [&](KeyboardArray&) {
        ++tick;
        mouse->mouse.buttons[0] = (tick >= 100 && tick < 150) || tick >= 160 ? 0x80 : 0;
    };
    f.app->input->SetDevice(std::move(device));
    f.app->ShowHint("Hold");
    Frame(f, 0.0);
    int hiddenAt = 0;
    while (tick < 200 && f.app->hintWindow->visible) {
        Frame(f, kTick);
        if (!f.app->hintWindow->visible) hiddenAt = tick;
    }
    // The button goes down at tick 100 and is still down when the delay ends, so it is no fresh
    // press. Released at 150, it closes the hint when pressed again at 160.
    EXPECT_EQ(hiddenAt, 160);
}

TEST(MainLoop, FpsIsZeroDuringTheFirstSecond) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    // 1/64 is exact in binary, so 64 frames add up to exactly one second and still show 0. The
    // next frame sets the rate to the 65 frames counted so far.
    for (int frame = 0; frame < 64; ++frame) {
        Frame(f, 1.0 / 64);
        EXPECT_EQ(f.app->fps, 0) << frame;
    }
    Frame(f, 1.0 / 64);
    EXPECT_EQ(f.app->fps, 65);
    EXPECT_EQ(f.app->statisticsText.rfind("FPS: 0 - OFMTime: ", 0), 0u) << f.app->statisticsText;
}

TEST(Application, LoadTimeIsExcludedFromTheNextFrameDelta) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    Frame(f, 0.0);
    const double frameStart = f.app->timing.lastFrameTime;
    // Of the 0.25 s that pass, 0.05 s belong to the frame and 0.2 s to the load. Moving
    // lastFrameTime on by 0.2 leaves 0.05 s for the next delta.
    f.clock.now += 0.05;
    f.app->BeginLoadTimer();
    f.clock.now += 0.2;
    f.app->ExcludeLoadTime();
    EXPECT_DOUBLE_EQ(f.app->timing.lastFrameTime, frameStart + 0.2);
    EXPECT_EQ(f.app->timing.loadStartTime, 0);
    f.app->ExcludeLoadTime();  // no open bracket: nothing moves
    EXPECT_DOUBLE_EQ(f.app->timing.lastFrameTime, frameStart + 0.2);

    f.app->timeScale = 0.5;
    f.clock.now = f.app->timing.lastFrameTime + 1.0;
    EXPECT_DOUBLE_EQ(f.app->ScaledTimeSinceFrameStart(), 0.5);
}

TEST(Application, StartsInTheMainMenuWithItsDefaults) {
    AppFixture f;
    EXPECT_EQ(f.app->window->GetTitle(), "^_^");
    EXPECT_EQ(f.CurrentId(), STATE_MAIN_MENU);
    EXPECT_EQ(f.app->settings["LevelName"], "level/test_level/test_level.lev");
    EXPECT_FALSE(f.app->FindVariable("ambient_color").has_value());
    EXPECT_FALSE(f.app->hintWindow->visible);
    EXPECT_EQ(f.app->gui->roots.front().get(), static_cast<Widget*>(f.app->hintWindow));
}

TEST(Application, TheTitleReadsGameReadyWhileTheMenuIsBuilt) {
    TempDataDir dir;
    std::string titleDuringMenu;
    ApplicationOptions options;
    // Called while the Application constructor is still running, so the title it copies is the one
    // shown before start-up ends with "^_^".
    options.stateFactory = [&titleDuringMenu](Application& app, int) -> std::unique_ptr<GameState> {
        titleDuringMenu = app.window->GetTitle();
        struct Empty : GameState {
            using GameState::GameState;
            void Update() override {}
            void Draw() override {}
            void DrawOverlay() override {}
        };
        return std::make_unique<Empty>(app);
    };
    Application app(std::move(options));
    EXPECT_EQ(titleDuringMenu, "Game ready");
}

// The table holds addresses, one per name, and a second publish takes the entry over. Unpublishing
// needs the matching address, so an earlier owner cannot remove its successor's entry.
TEST(Application, VariablesArePublishedOverwrittenAndUnpublishedByTheirOwner) {
    AppFixture f;
    uint32_t first = 1, second = 2;
    f.app->PublishVariable("ambient_color", &first, VARIABLE_COLOR);
    f.app->PublishVariable("ambient_color", &second, VARIABLE_COLOR);
    ASSERT_TRUE(f.app->FindVariable("ambient_color"));
    EXPECT_EQ(f.app->FindVariable("ambient_color")->address, &second);
    f.app->UnpublishVariable("ambient_color", &first);  // no longer its entry
    EXPECT_TRUE(f.app->FindVariable("ambient_color"));
    f.app->UnpublishVariable("ambient_color", &second);
    EXPECT_FALSE(f.app->FindVariable("ambient_color"));
}

// The pointers are not dereferenced. The second value needs 47 bits, so a text form limited to 32
// would not bring it back.
TEST(Application, PointerSettingsRoundTripWideAddresses) {
    for (uintptr_t value : {uintptr_t{0}, uintptr_t{0x7ffd12345678}, ~uintptr_t{0}}) {
        void* pointer = reinterpret_cast<void*>(value);
        EXPECT_EQ(TextToPointer(PointerToText(pointer)), pointer);
    }
}

// Through the real window pump and keyboard and mouse device: one motion onto a button, then a
// press and a release with no further motion, clicks it. The GUI handles the messages before the
// frame's ticks, so it must see the cursor the pump left, not the previous tick's.
TEST(MainLoop, APressLandsOnTheWidgetUnderTheRestingPointer) {
    AppFixture f;
    Widget* button = f.app->gui->CreateWidget(WIDGET_BUTTON, 300, 200, 80, 30, "Options", nullptr, &f);
    ASSERT_NE(button, nullptr);
    bool clicked = false;
    f.onUpdate = [&](Application& app, int) { clicked = clicked || app.gui->HasEvent(GUI_EVENT_CLICKED, button); };
    const Uint32 id = SDL_GetWindowID(f.app->window->GetSdlWindow());
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    // The offscreen driver never gives a window the keyboard focus itself.
    push(sdl_test::WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_FALSE(f.app->BeginRun());
    Frame(f, kTick);
    // The button's centre (340, 215) in client pixels.
    int width = 0, height = 0;
    SDL_GetWindowSize(f.app->window->GetSdlWindow(), &width, &height);
    // The GUI lays out in 640 x 480 units, so the point is scaled to the real window. The extra
    // pixel makes up for integer division: at 800 x 600, 268.75 is cut to 268 and becomes 269.
    const int x = 340 * width / 640 + 1, y = 215 * height / 480 + 1;
    push(sdl_test::MotionEvent(id, x, y, x, y));
    Frame(f, kTick);
    push(sdl_test::ButtonEvent(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
    push(sdl_test::ButtonEvent(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    // The pump is the last step of a frame, so the press and release are read in at the end of
    // this one and handled in the next.
    Frame(f, kTick);
    Frame(f, kTick);
    EXPECT_TRUE(clicked);
    f.app->gui->DeleteWidgetsOwnedBy(&f);
}
