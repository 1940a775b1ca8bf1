// The frames a player sees, compared with pictures recorded from an earlier build: the three
// shipped levels at a few camera positions with their lights, and the level benchmark's scene.
// Drawing may get faster but must not change what is shown: every colour channel matches the
// recording, or differs by one level where only the order of floating-point sums changed.
//
// GAME_RECORD_GOLDENS=1 writes the pictures into the source tree instead of comparing;
// GAME_SCREENSHOT_DIR keeps each frame that does not match.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gl_device.h"
#include "platform/image_loader.h"
#include "render/renderer.h"
#include "world/entity_file_lights.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"
#include "world/lit_block_grid.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* name;  // the picture's file name without ".png"
    float x, y;        // the camera's centre
};

struct LevelShots {
    const char* level;
    std::vector<Shot> shots;
};

// The case's parameter shown by its level file.
void PrintTo(const LevelShots& shots, std::ostream* out) { *out << shots.level; }

class GoldenFrames : public WorldFixture {
protected:
    GoldenFrames() : WorldFixture(InstallTestFalloff) {}

    // One frame under a 640 x 480 view centred on (x, y), as the play state draws it; ARGB.
    std::vector<uint32_t> Frame(float x, float y) {
        Renderer& renderer = *app().renderer;
        EXPECT_EQ(renderer.BeginFrame(), 1);
        renderer.SetCameraMode(CAMERA_WORLD);
        manager->camera[0] = x;
        manager->camera[1] = y;
        manager->camera[2] = 640;
        manager->camera[3] = 480;
        manager->RenderAll();
        GlDevice& device = *renderer.GetDevice();
        std::vector<uint32_t> pixels = device.ReadPixels(device.GetBackBuffer(), 0, 0, 640, 480);
        renderer.EndFrame();
        return pixels;
    }

    // Records or compares the frame with tests/world/golden/NAME.png. Alpha is left out: the
    // window shows colour only, and the back buffer's alpha is scratch space for the lights.
    void Check(const std::string& name, std::vector<uint32_t> frame) {
        for (uint32_t& p : frame) p |= 0xFF000000u;
        const fs::path golden = fs::path(GOLDEN_DIR) / (name + ".png");
        if (std::getenv("GAME_RECORD_GOLDENS")) {
            WriteTestFile(golden, EncodeTestImage(TestImageFormat::Png, 640, 480, frame));
            return;
        }
        std::vector<uint8_t> bytes;
        Image expected;
        ASSERT_TRUE(ReadFileBytes(golden.string(), bytes) && DecodeImage(bytes.data(), bytes.size(), expected))
            << golden;
        ASSERT_EQ(expected.width, 640u);
        ASSERT_EQ(expected.height, 480u);
        int offByOne = 0, wrong = 0, firstWrong = -1;
        for (size_t i = 0; i < frame.size(); ++i) {
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int a = int(frame[i] >> shift & 0xFF), b = int(expected.pixels[i] >> shift & 0xFF);
                worst = std::max(worst, std::abs(a - b));
            }
            offByOne += worst == 1;
            if (worst > 1 && wrong++ == 0) firstWrong = int(i);
        }
        EXPECT_EQ(wrong, 0) << name << ": " << wrong << " pixels differ by more than one level, the first at ("
                            << firstWrong % 640 << ", " << firstWrong / 640 << ")";
        if (offByOne > 0) std::printf("%s: %d pixels differ by one level\n", name.c_str(), offByOne);
        if ((wrong > 0 || offByOne > 0) && std::getenv("GAME_SCREENSHOT_DIR"))
            WriteTestFile(fs::path(std::getenv("GAME_SCREENSHOT_DIR")) / (name + ".png"),
                          EncodeTestImage(TestImageFormat::Png, 640, 480, frame));
    }
};

class LevelGolden : public GoldenFrames, public testing::TestWithParam<LevelShots> {};
class GridGolden : public GoldenFrames, public testing::Test {};

}  // namespace

// Each level runs in a test process of its own (CTest runs every case alone), so a level's first
// frame starts from the default states, as it did when recorded.
TEST_P(LevelGolden, FramesMatchTheRecording) {
    const LevelManifest manifest = ReadLevelManifest(GetParam().level);
    // Loaded as the play state loads it: the blocks, then the lights, then every map once more.
    auto* level = new LevelGeometry(app(), manifest.blocksFile);
    manager->Add(level);
    ASSERT_TRUE(level->loaded);
    std::vector<std::string> warnings;
    ASSERT_TRUE(LoadStaticPointLights(app(), *manager, manifest.entityFile, &warnings));
    app().renderer->RebuildLightMaps();
    for (const Shot& shot : GetParam().shots) Check(shot.name, Frame(shot.x, shot.y));
    manager->DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelGolden,
    testing::Values(LevelShots{"level/test_level/test_level.lev",
                               {{"test_level_start", 320, 300}, {"test_level_middle", 1000, 250}}},
                    LevelShots{"level/prolog/prolog.lev",
                               {{"prolog_middle", 1000, 300}, {"prolog_end", 2350, 300}}},
                    LevelShots{"level/tutorial/tutorial.lev",
                               {{"tutorial_start", 320, 300}, {"tutorial_middle", 2050, 300}}}),
    [](const testing::TestParamInfo<LevelShots>& info) {
        std::string name = info.param.level;
        name = name.substr(name.rfind('/') + 1);
        return name.substr(0, name.find('.'));
    });

TEST_F(GridGolden, BenchSceneMatchesTheRecording) {
    auto* level = new LevelGeometry(app(), "");
    manager->Add(level);
    BuildLitBlockGrid(app(), *manager, *level);
    Check("lit_block_grid", Frame(320, 240));
    manager->DeleteAll();
}
