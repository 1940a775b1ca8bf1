// The cutscene's timeline on a real player, in the player's test course built as the play state
// builds a level.
#include "cutscene/cutscene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/player_world.h"

namespace {

// The manager keeps the scenes, so tests hold plain references that are good as long as the
// fixture lives. One Tick is 1/120 s of game time.
class CutsceneTimeline : public PlayerWorld, public testing::Test {
protected:
    // A cutscene over the script text, added to the level like the entity file's records.
    Cutscene& Scene(const std::string& text, const std::string& sceneName = "scene") {
        // The script file is named after the scene, so a second scene in the same test needs its
        // own name or it overwrites the first one's file.
        const std::string path = sceneName + ".txt";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the Cutscene is built from the path.
        std::ofstream(path) << text;
        return *static_cast<Cutscene*>(manager->Add(new Cutscene(app(), *manager, sceneName, path)));
    }
    bool Locked() const {
        return player->controlLock && player->weaponLock && player->model->HasFlags(MODEL_SCRIPTED);
    }
    // Not simply the opposite of Locked(): if only some of the three locks are set, both return
    // false, and a half-released player is noticed.
    bool Unlocked() const {
        return !player->controlLock && !player->weaponLock && !player->model->HasFlags(MODEL_SCRIPTED);
    }
    int Lines(const Cutscene& scene, const std::string& text) const {
        int count = 0;
        // The comparison adds 1 for each match, so a command that ran twice is counted twice.
        for (const SpeechLine& line : scene.speechLines) count += line.text == text;
        return count;
    }
};

}  // namespace

TEST_F(CutsceneTimeline, StartTimedAndEndCommandsEachRunOnceAroundTheLocks) {
    // Lines of nine seconds outlast this whole test, so the number of lines tells how often each
    // command ran.
    Cutscene& scene = Scene(
        "0.5\n-1 p_speak text#start#time#9\n0 p_speak text#zero#time#9\n0.25 p_speak text#quarter#time#9\n"
        "-2 p_speak text#end#time#9\n-2 p_set_health health#55\n");
    ASSERT_TRUE(scene.loaded && scene.compiled);
    EXPECT_TRUE(messages.empty());
    Tick();
    EXPECT_TRUE(Unlocked()) << "idle until activated";
    EXPECT_TRUE(scene.Activate(nullptr));
    // Start commands run inside Activate itself; those with a time wait for the first update.
    EXPECT_EQ(Lines(scene, "start"), 1);
    EXPECT_EQ(Lines(scene, "zero"), 0);
    EXPECT_TRUE(Locked());
    Tick();
    EXPECT_EQ(Lines(scene, "zero"), 1) << "a command at time 0 runs in the first update";
    int endTick = 0;
    // The limit of 1000 ticks keeps a scene that never ends from hanging the test.
    while (scene.playing && endTick < 1000) {
        Tick();
        ++endTick;
        if (scene.playing) {
            EXPECT_TRUE(Locked());
        }
    }
    EXPECT_FALSE(scene.playing);
    // The update whose clock had reached 0.5 s ends it (the float clock may need one tick more).
    EXPECT_NEAR(endTick, 60, 1);
    EXPECT_GE(scene.previous, 0.5f);
    // One tick earlier the clock was still below the duration, so the scene did not run on past
    // its end.
    EXPECT_LT(scene.previous - 1.0f / 120, 0.5f);
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(player->health, 55.0f);
    for (const char* text : {"start", "zero", "quarter", "end"}) EXPECT_EQ(Lines(scene, text), 1) << text;
    for (int i = 0; i < 200; ++i) Tick();
    EXPECT_EQ(scene.speechLines.size(), 4u) << "not aged once the scene is over";

    // Activating again starts from the beginning, start commands included.
    scene.Activate(nullptr);
    EXPECT_EQ(scene.now, 0.0f);
    // A restart keeps the old speech lines and adds the new one, hence 2.
    EXPECT_EQ(Lines(scene, "start"), 2);
    Tick();
    EXPECT_EQ(Lines(scene, "zero"), 2);
    // This time the scene is still playing; activating it starts it over all the same, with the
    // locks kept.
    scene.Activate(nullptr);
    EXPECT_EQ(Lines(scene, "start"), 3);
    EXPECT_TRUE(scene.playing && Locked());
}

TEST_F(CutsceneTimeline, ADurationOfZeroEndsInTheFirstUpdate) {
    Cutscene& scene = Scene("0\n0 p_set_god\n-2 p_set_dir dir#0\n");
    scene.Activate(nullptr);
    // The clock starts at 0, which already reaches the duration. The command at time 0 still runs
    // before the end command in this single update.
    Tick();
    EXPECT_FALSE(scene.playing);
    EXPECT_EQ(player->godMode, 1);
    EXPECT_EQ(player->facing, 0);
    EXPECT_TRUE(Unlocked());
}

TEST_F(CutsceneTimeline, SpeechLastsItsGameSecondsAndTheTrackHoldsTheBody) {
    // Without a time key a speech line lasts 5 s. The second move gives no pos_y, so 468 carries
    // over.
    Cutscene& scene = Scene(
        "10\n0 p_speak text#hello\n-1 p_move pos_x#400#pos_y#468\n2 p_move pos_x#600\n");
    scene.Activate(nullptr);
    Tick();
    EXPECT_NEAR(X(), 400, 0.01f) << "held at the first key frame";
    EXPECT_NEAR(Y(), 468, 0.01f);
    // 120 ticks in all: halfway between the frames at 0 and 2 s, so x = 400 + 200 / 2 = 500. A
    // tick moves it by less than one unit, which the tolerance allows.
    for (int i = 0; i < 119; ++i) Tick();  // the clock at one second
    EXPECT_NEAR(X(), 500, 1.0f);
    // The track places the body directly; no velocity is left for the physics to carry on with.
    EXPECT_EQ(player->body->GetLinearVelocity().x, 0.0f);
    // Now 590 ticks, about 4.92 s; the 20 below make 610, about 5.08 s.
    for (int i = 0; i < 470; ++i) Tick();
    EXPECT_EQ(Lines(scene, "hello"), 1) << "still shown just before 5 s of game time";
    EXPECT_NEAR(X(), 600, 0.01f) << "after the last key frame it stays there";
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(Lines(scene, "hello"), 0) << "gone just after 5 s";
}

TEST_F(CutsceneTimeline, CommandsOnNoCharacterDoNothing) {
    // Any generic entity will do: it can be found by name but is no character. The name nobody
    // covers the other case, where nothing is found.
    Entity* light = nullptr;
    for (const auto& entity : manager->entities)
        if (entity->type == ENTITY_GENERIC && !light) light = entity.get();
    ASSERT_TRUE(light);
    light->name = "lamp";
    Cutscene& scene = Scene("0\n0 c_kill name#lamp\n0 c_kill name#nobody\n0 c_set_health name#lamp#health#3\n"
                            "0 c_speak name#lamp#text#hi\n0 p_set_health\n0 p_speak time#3\n");
    const float health = player->health;
    scene.Activate(nullptr);
    Tick();
    EXPECT_TRUE(scene.speechLines.empty());
    EXPECT_EQ(player->health, health) << "a command without its key does nothing";
    EXPECT_TRUE(messages.empty());
    // A character found by name is acted on.
    player->name = "hero";
    // The player answers to character commands too, once it has a name.
    Cutscene& named = Scene("0\n0 c_set_health name#hero#health#12\n0 c_speak name#hero#text#me\n", "named");
    named.Activate(nullptr);
    Tick();
    EXPECT_EQ(player->health, 12.0f);
    EXPECT_EQ(Lines(named, "me"), 1);
}

TEST(CutsceneWithoutPlayer, PlayerCommandsTracksAndLocksDoNothing) {
    WorldFixture world(InstallTestFalloff);
    // No player fixture sets the tick length here. At 1/120 s the 200 updates below make about
    // 1.67 s, enough to pass the duration of 1 s.
    world.app().tickDt = 1.0 / 120;
    std::ofstream("alone.txt") << "1\n-1 p_set_god\n0 p_move pos_x#100\n0 p_speak text#hi\n0.5 p_set_health health#1\n"
                                  "-2 p_set_anim anim_name#run\n";
    auto* scene = static_cast<Cutscene*>(world.manager->Add(new Cutscene(world.app(), *world.manager, "alone", "alone.txt")));
    EXPECT_EQ(scene->player, nullptr);
    EXPECT_TRUE(scene->Activate(nullptr));
    for (int i = 0; i < 200; ++i) world.manager->UpdateAll();
    EXPECT_FALSE(scene->playing);
    EXPECT_TRUE(scene->speechLines.empty());
    EXPECT_TRUE(world.messages.empty());
}

TEST(CutsceneWithoutPlayer, ActivatingAScriptThatDidNotLoadIsFatal) {
    // In this style the child process runs the test again from its start, so it builds its own
    // world and file before it reaches the exit check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WorldFixture world(InstallTestFalloff);
    std::ofstream("broken.txt") << "1\n0 p_fly\n";
    auto* scene = static_cast<Cutscene*>(world.manager->Add(new Cutscene(world.app(), *world.manager, "b", "broken.txt")));
    EXPECT_FALSE(scene->loaded);
    // A failed load still goes through compiling, so compiled alone doesn't show that a scene can
    // be played.
    EXPECT_TRUE(scene->compiled);
    ASSERT_EQ(world.messages.size(), 1u);
    EXPECT_EQ(world.messages[0], "opcode \"p_fly\" is not supported!");
    EXPECT_EXIT(
        {
            SetMessageBoxHandler(nullptr);
            scene->Activate(nullptr);
        },
        testing::ExitedWithCode(84), "script wasn't loaded");
}
