// Each shipped level played as the play state builds it: loaded without a box, then ten seconds
// of game time with nobody at the keys (its opening cutscene included) end with every body finite.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "cutscene/cutscene.h"
#include "game/play_state.h"
#include "game/single_player_mission.h"
#include "gui/gui_manager.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "physics/physics_world.h"
#include "render/renderer.h"
#include "world/entity_manager.h"
#include "world/world_fixture.h"

// Plays the shipped levels through a PlayState, with the test standing in for the main loop. The
// fixture first puts a fake sound device and a scripted input device into the app, so both are in
// place when the state is built from it. The test then sets the level name, builds the state,
// steps it tick by tick and draws a single frame at the end. The message list has to be empty both
// after loading and after drawing.
class ShippedLevelPlay : public WorldFixture, public testing::TestWithParam<const char*> {
protected:
    ShippedLevelPlay() {
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::make_unique<FakeSoundDevice>());
        app().input->SetDevice(std::make_unique<ScriptedInputDevice>());
    }
};

TEST_P(ShippedLevelPlay, LoadsAndRunsTenSecondsUntouched) {
    app().settings["LevelName"] = GetParam();
    auto state = std::make_unique<PlayState>(app());
    // gtest evaluates the streamed front() only when the check fails, so an empty list is never
    // read.
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(state->mission);
    ASSERT_TRUE(state->mission->player);
    int cutscenes = 0, played = 0;
    for (int tick = 0; tick < 1200; ++tick) {
        // At a time scale of 1 a tick is 1/120 s and 1200 ticks make ten seconds. Working tickDt
        // out anew lets a scale changed during play act from the next tick.
        app().tickDt = app().timeScale / 120.0;
        app().gameClock += app().tickDt;
        app().input->Update();
        state->Update();
        app().gui->ClearEvents();
        // Contacts left by an even tick are still there for the Update of the odd tick after it.
        if (tick % 2 == 1) app().physics->ClearContacts();
        if (tick == 1) {
            for (const auto& entity : state->manager->entities)
                if (auto* scene = dynamic_cast<Cutscene*>(entity.get())) {
                    ++cutscenes;
                    // The flag adds 0 or 1, so this counts the scenes that are running after two
                    // updates.
                    played += scene->playing;
                }
        }
    }
    EXPECT_GE(cutscenes, 1);
    EXPECT_EQ(played, 1) << "the opening scene starts at the spawn";
    EXPECT_FALSE(state->mission->failed);
    EXPECT_FALSE(app().stateChangePending);
    for (phys::b2Body* body = app().physics->world->GetBodyList(); body; body = body->GetNext()) {
        const phys::b2Vec2 p = body->GetPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(body->GetAngle()));
    }
    ASSERT_EQ(app().renderer->BeginFrame(), 1);
    state->Draw();
    state->DrawOverlay();
    app().renderer->EndFrame();
    EXPECT_TRUE(messages.empty()) << messages.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelPlay,
                         testing::Values("level/test_level/test_level.lev", "level/prolog/prolog.lev",
                                         "level/tutorial/tutorial.lev"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(6, std::string(info.param).find('/', 6) - 6);
                         });
