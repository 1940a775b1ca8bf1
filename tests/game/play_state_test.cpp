// The state-1 stand-in: it shows the level named by "LevelName" with its lights and leaves nothing
// behind.
#include "game/play_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/message_box.h"
#include "render/renderer.h"
#include "world/level_geometry.h"
#include "world/world_fixture.h"

namespace {

class PlayStateTest : public WorldFixture, public testing::Test {
protected:
    PlayStateTest() : WorldFixture(InstallTestFalloff) {}
};

}  // namespace

TEST_F(PlayStateTest, ShowsTheNamedLevelAndCleansUp) {
    app().settings["LevelName"] = "level/test_level/test_level.lev";
    const int bodies = app().physics->world->GetBodyCount();
    {
        PlayState state(app());
        ASSERT_TRUE(state.level);
        EXPECT_TRUE(state.level->loaded);
        EXPECT_GT(state.level->blockCount, 10);
        EXPECT_EQ(app().renderer->GetLights().size(), 2u);  // the test level's two lights
        app().tickDt = 1.0 / 120;
        for (int i = 0; i < 10; ++i) state.Update();
        ASSERT_EQ(app().renderer->BeginFrame(), 1);
        state.Draw();
        app().renderer->EndFrame();
    }
    EXPECT_TRUE(app().renderer->GetLights().empty());
    EXPECT_TRUE(app().renderer->GetOccluders().empty());
    EXPECT_EQ(app().physics->world->GetBodyCount(), bodies);
    EXPECT_FALSE(app().FindVariable(AMBIENT_COLOR_VARIABLE));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlayStateTest, ADamagedEntityFileIsReportedOnce) {
    std::ofstream("damaged.ent") << "3\nplayer 1 2\nstaticpointlight 100 100 200 255 255 255 255\nrobot 1 2\n";
    std::ofstream("damaged.lev") << "level/test_level/test_level.blk damaged.ent spmap\n";
    app().settings["LevelName"] = "damaged.lev";
    {
        PlayState state(app());
        EXPECT_EQ(app().renderer->GetLights().size(), 1u);  // what was read before the damage
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("damaged.ent"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("record 3"), std::string::npos) << messages[0];
}

TEST_F(PlayStateTest, AMissingManifestOrMissionTypeIsFatalAndSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string twoWords = testing::TempDir() + "two_words.lev";
    std::ofstream(twoWords) << "level/test_level/test_level.blk level/test_level/test_level.ent\n";
    const struct {
        std::string level;
        std::string message;
    } cases[] = {
        {"level/none/none.lev", "Failed opening level file 'level/none/none.lev'"},
        {twoWords, "level mission type unknown"},
    };
    for (const auto& c : cases) {
        app().settings["LevelName"] = c.level;
        EXPECT_EXIT(
            {
                SetMessageBoxHandler(nullptr);  // the box's text goes to stderr
                PlayState state(app());
            },
            testing::ExitedWithCode(84), c.message)
            << c.level;
    }
}

TEST_F(PlayStateTest, AMissingBlocksFileIsNamedAndTheLevelStaysEmpty) {
    std::ofstream("noblocks.lev") << "level/none/none.blk level/test_level/test_level.ent spmap\n";
    app().settings["LevelName"] = "noblocks.lev";
    {
        PlayState state(app());
        EXPECT_FALSE(state.level->loaded);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("level/none/none.blk"), std::string::npos) << messages[0];
}

TEST_F(PlayStateTest, LoadingNLightsDrawsNLightMaps) {
    for (const int n : {0, 1, 8, 64}) {
        {
            std::ofstream entities("lights.ent");
            entities << n << "\n";
            for (int i = 0; i < n; ++i) entities << "staticpointlight " << 40 * i << " 100 150 255 200 100 255\n";
        }
        std::ofstream("lights.lev") << "level/test_level/test_level.blk lights.ent spmap\n";
        app().settings["LevelName"] = "lights.lev";
        const int before = app().renderer->GetLightMapsRendered();
        PlayState state(app());
        ASSERT_EQ(int(app().renderer->GetLights().size()), n);
        EXPECT_EQ(app().renderer->GetLightMapsRendered() - before, n) << n << " lights";
        // Drawing the level composites the maps without drawing them again.
        ASSERT_EQ(app().renderer->BeginFrame(), 1);
        state.Draw();
        app().renderer->EndFrame();
        EXPECT_EQ(app().renderer->GetLightMapsRendered() - before, n) << n << " lights, after a frame";
    }
    EXPECT_TRUE(messages.empty());
}
