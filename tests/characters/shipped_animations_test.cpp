// The shipped animations: the list the game reads, every file read whole and written back the
// same, the generator reproducing the folder byte for byte, its checks holding (and biting), and
// the footstep frames the player's steps listen for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "animation_checks.h"
#include "animation_sources.h"
#include "animation_writer.h"
#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "characters/animation_file.h"
#include "characters/animation_list.h"
#include "characters/character_model.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "test_images.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// Holds the animation files in the game's data folder to the code that reads, writes, generates
// and plays them. Plain tests compare the list, send each file through reader and writer,
// regenerate the folder from the sources and break one source at a time to see the checks answer.
// Two fixtures then play the files on a character model: one counts footstep frames, the other
// draws the figure, measures where it ends and writes contact sheets. ReadWhole opens in binary so
// that the bytes are compared as stored; a file that cannot be opened reads as empty.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kShipped = fs::path(GAME_DATA_DIR) / "anim";

TEST(ShippedAnimations, TheListNamesTheGamesAnimationsInOrder) {
    const AnimationList list = LoadAnimationList((kShipped / "default_char.anc").string());
    EXPECT_EQ(list.announced, 27);
    // Stops the test on a mismatch, because the loop below indexes the expected names by the
    // list's own length.
    ASSERT_EQ(list.entries.size(), ExpectedAnimationNames().size());
    for (size_t i = 0; i < list.entries.size(); ++i) {
        EXPECT_EQ(list.entries[i].name, ExpectedAnimationNames()[i]);
        EXPECT_EQ(list.entries[i].path, "anim/" + ExpectedAnimationNames()[i] + ".anm");
    }
    EXPECT_EQ(list.entries.front().name, "stand");  // the start animation
}

TEST(ShippedAnimations, EveryFileReadsWholeAndWritesBackTheSame) {
    for (const std::string& name : ExpectedAnimationNames()) {
        const fs::path path = kShipped / (name + ".anm");
        Animation animation;
        ASSERT_TRUE(LoadAnimationFile(path.string(), animation)) << name;
        std::ostringstream out;
        WriteAnimation(out, animation);
        // Equal text shows both that reading dropped nothing and that the writer formats numbers
        // just as the file has them.
        EXPECT_EQ(out.str(), ReadWhole(path)) << name;
    }
}

TEST(ShippedAnimations, TheGeneratorReproducesTheFolderByteForByte) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("animgen-test-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WriteAnimationFolder(AnimationSources(), folder.string(), error)) << error;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kShipped)) {
        ++files;
        EXPECT_EQ(ReadWhole(entry.path()), ReadWhole(folder / "anim" / entry.path().filename()))
            << entry.path().filename();
    }
    // The loop starts from the shipped files, so it would not notice an extra generated one; equal
    // counts rule that out.
    EXPECT_EQ(files, std::distance(fs::directory_iterator(folder / "anim"), fs::directory_iterator()));
    fs::remove_all(folder);
}

TEST(ShippedAnimations, TheGeneratorsChecksHoldAndCatchBrokenPoses) {
    // The untouched sources must pass first, so that a failure below can be put down to the row's
    // change.
    EXPECT_EQ(CheckAnimations(AnimationSources()), std::vector<std::string>{});
    // Returns a reference into the caller's vector, so the change is made in place. An unknown
    // name throws, as there would be nothing to refer to.
    const auto find = [](std::vector<AnimationSource>& sources, const std::string& name) -> AnimationSource& {
        for (AnimationSource& s : sources)
            if (name == s.name) return s;
        throw std::runtime_error(name);
    };
    const struct {
        const char* what;
        const char* name;
        // The lambdas capture nothing, which lets them convert to this plain function pointer. In
        // a key row column 0 is the time, and a larger column 2 sets the body lower: adding 3
        // sinks the standing figure.
        void (*change)(AnimationSource&);
        const char* failure;
    } rows[] = {
        {"a body lowered into the ground", "stand", [](AnimationSource& s) { for (KeyRow& k : s.keys) k[2] += 3.0f; }, "below the ground"},
        {"a lifted stepping foot", "run", [](AnimationSource& s) { for (KeyRow& k : s.keys) k[2] -= 3.0f; }, "off the ground"},
        {"hands off the ledge", "hangon", [](AnimationSource& s) { for (KeyRow& k : s.keys) k[1] -= 2.0f; }, "from the corner"},
        {"an overlay that moves the head", "weaponchange", [](AnimationSource& s) { s.keys[1][3] = 10.0f; }, "overlay"},
        {"a wrong length", "crouch", [](AnimationSource& s) { s.length = 60.0f; }, "length"},
        {"a first key after 0", "fly", [](AnimationSource& s) { s.keys[0][0] = 1.0f; }, "first key"},
        {"a last key past the length", "jump", [](AnimationSource& s) { s.keys.back()[0] = 25.0f; }, "past the length"},
        {"a number that is not finite", "lie", [](AnimationSource& s) { s.keys[0][5] = NAN; }, "not finite"},
    };
    for (const auto& row : rows) {
        // A fresh copy for each row, so the changes do not pile up.
        std::vector<AnimationSource> sources = AnimationSources();
        row.change(find(sources, row.name));
        const std::vector<std::string> failures = CheckAnimations(sources);
        ASSERT_FALSE(failures.empty()) << row.what;
        // Just the first failure is read: it has to name the changed animation as well as the
        // reason.
        EXPECT_NE(failures[0].find(row.name), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find(row.failure), std::string::npos) << failures[0];
    }
}

class ShippedModelTest : public WorldTest {
protected:
    // Runs before a test builds its model, so the sound system and the clock values are already
    // there when the skeleton is created.
    ShippedModelTest() {
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::make_unique<FakeSoundDevice>());
        app().timeScale = 1.0;
        app().tickDt = 1.0 / 120.0;
    }
};

TEST_F(ShippedModelTest, EveryFootstepFrameIsPassedOnceOrTwicePerLoop) {
    CharacterModel model(app(), phys::b2Vec2(0.0f, 0.0f), "player/player_default_tex.png", nullptr);
    ASSERT_EQ(model.skeleton->animations.size(), 27u);
    for (const char* name : {"run", "crouchrun", "slow_walk", "grb_wk"}) {
        for (float speed : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(speed));
            Skeleton& skeleton = *model.skeleton;
            skeleton.mainIndex = model.names.at(name);
            skeleton.mainTime = 0.0f;
            skeleton.mainSpeed = speed;
            const float length = skeleton.animations[skeleton.mainIndex].length;
            const int loops = 3;
            // Allows two ticks for each unit of length at speed 1: a length of 20 gives 120 ticks
            // for three loops, and 240 at speed 0.5.
            const int ticks = static_cast<int>(loops * length * 2.0f / speed);
            for (const Footstep& step : FootstepsOf(name)) {
                // Every footstep is counted over its own run from time 0, so one frame's count
                // does not depend on the frame before.
                skeleton.mainTime = 0.0f;
                int passes = 0;
                for (int tick = 0; tick < ticks; ++tick) {
                    skeleton.Update();
                    // PassedFrame is asked after each Update, and its result is added as a number.
                    // A frame may be reported on two ticks of the same loop, so three loops may
                    // give 3 to 6.
                    passes += skeleton.PassedFrame(step.frame);
                }
                EXPECT_GE(passes, loops) << step.frame;
                EXPECT_LE(passes, 2 * loops) << step.frame;
            }
        }
    }
}

}  // namespace

// The player drawn on the real device (llvmpipe), posed by the shipped animations through the
// model, four times magnified around the root point; a contact sheet of eight moments of every
// animation is left in the build folder to look at.
class ShippedAnimationDrawingTest : public ShippedModelTest {
protected:
    static constexpr int kZoom = 4;
    Renderer& renderer() { return *app().renderer; }
    // One frame of the model, the camera centred on the root point; returns the back buffer.
    std::vector<uint32_t> Draw(CharacterModel& model) {
        const phys::b2Vec2 root = model.skeleton->body->rootPoint;
        renderer().SetWorldCameraCenter(root.x * 20.0f, root.y * 20.0f);
        // A view of 160 x 120 world pixels fills the 640 x 480 back buffer, which makes the zoom.
        renderer().SetWorldViewSize(640.0f / kZoom, 480.0f / kZoom);
        EXPECT_EQ(renderer().BeginFrame(), 1);
        renderer().SetCameraMode(CAMERA_WORLD);
        model.Render();
        GlDevice& device = *renderer().GetDevice();
        std::vector<uint32_t> frame = device.ReadPixels(device.GetBackBuffer(), 0, 0, 640, 480);
        renderer().EndFrame();
        return frame;
    }
    // The lowest back-buffer row the figure covers.
    static int LowestRow(const std::vector<uint32_t>& frame) {
        // Scans upward and stops at the first pixel that differs from the clear colour, with alpha
        // masked off on both sides. An empty frame gives -1, far from any ground row expected
        // below.
        for (int y = 479; y >= 0; --y)
            for (int x = 0; x < 640; ++x)
                if ((frame[size_t(y) * 640 + size_t(x)] & 0xFFFFFF) != (CLEAR_COLOR & 0xFFFFFF)) return y;
        return -1;
    }
};

TEST_F(ShippedAnimationDrawingTest, StandingFiguresStandOnTheGround) {
    CharacterModel model(app(), phys::b2Vec2(5.0f, 7.0f), "player/player_default_tex.png", nullptr);
    model.flags = MODEL_SCRIPTED;
    Skeleton& skeleton = *model.skeleton;
    constexpr int kCellW = 110, kCellH = 200, kColumns = 8;
    const int rows = static_cast<int>(ExpectedAnimationNames().size());
    // One row of eight cells for each animation, starting as opaque black. The sheet is 880 pixels
    // wide and 200 high per animation.
    std::vector<uint32_t> sheet(size_t(kCellW) * kColumns * size_t(kCellH) * rows, 0xFF000000u);
    // The camera puts the root on row 240, and the ground lies 44 world pixels below the root: 240
    // + 176 = 416.
    const int groundRow = 240 + 44 * kZoom;
    for (int r = 0; r < rows; ++r) {
        const std::string& name = ExpectedAnimationNames()[r];
        const int index = model.names.at(name);
        const float length = skeleton.animations[index].length;
        for (int c = 0; c < kColumns; ++c) {
            skeleton.mainIndex = index;
            skeleton.blendWeight = 0.0f;
            // "weaponchange" is an overlay, so it is shown on top of "stand". The others run as
            // the main animation, with -1 for no overlay.
            skeleton.overlayIndex = name == "weaponchange" ? index : -1;
            skeleton.mainIndex = name == "weaponchange" ? model.names.at("stand") : index;
            // Eight even moments from the start, the last at 7/8 of the length: a length of 40
            // gives 0, 5 and so on up to 35.
            skeleton.mainTime = skeleton.overlayTime = length * c / kColumns;
            skeleton.playing = 0;
            // Turns the indices and times just set into the pose, so it has to come before Draw.
            skeleton.Update();
            const std::vector<uint32_t> frame = Draw(model);
            // These four are held to the ground within 8 rows, which is two world pixels at this
            // zoom.
            if (name == "stand" || name == "crouch" || name == "grb_st" || name == "gbd_st") {
                EXPECT_NEAR(LowestRow(frame), groundRow, 2 * kZoom) << name << " at " << skeleton.mainTime;
            }
            // The cell: 220 x 400 back-buffer pixels around the root (down to the ground), halved.
            for (int y = 0; y < kCellH; ++y)
                for (int x = 0; x < kCellW; ++x) {
                    // Every second pixel is taken: columns 210 to 428 and rows 20 to 418, all
                    // inside the frame, so no bounds check is needed. A larger cell or a lower
                    // ground row would need one.
                    const int fx = 320 - kCellW + 2 * x, fy = groundRow + 4 - 2 * kCellH + 2 * y;
                    // The sampled rows include the ground row itself, at y = 198 (20 + 396 = 416),
                    // so the line drawn there is not skipped by the halving.
                    uint32_t pixel = fy == groundRow ? 0xFF806040u : frame[size_t(fy) * 640 + size_t(fx)] | 0xFF000000u;
                    // The cell's place in the grid is added to the pixel's place in the cell, and
                    // the row is multiplied by the full sheet width.
                    sheet[size_t(r * kCellH + y) * kCellW * kColumns + size_t(c * kCellW + x)] = pixel;
                }
        }
    }
    // Three sheets of nine animations each, in list order.
    const size_t rowPixels = size_t(kCellW) * kColumns * kCellH;
    for (int part = 0; part * 9 < rows; ++part) {
        // The last sheet takes what is left, so a list whose length is not a multiple of nine does
        // not copy past the end.
        const int count = std::min(9, rows - part * 9);
        const std::vector<uint32_t> piece(sheet.begin() + part * 9 * rowPixels,
                                          sheet.begin() + (part * 9 + count) * rowPixels);
        WriteTestFile(std::string(ANIMATION_SHEET_DIR) + "/shipped_animations_" + std::to_string(part + 1) + ".png",
                      EncodeTestImage(TestImageFormat::Png, kCellW * kColumns, kCellH * count, piece));
    }
}
