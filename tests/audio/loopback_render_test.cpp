// The real back end: OpenAL Soft's loopback device mixes into memory, so what the sound system
// plays can be measured without a sound card.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/sound_system.h"
#include "audio_fixtures.h"
#include "platform/al_sound_device.h"
#include "temp_data_dir.h"

namespace {

constexpr unsigned RATE = 44100;

// Levels on the 16-bit scale.
struct Measure {
    double rms = 0;
    double peak = 0;
    double hz = 0;  // from the zero crossings of the left channel
};

Measure MeasureStereo(const std::vector<float>& frames) {
    Measure m;
    double sum = 0;
    int crossings = 0;
    const std::size_t count = frames.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        double left = frames[2 * i] * 32768.0;
        sum += left * left;
        m.peak = std::max({m.peak, std::abs(left), std::abs(frames[2 * i + 1] * 32768.0)});
        if (i > 0 && (frames[2 * (i - 1)] < 0) != (left < 0)) ++crossings;
    }
    if (count) {
        m.rms = std::sqrt(sum / static_cast<double>(count));
        m.hz = crossings / 2.0 / (static_cast<double>(count) / RATE);
    }
    return m;
}

class LoopbackRenderTest : public testing::Test {
protected:
    LoopbackRenderTest() {
        auto owned = AlSoundDevice::OpenLoopback(RATE);
        device = owned.get();
        if (device) system = std::make_unique<SoundSystem>(nullptr, std::move(owned));
    }

    void SetUp() override {
        if (!device) GTEST_SKIP() << "OpenAL Soft offers no loopback device";
    }

    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        device->Render(out.data(), frames);
        return out;
    }

    TempDataDir dir;
    AlSoundDevice* device = nullptr;
    std::unique_ptr<SoundSystem> system;
};

TEST_F(LoopbackRenderTest, WavPlaysAtItsVolumeAndSlowsDownWithTheFrequencyScale) {
    WriteBytes("tone.wav", MakeWavBytes(SineSamples(1000, RATE, RATE), 1, RATE));
    Sound* sound = nullptr;
    system->CreateSound("tone.wav", false, sound, true, SOUNDCAT_SOUND);
    ASSERT_TRUE(sound->loaded);
    EXPECT_EQ(sound->baseFrequency, RATE);

    EXPECT_EQ(MeasureStereo(Render(4410)).peak, 0.0);  // nothing plays before Play

    sound->Play();
    Render(441);  // past the start
    Measure full = MeasureStereo(Render(8820));
    EXPECT_GT(full.rms, 1000.0);
    EXPECT_NEAR(full.hz, 1000.0, 30.0);

    sound->ownVolume = 0.0f;
    system->ApplyVolume(sound);
    sound->Play();
    Render(441);
    EXPECT_EQ(MeasureStereo(Render(4410)).peak, 0.0);

    sound->ownVolume = 1.0f;
    system->ApplyVolume(sound);
    system->SetFrequencyScale(0.25f);
    sound->Play();
    Render(441);
    Measure slow = MeasureStereo(Render(8820));
    EXPECT_GT(slow.rms, 1000.0);
    EXPECT_NEAR(slow.hz, 250.0, 15.0);

    // A sound to the right of the listener is louder on the right.
    system->SetFrequencyScale(1.0f);
    sound->SetPosition(4000.0f, 0.0f);
    sound->Play();
    Render(441);
    std::vector<float> panned = Render(4410);
    double left = 0, right = 0;
    for (std::size_t i = 0; i + 1 < panned.size(); i += 2) {
        left += std::abs(panned[i]);
        right += std::abs(panned[i + 1]);
    }
    EXPECT_GT(right, 2.0 * left);
}

// A level holds a few sounds per character and weapon, each with its own source.
TEST_F(LoopbackRenderTest, HundredsOfSoundsAllLoad) {
    WriteBytes("click.wav", MakeWavBytes(SineSamples(2000, RATE, 441), 1, RATE));
    for (int i = 0; i < 600; ++i) {
        Sound* sound = nullptr;
        system->CreateSound("click.wav", false, sound, true, SOUNDCAT_SOUND);
        ASSERT_TRUE(sound->loaded) << i;
    }
}

TEST_F(LoopbackRenderTest, LoopingStreamKeepsPlayingAndRecoversFromALongFrame) {
    // Half a second of tone: a loop of several halves' worth over the test.
    WriteOggFile("loop.ogg", SineSamples(500, RATE, RATE / 2), 1, RATE);
    Sound* music = nullptr;
    system->CreateSound("loop.ogg", true, music, false, SOUNDCAT_MUSIC);
    ASSERT_TRUE(music->loaded);
    music->Play();
    // Frames of about 1/60 s, serviced after each: two seconds without a silent frame.
    for (int frame = 0; frame < 120; ++frame) {
        Measure m = MeasureStereo(Render(735));
        ASSERT_GT(m.rms, 1000.0) << frame;
        system->UpdateStreams();
    }
    // A frame longer than both halves (1.5 s): the source runs dry and stops; the next service
    // goes on with fresh samples.
    Render(3 * RATE);
    EXPECT_EQ(MeasureStereo(Render(441)).peak, 0.0);
    system->UpdateStreams();
    Render(441);
    EXPECT_GT(MeasureStereo(Render(4410)).rms, 1000.0);
}

TEST_F(LoopbackRenderTest, ShortStreamPlaysOnceThenFallsSilent) {
    WriteOggFile("sting.ogg", SineSamples(700, RATE, RATE / 4), 1, RATE);
    Sound* sting = nullptr;
    system->CreateSound("sting.ogg", false, sting, false, SOUNDCAT_MUSIC);
    ASSERT_TRUE(sting->loaded);
    sting->Play();
    Measure start = MeasureStereo(Render(4410));
    EXPECT_GT(start.rms, 1000.0);
    for (int frame = 0; frame < 60; ++frame) {
        Render(735);
        system->UpdateStreams();
    }
    EXPECT_EQ(MeasureStereo(Render(4410)).peak, 0.0);
    // Played again, it starts from the beginning.
    sting->Play();
    EXPECT_GT(MeasureStereo(Render(4410)).rms, 1000.0);
}

}  // namespace
