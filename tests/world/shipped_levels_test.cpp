// Every level the game ships loads without a warning, and every texture it names exists and
// decodes to a power-of-two picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl_device.h"
#include "render/renderer.h"
#include "world/entity_file_lights.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"
#include "world_fixture.h"

namespace {

// WorldFixture is the first base, so the application, the manager and the message capture are
// ready before the test body runs. The parameter is the manifest path handed to ReadLevelManifest.
class ShippedLevel : public WorldFixture, public testing::TestWithParam<const char*> {
protected:
    ShippedLevel() : WorldFixture(InstallTestFalloff) {}
};

// n & (n - 1) clears the lowest set bit, so only a power of two leaves 0: 64 & 63 is 0, while 96 &
// 95 is 64. Zero would pass that test as well, hence the separate check on n.
bool PowerOfTwo(uint32_t n) { return n && !(n & (n - 1)); }

}  // namespace

TEST_P(ShippedLevel, LoadsWithoutWarnings) {
    const LevelManifest manifest = ReadLevelManifest(GetParam());
    EXPECT_EQ(manifest.missionType, "spmap");
    {
        // The level lives in an inner scope, so it is destroyed before the captured messages are
        // checked at the end and a message box raised while it is torn down counts too.
        LevelGeometry level(app(), manifest.blocksFile);
        EXPECT_TRUE(level.loaded);
        EXPECT_TRUE(level.loadWarnings.empty()) << testing::PrintToString(level.loadWarnings);
        EXPECT_GT(level.blockCount, 10);
        int flags = 0;
        for (const auto& block : level.blocks) {
            flags |= block->flags;
            // These two are ASSERTs because the lines below dereference both pointers; a failure
            // leaves the test instead of crashing it.
            ASSERT_TRUE(block->texture) << "a block without a texture record";
            ASSERT_TRUE(block->texture->texture) << block->texture->name;
            EXPECT_TRUE(PowerOfTwo(block->texture->texture->GetWidth())) << block->texture->name;
            EXPECT_TRUE(PowerOfTwo(block->texture->texture->GetHeight())) << block->texture->name;
        }
        // The flags of all blocks were OR-ed together, so each kind has to occur somewhere in the
        // level, not on one particular block.
        for (int need : {BLOCK_SOLID, BLOCK_LADDER, BLOCK_ALPHA_BLEND, BLOCK_BREAKABLE, BLOCK_RIGID, BLOCK_TRIGGER_HINT,
                         BLOCK_TRIGGER_MISSION_COMPLETED})
            EXPECT_TRUE(flags & need) << "a block with flag " << need;

        std::vector<std::string> warnings;
        ASSERT_TRUE(LoadStaticPointLights(app(), *manager, manifest.entityFile, &warnings));
        EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
        EXPECT_FALSE(app().renderer->GetLights().empty());

        // One frame at the player's start: lit background, dark solid blocks. GAME_SCREENSHOT_DIR
        // keeps a picture of it.
        Renderer& renderer = *app().renderer;
        ASSERT_EQ(renderer.BeginFrame(), 1);
        renderer.SetCameraMode(CAMERA_WORLD);
        renderer.SetWorldCameraCenter(320, 300);
        renderer.SetWorldViewSize(640, 480);
        level.Render();
        GlDevice& device = *renderer.GetDevice();
        // The pixels are read while the frame is still open, before EndFrame hands it on.
        std::vector<uint32_t> pixels = device.ReadPixels(device.GetBackBuffer(), 0, 0, 640, 480);
        renderer.EndFrame();
        int differing = 0;
        for (uint32_t& p : pixels) {
            // Alpha is forced to opaque so that only colour decides whether a pixel differs from
            // CLEAR_COLOR; the saved picture becomes opaque as well.
            p |= 0xFF000000u;
            differing += p != CLEAR_COLOR;
        }
        EXPECT_GT(differing, 640 * 480 / 2) << "the level covers the view";
        if (const char* folder = std::getenv("GAME_SCREENSHOT_DIR")) {
            std::string name = GetParam();
            name = name.substr(name.rfind('/') + 1);
            WriteTestFile(std::filesystem::path(folder) / (name + ".png"),
                          EncodeTestImage(TestImageFormat::Png, 640, 480, pixels));
        }
        manager->DeleteAll();
    }
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel,
                         testing::Values("level/test_level/test_level.lev", "level/prolog/prolog.lev",
                                         "level/tutorial/tutorial.lev"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // folders and the extension go: "level/prolog/prolog.lev" becomes
                             // "prolog.lev", then "prolog".
                             std::string name = info.param;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });
