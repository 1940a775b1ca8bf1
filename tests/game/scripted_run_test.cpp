// The test level played through the window's own event queue as a person plays it, deciding only
// on what the screen shows: wait out the opening scene, walk to the submachine gun and tap
// "action" over it, draw the pistol and shoot the guard down, vault the crate and walk into the
// exit. The mission completes with the player alive and the gun carried.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/app_fixture.h"
#include "app/application.h"
#include "audio/sound_system.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "game/play_state.h"
#include "game/single_player_mission.h"
#include "game/state_factory.h"
#include "platform/al_sound_device.h"
#include "platform/main_window.h"
#include "platform/sdl_test_events.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"

namespace {

class Hands {
public:
    explicit Hands(Application& app) : app(app), id(SDL_GetWindowID(app.window->GetSdlWindow())) {}
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Key(SDL_Scancode key, bool down) { Push(sdl_test::KeyEvent(id, down ? SDL_KEYDOWN : SDL_KEYUP, key)); }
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
    int x = 0, y = 0;
};

bool CarriesKind(const Player& player, const char* name) {
    for (int i = 0; i < player.inventory->WeaponCount(); ++i)
        if (std::strcmp(player.inventory->weapons[i]->kind.displayName, name) == 0) return true;
    return false;
}

}  // namespace

TEST(ScriptedRun, TheTestCourseFromSpawnToExit) {
    TempDataDir dir;
    ScriptedClock clock;
    ApplicationOptions options;
    options.clock = &clock;
    options.stateFactory = CreateGameState;
    options.soundDevice = [] { return std::unique_ptr<SoundDevice>(AlSoundDevice::OpenLoopback(44100)); };
    Application app(std::move(options));
    app.settings["LevelName"] = "level/test_level/test_level.lev";
    app.ChangeState(STATE_PLAY);
    auto* play = dynamic_cast<PlayState*>(app.currentState.get());
    ASSERT_TRUE(play && play->mission);
    SinglePlayerMission& mission = *play->mission;
    Player& player = *mission.player;
    auto* guard = static_cast<Enemy*>(play->manager->FindByType(ENTITY_ENEMY));
    ASSERT_TRUE(guard);

    Hands hands(app);
    int phase = 0, frame = 0, phaseStart = 0;
    auto next = [&] {
        ++phase;
        phaseStart = frame;
    };
    auto since = [&] { return frame - phaseStart; };
    // What the screen shows: where a body stands, in pixels.
    auto px = [](const Character& c) { return c.body->GetPosition().x * 20; };
    app.loopObserver = [&](LoopStep step) {
        if (step != LOOP_PUMP || phase >= 7) return;
        ++frame;
        switch (phase) {
            case 0:  // The window has the focus; the opening scene: 3 s of a walk and a line.
                if (since() == 1) {
                    hands.Push(sdl_test::WindowEvent(hands.id, SDL_WINDOWEVENT_FOCUS_GAINED));
                    hands.Point(600, 240);
                }
                if (since() == 200) {
                    hands.Key(SDL_SCANCODE_D, true);
                    next();
                }
                break;
            case 1:  // Walk to the gun on the floor.
                if (px(player) > 296) {
                    hands.Key(SDL_SCANCODE_D, false);
                    next();
                }
                break;
            case 2:  // Tap "action" over it.
                if (since() == 20) hands.Key(SDL_SCANCODE_E, true);
                if (since() == 22) hands.Key(SDL_SCANCODE_E, false);
                if (since() > 40 && CarriesKind(player, "SMG")) next();
                if (since() > 400) next();
                break;
            case 3:  // Draw the pistol with the wheel and a click, then aim at the guard's chest.
                if (since() == 10) hands.Push(sdl_test::WheelEvent(hands.id, -1, false));
                if (since() == 12) {
                    hands.Point(400, 200);
                    hands.Button(true);
                }
                if (since() == 13) hands.Button(false);
                if (since() > 20) next();
                break;
            case 4: {  // Shoot until the guard falls.
                const float gx = px(*guard) - play->manager->camera[0] + 320;
                const float gy = guard->body->GetPosition().y * 20 - play->manager->camera[1] + 240 - 10;
                if (since() % 6 == 0) hands.Point(int(gx), int(gy));
                if (since() % 20 == 1) hands.Button(true);
                if (since() % 20 == 3) hands.Button(false);
                if (guard->health <= 0) {
                    hands.Button(false);
                    hands.Point(600, 240);
                    hands.Key(SDL_SCANCODE_D, true);
                    next();
                }
                if (since() > 1500) next();
                break;
            }
            case 5:  // Over the crate with a jump just before it.
                if (px(player) > 740 && px(player) < 800 && since() % 30 == 0) hands.Key(SDL_SCANCODE_SPACE, true);
                if (since() % 30 == 2) hands.Key(SDL_SCANCODE_SPACE, false);
                if (px(player) > 860) next();
                if (since() > 1200) next();
                break;
            case 6:  // On into the exit.
                if (mission.completed || since() > 600) {
                    hands.Key(SDL_SCANCODE_D, false);
                    next();
                }
                break;
        }
    };
    ASSERT_FALSE(app.BeginRun());
    for (int i = 0; i < 4000 && phase < 7; ++i) {
        clock.now += 1.0 / 60;
        ASSERT_FALSE(app.RunFrame()) << "frame " << i;
    }
    EXPECT_EQ(phase, 7);
    EXPECT_LE(guard->health, 0.0f) << "the guard was shot down";
    EXPECT_TRUE(mission.completed);
    EXPECT_FALSE(mission.failed);
    EXPECT_GT(player.health, 0.0f);
    EXPECT_TRUE(CarriesKind(player, "SMG"));
    app.loopObserver = nullptr;
    app.EndRun();
}
