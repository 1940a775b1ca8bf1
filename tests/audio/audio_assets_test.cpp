// Every sound and music file the game names is in the data tree and loads: each WAV through the
// game's reader, each OGG through vorbisfile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio/wav_reader.h"
#include "audio_fixtures.h"

namespace {

const char* const kWavFiles[] = {
    "sound/bodyhit.wav",
    "sound/bullethit_default.wav",
    "sound/step_l.wav",
    "sound/step_r.wav",
    "sound/vo/pl_die_1.wav",
    "sound/vo/pl_pain_2.wav",
    "sound/vo/en_die_1.wav",
    "sound/vo/en_pain_2.wav",
    "sound/weapons/pistol_shoot.wav",
    "sound/weapons/uzi_shoot.wav",
    "sound/weapons/pistol_s_shoot.wav",
    "sound/weapons/pistol_reload.wav",
    "sound/weapons/uzi_reload.wav",
};

const char* const kOggFiles[] = {
    "music/fight_1.ogg",
    "music/mission_cmpl.ogg",
    "music/mission_fail.ogg",
};

int16_t SampleAt(const std::vector<uint8_t>& bytes, std::size_t index) {
    return static_cast<int16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

TEST(AudioAssetsTest, EveryWavLoadsAsShortMonoPcmWithSound) {
    for (const char* path : kWavFiles) {
        WavData wav;
        ASSERT_EQ(ReadWavFile(path, wav), WAV_OK) << path;
        EXPECT_EQ(wav.format.channels, 1) << path;  // 3-D sounds are positioned, so mono
        const std::size_t frames = wav.samples.size() / (wav.format.bitsPerSample / 8);
        EXPECT_LE(frames, wav.format.sampleRate * 3) << path;
        int peak = 0;
        if (wav.format.bitsPerSample == 16)
            for (std::size_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(int{SampleAt(wav.samples, i)}));
        EXPECT_GT(peak, 3000) << path;
    }
}

TEST(AudioAssetsTest, EveryOggDecodes) {
    for (const char* path : kOggFiles) {
        std::vector<uint8_t> decoded = DecodeOggFile(path);
        EXPECT_GT(decoded.size(), 32000u * 2 * 2) << path;  // more than a second
    }
}

// The fight track loops: its last sample flows into its first with no jump larger than the
// music's own steps between neighbouring samples.
TEST(AudioAssetsTest, FightMusicJoinsItsStart) {
    std::vector<uint8_t> decoded = DecodeOggFile("music/fight_1.ogg");
    const std::size_t channels = 2;
    const std::size_t frames = decoded.size() / 2 / channels;
    ASSERT_GT(frames, 32000u * 20);
    for (std::size_t c = 0; c < channels; ++c) {
        int largestStep = 0;
        for (std::size_t i = 1; i < frames; ++i)
            largestStep = std::max(largestStep, std::abs(SampleAt(decoded, i * channels + c) -
                                                         SampleAt(decoded, (i - 1) * channels + c)));
        const int join = std::abs(SampleAt(decoded, c) - SampleAt(decoded, (frames - 1) * channels + c));
        EXPECT_LE(join, largestStep) << c;
    }
}

}  // namespace
