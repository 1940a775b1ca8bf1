// The shipped animations: the list the game reads, every file read whole and written back the
// same, the generator reproducing the folder byte for byte, its checks holding (and biting), and
// the footstep frames the player's steps listen for.
#include <gtest/gtest.h>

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
#include "characters/skeleton.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kShipped = fs::path(GAME_DATA_DIR) / "anim";

TEST(ShippedAnimations, TheListNamesTheGamesAnimationsInOrder) {
    const AnimationList list = LoadAnimationList((kShipped / "default_char.anc").string());
    EXPECT_EQ(list.announced, 27);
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
        EXPECT_EQ(out.str(), ReadWhole(path)) << name;
    }
}

TEST(ShippedAnimations, TheGeneratorReproducesTheFolderByteForByte) {
    const fs::path folder = fs::temp_directory_path() / ("animgen-test-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WriteAnimationFolder(AnimationSources(), folder.string(), error)) << error;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kShipped)) {
        ++files;
        EXPECT_EQ(ReadWhole(entry.path()), ReadWhole(folder / "anim" / entry.path().filename()))
            << entry.path().filename();
    }
    EXPECT_EQ(files, std::distance(fs::directory_iterator(folder / "anim"), fs::directory_iterator()));
    fs::remove_all(folder);
}

TEST(ShippedAnimations, TheGeneratorsChecksHoldAndCatchBrokenPoses) {
    EXPECT_EQ(CheckAnimations(AnimationSources()), std::vector<std::string>{});
    const auto find = [](std::vector<AnimationSource>& sources, const std::string& name) -> AnimationSource& {
        for (AnimationSource& s : sources)
            if (name == s.name) return s;
        throw std::runtime_error(name);
    };
    const struct {
        const char* what;
        const char* name;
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
        std::vector<AnimationSource> sources = AnimationSources();
        row.change(find(sources, row.name));
        const std::vector<std::string> failures = CheckAnimations(sources);
        ASSERT_FALSE(failures.empty()) << row.what;
        EXPECT_NE(failures[0].find(row.name), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find(row.failure), std::string::npos) << failures[0];
    }
}

class ShippedModelTest : public WorldTest {
protected:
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
            const int ticks = static_cast<int>(loops * length * 2.0f / speed);
            for (const Footstep& step : FootstepsOf(name)) {
                skeleton.mainTime = 0.0f;
                int passes = 0;
                for (int tick = 0; tick < ticks; ++tick) {
                    skeleton.Update();
                    passes += skeleton.PassedFrame(step.frame);
                }
                EXPECT_GE(passes, loops) << step.frame;
                EXPECT_LE(passes, 2 * loops) << step.frame;
            }
        }
    }
}

}  // namespace
