// The play state on the player's course: the level built in order, pause, the mission's end and
// its keys, the health bar, and a level that leaves nothing behind.
#include "game/play_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "audio/fake_sound_device.h"
#include "audio/sound.h"
#include "audio/sound_system.h"
#include "characters/player.h"
#include "game/mission_hud.h"
#include "game/single_player_mission.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "menus/pause_menu.h"
#include "gui/gui_panel.h"
#include "gui/gui_manager.h"
#include "physics/physics_world.h"
#include "render/renderer.h"
#include "world/entity_manager.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// Drives a PlayState tick by tick and checks the level, the pause, the mission's end and the
// clean-up. The fixture copies the course and swaps in a fake sound device and a scripted
// keyboard; Level writes a level file with the wanted mission word and builds the state from it.
// Tests then set keys, call Tick and read the result. The app outlives each state, so held keys
// and a pending state change carry over to the next level in the same test unless they are
// cleared. The health bar test needs none of this and calls its function directly.
constexpr int KEY_SPACE = 57;

void InstallCourse() {
    fs::create_directories("player_course");
    // copy_file without options throws when the target exists, so this must run in a directory
    // that does not hold the course yet.
    for (const auto& entry : fs::directory_iterator(PLAYER_COURSE_DIR))
        fs::copy_file(entry.path(), fs::path("player_course") / entry.path().filename());
    InstallTestFalloff();
    std::ofstream("play.ent") << "3\nplayer 400 468\nstaticpointlight 400 300 320 255 255 255 255\n"
                                 "weapon 700 480 2 1\n";
}

class PlayStateTest : public WorldFixture, public testing::Test {
protected:
    PlayStateTest() : WorldFixture(InstallCourse) {
        auto device = std::make_unique<FakeSoundDevice>();
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
        auto keyboard = std::make_unique<ScriptedInputDevice>();
        // The input system takes ownership of the device; this raw pointer is kept so that Key can
        // change it, and is valid only while that device stays installed.
        input = keyboard.get();
        app().input->SetDevice(std::move(keyboard));
        // Counted before any level exists, so the clean-up check compares against the fixture's
        // own bodies and not against zero.
        bodiesBefore = app().physics->world->GetBodyCount();
    }

    std::unique_ptr<PlayState> Level(const std::string& missionWord) {
        // The temporary stream closes with this statement, so the file is complete before the
        // PlayState constructor reads it.
        std::ofstream("play.lev") << "player_course/player_course.blk play.ent " << missionWord << "\n";
        app().settings["LevelName"] = "play.lev";
        return std::make_unique<PlayState>(app());
    }
    // One tick as the main loop runs it.
    void Tick(PlayState& state) {
        // At time scale 1 a tick is 1/120 s. The clock moves before Update, so a change that
        // Update makes to gameClockRunning first counts in the next tick.
        app().tickDt = app().timeScale / 120.0;
        if (app().gameClockRunning) app().gameClock += app().tickDt;
        app().input->Update();
        state.Update();
        app().gui->ClearEvents();
    }
    // Changes only the device's state, which stays until changed again; the game sees it at the
    // input update of the next Tick.
    void Key(int code, bool down) { input->keys[code] = down ? 0x80 : 0; }
    Player* ThePlayer(PlayState& state) { return static_cast<Player*>(state.manager->FindByType(ENTITY_PLAYER)); }

    ScriptedInputDevice* input = nullptr;
    int bodiesBefore = 0;
};

}  // namespace

// The inner scope destroys the state, so the counts after it show what the level left in the
// physics world and the renderer.
TEST_F(PlayStateTest, BuildsTheLevelInOrderAndLeavesNothingBehind) {
    {
        auto state = Level("spmap");
        const EntityManager& m = *state->manager;
        // Ids must rise along this list, which shows the order of creation; starting from -1 lets
        // the first id be 0.
        const int order[] = {ENTITY_LEVEL, ENTITY_PERCEPTION, ENTITY_HIT_EFFECTS, ENTITY_FIGHT_MUSIC, ENTITY_PLAYER};
        int previous = -1;
        for (int type : order) {
            Entity* entity = m.FindByType(type);
            ASSERT_TRUE(entity) << type;
            EXPECT_GT(entity->id, previous) << type;
            previous = entity->id;
        }
        ASSERT_TRUE(state->mission);
        EXPECT_EQ(m.entities.back().get(), state->mission);
        EXPECT_EQ(state->mission->player, ThePlayer(*state));
        EXPECT_EQ(app().settings["EntityManager"], PointerToText(state->manager.get()));
        Entity* smg = m.FindByType(ENTITY_WEAPON);
        ASSERT_TRUE(smg);
        for (int i = 0; i < 120; ++i) Tick(*state);
        // The mission keeps the camera on the player.
        EXPECT_EQ(state->manager->camera[0], ThePlayer(*state)->cameraFocus[0]);
        ASSERT_EQ(app().renderer->BeginFrame(), 1);
        state->Draw();
        state->DrawOverlay();
        app().renderer->EndFrame();
    }
    EXPECT_EQ(app().physics->world->GetBodyCount(), bodiesBefore);
    EXPECT_EQ(app().physics->world->GetJointCount(), 0);
    EXPECT_TRUE(app().renderer->GetLights().empty());
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// With no mission to move it, the camera stays at 320, 240, the middle of the 640 x 480 screen.
TEST_F(PlayStateTest, AnotherMissionWordRunsWithoutMission) {
    auto state = Level("deathmatch");
    EXPECT_EQ(state->mission, nullptr);
    EXPECT_EQ(state->manager->FindByType(ENTITY_MISSION), nullptr);
    for (int i = 0; i < 60; ++i) Tick(*state);
    EXPECT_EQ(state->manager->camera[0], 320.0f);
    EXPECT_EQ(state->manager->camera[1], 240.0f);
}

TEST_F(PlayStateTest, NoMissionWordIsFatalOnceBlocksAndEntitiesExist) {
    // The threadsafe style starts the test binary again for the child, which runs this test from
    // its beginning, so the child writes its own level files.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::ofstream("short.lev") << "player_course/player_course.blk play.ent\n";
    app().settings["LevelName"] = "short.lev";
    EXPECT_EXIT(
        {
            // The fatal box reports what the level holds at that moment.
            SetMessageBoxHandler([this](const std::string& text, const std::string&, MessageBoxIcon) {
                // The constructor is still running when the box appears, so the manager is reached
                // through its published pointer. If it is null the line says "player 0" and the
                // pattern does not match.
                EntityManager* m = EntityManager::Published(app());
                std::fprintf(stderr, "%s with %d bodies, player %d\n", text.c_str(), app().physics->world->GetBodyCount(),
                             m && m->FindByType(ENTITY_PLAYER) ? 1 : 0);
            });
            PlayState state(app());
        },
        testing::ExitedWithCode(84), "level mission type unknown with [1-9][0-9]* bodies, player 1");
}

TEST_F(PlayStateTest, EscapePausesFromTheNextTickAndNothingMovesWhilePaused) {
    auto state = Level("spmap");
    for (int i = 0; i < 30; ++i) Tick(*state);
    Key(KEY_ESCAPE, true);
    Tick(*state);
    EXPECT_TRUE(state->paused);
    EXPECT_FALSE(state->pauseMenu->root->visible) << "the menu first runs at the next tick";
    const phys::b2Vec2 at = ThePlayer(*state)->body->GetPosition();
    const double clock = app().gameClock;
    for (int i = 0; i < 30; ++i) Tick(*state);  // Escape still held: the same press
    EXPECT_TRUE(state->paused);
    EXPECT_TRUE(state->pauseMenu->root->visible);
    EXPECT_FALSE(app().gameClockRunning);
    EXPECT_EQ(ThePlayer(*state)->body->GetPosition().x, at.x);
    EXPECT_EQ(ThePlayer(*state)->body->GetPosition().y, at.y);
    // One more tick may still be added, because Tick moves the clock before Update can stop it;
    // two ticks, 2/120, would fail.
    EXPECT_LT(app().gameClock - clock, 1.5 / 120) << "the clock stops from the first paused tick";
    // The release needs a tick of its own, otherwise the key would look held throughout and the
    // second press would not count as new.
    Key(KEY_ESCAPE, false);
    Tick(*state);
    Key(KEY_ESCAPE, true);
    Tick(*state);
    EXPECT_FALSE(state->paused) << "a fresh press resumes";
    Tick(*state);
    EXPECT_TRUE(app().gameClockRunning);
}

// Each row fails the mission by setting health to 0, waits out the end timer and then presses its
// keys. The BOTH row shows that Enter wins over Space.
TEST_F(PlayStateTest, EndKeysWaitOneSecondThenEnterRestartsAndAnyOtherKeyExits) {
    enum Press { ENTER, SPACE, BOTH, ENTER_HELD };
    const struct {
        Press press;
        int state;
    } rows[] = {{ENTER, STATE_PLAY}, {SPACE, STATE_MAIN_MENU}, {BOTH, STATE_PLAY}, {ENTER_HELD, STATE_PLAY}};
    for (const auto& row : rows) {
        auto state = Level("spmap");
        Tick(*state);
        ThePlayer(*state)->health = 0;
        if (row.press == ENTER_HELD) Key(KEY_ENTER, true);
        Tick(*state);
        ASSERT_TRUE(state->mission->failed);
        // Keys during the second after the end do nothing.
        int waited = 0;
        // The limit of 200 ends the loop if the timer never runs out.
        while (state->mission->endTimer > 0 && waited < 200) {
            if (row.press != ENTER_HELD) {
                // Down on even counts and up on odd ones, so the wait is full of fresh presses and
                // not one long hold.
                Key(KEY_SPACE, waited % 2 == 0);
                Key(KEY_ENTER, waited % 2 == 0);
            }
            Tick(*state);
            ++waited;
            // Not checked on the tick that ends the wait, since a key that is down may already
            // count there.
            if (state->mission->endTimer > 0) { ASSERT_FALSE(app().stateChangePending) << waited; }
        }
        EXPECT_NEAR(waited, 120, 2);
        if (row.press == ENTER_HELD) {
            EXPECT_TRUE(app().stateChangePending) << "held through the wait: the first tick after it";
            EXPECT_EQ(app().pendingStateId, STATE_PLAY);
        } else {
            Key(KEY_SPACE, false);
            Key(KEY_ENTER, false);
            Tick(*state);
            // Drops a change that the last tick of the wait may have requested, so the next tick
            // shows what happens with no key down.
            app().stateChangePending = false;
            Tick(*state);
            EXPECT_FALSE(app().stateChangePending) << "no key, no end";
            Key(KEY_ENTER, row.press != SPACE);
            Key(KEY_SPACE, row.press != ENTER);
            Tick(*state);
            EXPECT_TRUE(app().stateChangePending);
            EXPECT_EQ(app().pendingStateId, row.state) << row.press;
        }
        // The app is shared by the rows; a request or key left here would reach the next row's
        // level.
        app().stateChangePending = false;
        Key(KEY_SPACE, false);
        Key(KEY_ENTER, false);
    }
}

// The trigger and the other entity are plain objects outside the manager, handed straight to
// Activate, which returns false for both.
TEST_F(PlayStateTest, TheMissionCompletesOnceForTwoTouches) {
    auto state = Level("spmap");
    Tick(*state);
    SinglePlayerMission& mission = *state->mission;
    Entity trigger(app());
    trigger.type = ENTITY_TRIGGER_MISSION;
    Entity other(app());
    EXPECT_FALSE(mission.Activate(&other));
    EXPECT_FALSE(mission.completed) << "only a mission trigger completes it";
    EXPECT_FALSE(mission.Activate(&trigger));
    Tick(*state);
    EXPECT_FALSE(mission.Activate(&trigger));
    EXPECT_TRUE(mission.completed);
    EXPECT_TRUE(ThePlayer(*state)->controlLock && ThePlayer(*state)->weaponLock);
    EXPECT_EQ(mission.banner.targetValue, 320.0f);
    ASSERT_TRUE(mission.completeSound);
    // The cast holds because the fixture installed the fake device. One play after two touches
    // shows that the second did not restart the sound.
    EXPECT_EQ(static_cast<FakeStreamVoice*>(mission.completeSound->stream)->state.plays, 1);
}

// The finite rows fit 0.46 of height per health point and a red of 250 less 1.38 per point, kept
// to its low byte: 200 gives 250 - 276 = -26, which wraps to 230. Negative, infinite and NaN
// health are expected to look like zero health.
TEST(MissionHealthBar, HeightAndRedForAnyHealth) {
    const struct {
        float health, height;
        uint32_t red;
    } rows[] = {
        {100, 46, 112}, {50, 23, 181}, {0, 0, 250}, {-10, 0, 250}, {200, 92, (250 - 276 + 512) % 256},
        {1e30f, 4.6e29f, 0}, {INFINITY, 0, 250}, {NAN, 0, 250},
    };
    for (const auto& row : rows) {
        const HealthBar bar = MissionHealthBar(row.health);
        EXPECT_FLOAT_EQ(bar.height, row.height) << row.health;
        // For 1e30 red is not checked, so the 0 in that row is only a filler.
        if (row.health != 1e30f) { EXPECT_EQ(bar.colour >> 16 & 0xFF, row.red) << row.health; }
        // The mask removes red, leaving the channels that must be the same at every health.
        EXPECT_EQ(bar.colour & 0xFF00FFFF, 0xFF009059u) << row.health;
    }
}
