// The test level played through the window's own event queue as a person plays it, deciding only
// on what the screen shows: wait out the opening scene, walk to the submachine gun and tap
// "action" over it, draw the pistol and shoot the guard down, vault the crate and walk into the
// exit. The mission completes with the player alive and the gun carried.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "audio/sound_system.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "game/play_state.h"
#include "game/scripted_play.h"
#include "game/single_player_mission.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"

namespace {

bool CarriesKind(const Player& player, const char* name) {
    for (int i = 0; i < player.inventory->WeaponCount(); ++i)
        if (std::strcmp(player.inventory->weapons[i]->kind.displayName, name) == 0) return true;
    return false;
}

}  // namespace

TEST(ScriptedRun, TheTestCourseFromSpawnToExit) {
    TempDataDir dir;
    ScriptedClock clock;
    Application app(ScriptedGameOptions(clock));
    app.settings["LevelName"] = "level/test_level/test_level.lev";
    app.ChangeState(STATE_PLAY);
    auto* play = dynamic_cast<PlayState*>(app.currentState.get());
    ASSERT_TRUE(play && play->mission);
    SinglePlayerMission& mission = *play->mission;
    Player& player = *mission.player;
    auto* guard = static_cast<Enemy*>(play->manager->FindByType(ENTITY_ENEMY));
    ASSERT_TRUE(guard);

    WindowHands hands(app);
    ScriptPhases phases;
    // What the screen shows: where a body stands, in pixels.
    auto px = [](const Character& c) { return c.body->GetPosition().x * 20; };
    app.loopObserver = [&](LoopStep step) {
        if (step != LOOP_PUMP || phases.phase >= 7) return;
        phases.Frame();
        switch (phases.phase) {
            case 0:  // The window has the focus; the opening scene: 3 s of a walk and a line.
                if (phases.Since() == 1) {
                    hands.Focus();
                    hands.Point(600, 240);
                }
                if (phases.Since() == 200) {
                    hands.Key(SDL_SCANCODE_D, true);
                    phases.Next();
                }
                break;
            case 1:  // Walk to the gun on the floor.
                if (px(player) > 296) {
                    hands.Key(SDL_SCANCODE_D, false);
                    phases.Next();
                }
                break;
            case 2:  // Tap "action" over it.
                if (phases.Since() == 20) hands.Key(SDL_SCANCODE_E, true);
                if (phases.Since() == 22) hands.Key(SDL_SCANCODE_E, false);
                if (phases.Since() > 40 && CarriesKind(player, "SMG")) phases.Next();
                if (phases.Since() > 400) phases.Next();
                break;
            case 3:  // Draw the pistol with the wheel and a click, then aim at the guard's chest.
                if (phases.Since() == 10) hands.Wheel(-1);
                if (phases.Since() == 12) {
                    hands.Point(400, 200);
                    hands.Button(true);
                }
                if (phases.Since() == 13) hands.Button(false);
                if (phases.Since() > 20) phases.Next();
                break;
            case 4: {  // Shoot until the guard falls.
                const float gx = px(*guard) - play->manager->camera[0] + 320;
                const float gy = guard->body->GetPosition().y * 20 - play->manager->camera[1] + 240 - 10;
                if (phases.Since() % 6 == 0) hands.Point(int(gx), int(gy));
                if (phases.Since() % 20 == 1) hands.Button(true);
                if (phases.Since() % 20 == 3) hands.Button(false);
                if (guard->health <= 0) {
                    hands.Button(false);
                    hands.Point(600, 240);
                    hands.Key(SDL_SCANCODE_D, true);
                    phases.Next();
                }
                if (phases.Since() > 1500) phases.Next();
                break;
            }
            case 5:  // Over the crate with a jump just before it.
                if (px(player) > 740 && px(player) < 800 && phases.Since() % 30 == 0) hands.Key(SDL_SCANCODE_SPACE, true);
                if (phases.Since() % 30 == 2) hands.Key(SDL_SCANCODE_SPACE, false);
                if (px(player) > 860) phases.Next();
                if (phases.Since() > 1200) phases.Next();
                break;
            case 6:  // On into the exit.
                if (mission.completed || phases.Since() > 600) {
                    hands.Key(SDL_SCANCODE_D, false);
                    phases.Next();
                }
                break;
        }
    };
    ASSERT_FALSE(app.BeginRun());
    for (int i = 0; i < 4000 && phases.phase < 7; ++i) {
        clock.now += 1.0 / 60;
        ASSERT_FALSE(app.RunFrame()) << "frame " << i;
    }
    EXPECT_EQ(phases.phase, 7);
    EXPECT_LE(guard->health, 0.0f) << "the guard was shot down";
    EXPECT_TRUE(mission.completed);
    EXPECT_FALSE(mission.failed);
    EXPECT_GT(player.health, 0.0f);
    EXPECT_TRUE(CarriesKind(player, "SMG"));
    app.loopObserver = nullptr;
    app.EndRun();
}
