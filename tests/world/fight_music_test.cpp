// The fight track over a recording sound device: silent from the start, rising when the first
// enemy fights, held while anyone fights and 4 s after, then falling, all in game time.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/fake_sound_device.h"
#include "audio/sound.h"
#include "audio/sound_system.h"
#include "world/fight_music.h"
#include "world/world_fixture.h"

namespace {

struct FakeEnemy : FightingParticipant {
    bool IsFighting() const override { return fighting; }
    bool fighting = false;
};

class FightMusicTest : public WorldTest {
protected:
    FightMusicTest() {
        auto device = std::make_unique<FakeSoundDevice>();
        sounds = device.get();
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
        SetTimeScale(1.0);
        music = std::make_unique<FightMusic>(app());
        music->Register(&first);
        music->Register(&second);
    }
    ~FightMusicTest() override { music.reset(); }
    void SetTimeScale(double scale) {
        app().timeScale = scale;
        app().tickDt = scale / 120.0;
    }
    // Runs the music for `seconds` of game time.
    void Run(double seconds) {
        const int ticks = static_cast<int>(std::lround(seconds / app().tickDt));
        for (int i = 0; i < ticks; ++i) music->Update();
    }
    float Volume() const { return music->music->ownVolume; }

    FakeSoundDevice* sounds = nullptr;
    std::unique_ptr<FightMusic> music;
    FakeEnemy first, second;
};

TEST_F(FightMusicTest, TheTrackStreamsSilentlyFromTheStart) {
    ASSERT_NE(music->music, nullptr);
    EXPECT_TRUE(music->music->loaded);
    EXPECT_TRUE(music->music->streaming);
    EXPECT_TRUE(music->music->looping);
    EXPECT_EQ(music->music->category, SOUNDCAT_MUSIC);
    ASSERT_NE(sounds->lastStream, nullptr);
    EXPECT_TRUE(sounds->lastStream->state.playing);
    EXPECT_EQ(sounds->lastStream->state.millibels, -10000);
    Run(1.0);
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(sounds->lastStream->state.millibels, -10000);
}

TEST_F(FightMusicTest, OnlyTheFirstFightStartsTheMusic) {
    // Someone already fights (without having announced it): a second start changes nothing.
    first.fighting = true;
    music->OnFightStarted();
    EXPECT_EQ(music->fade.targetValue, 0.0f);
    EXPECT_EQ(music->holdTimer, 0.0f);
    first.fighting = false;
    music->OnFightStarted();
    EXPECT_EQ(music->fade.targetValue, 1.0f);
    EXPECT_EQ(music->holdTimer, 4.0f);
}

TEST_F(FightMusicTest, RisesInHalfASecondHoldsFourSecondsAfterTheLastFightAndFalls) {
    for (double scale : {1.0, 0.25}) {
        SCOPED_TRACE(scale);
        SetTimeScale(scale);
        music->OnFightStarted();
        first.fighting = true;
        Run(0.25);
        EXPECT_NEAR(Volume(), 0.5f, 1e-3f);
        Run(0.25 + app().tickDt);  // the float steps may need one more
        EXPECT_EQ(Volume(), 1.0f);
        EXPECT_EQ(sounds->lastStream->state.millibels, 0);
        second.fighting = true;
        Run(3.0);
        first.fighting = false;  // the other one still fights
        Run(3.0);
        EXPECT_EQ(Volume(), 1.0f);
        second.fighting = false;  // the last one stops (dies, goes limp)
        Run(4.0 - 2 * app().tickDt);
        EXPECT_EQ(Volume(), 1.0f);
        Run(0.5 + 8 * app().tickDt);
        EXPECT_EQ(Volume(), 0.0f);
        EXPECT_EQ(sounds->lastStream->state.millibels, -10000);
        EXPECT_EQ(music->holdTimer, 0.0f);
    }
}

}  // namespace
