// The streaming of OGG music, driven one half at a time over a recording stream voice: what is
// heard, when a stream stops, the loop's join, and a rewind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "audio/sound_system.h"
#include "audio_fixtures.h"
#include "fake_sound_device.h"
#include "temp_data_dir.h"

namespace {

constexpr std::size_t HALF = STREAM_HALF_BYTES;

class SoundStreamTest : public testing::Test {
protected:
    SoundStreamTest() {
        auto owned = std::make_unique<FakeSoundDevice>();
        device = owned.get();
        system = std::make_unique<SoundSystem>(nullptr, std::move(owned));
    }

    // An OGG of `frames` mono samples (a chirp, so that no two places sound alike) and its decoded bytes.
    std::vector<uint8_t> MakeOgg(const std::string& path, int frames) {
        std::vector<int16_t> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[static_cast<std::size_t>(i)] =
                static_cast<int16_t>(9000.0 * std::sin(0.02 * i + 1e-6 * i * static_cast<double>(i)));
        WriteOggFile(path, samples, 1, 22050);
        return DecodeOggFile(path);
    }

    FakeStreamVoice* Open(const std::string& path, bool loop, Sound*& sound) {
        system->CreateSound(path, loop, sound, false, SOUNDCAT_MUSIC);
        EXPECT_TRUE(sound->loaded);
        return device->lastStream;
    }

    // Plays half after half, servicing the streams after each as the main loop does, until the
    // voice stops or `maxHalves` have been heard. Returns the number of halves heard.
    int PlayHalves(FakeStreamVoice* voice, int maxHalves) {
        int heard = 0;
        while (heard < maxHalves && voice->PlayNextHalf()) {
            ++heard;
            system->UpdateStreams();
        }
        return heard;
    }

    static bool AllZero(const std::vector<uint8_t>& bytes, std::size_t from) {
        return std::all_of(bytes.begin() + static_cast<long>(from), bytes.end(), [](uint8_t b) { return b == 0; });
    }

    TempDataDir dir;
    FakeSoundDevice* device = nullptr;
    std::unique_ptr<SoundSystem> system;
};

TEST_F(SoundStreamTest, NonLoopingStreamPlaysAllItsDataThenStops) {
    // Bytes of decoded data: shorter than a half, ending in the second half, ending in a
    // refill of the first half (the case that used to cut off its last samples).
    for (int frames : {5000, 50000, 90000}) {
        std::vector<uint8_t> decoded = MakeOgg("music.ogg", frames);
        ASSERT_EQ(decoded.size(), static_cast<std::size_t>(frames) * 2);
        Sound* sound = nullptr;
        FakeStreamVoice* voice = Open("music.ogg", false, sound);
        sound->Play();
        const int halves = PlayHalves(voice, 20);

        EXPECT_FALSE(voice->state.playing) << frames;
        EXPECT_EQ(static_cast<std::size_t>(halves), (decoded.size() + HALF - 1) / HALF) << frames;
        ASSERT_GE(voice->heard.size(), decoded.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), voice->heard.begin())) << frames;
        EXPECT_TRUE(AllZero(voice->heard, decoded.size())) << frames;
        EXPECT_EQ(voice->writesToQueuedHalf, 0);
        system->DeleteSound(sound);
    }
}

TEST_F(SoundStreamTest, LoopingStreamJoinsItsStartWithoutAGap) {
    std::vector<uint8_t> decoded = MakeOgg("loop.ogg", 30001);  // an odd length, not a divisor of a half
    Sound* sound = nullptr;
    FakeStreamVoice* voice = Open("loop.ogg", true, sound);
    sound->Play();
    EXPECT_EQ(PlayHalves(voice, 6), 6);
    EXPECT_TRUE(voice->state.playing);

    std::vector<uint8_t> expected;
    while (expected.size() < voice->heard.size()) expected.insert(expected.end(), decoded.begin(), decoded.end());
    expected.resize(voice->heard.size());
    EXPECT_GE(expected.size(), 2 * decoded.size());
    EXPECT_TRUE(voice->heard == expected);
    EXPECT_EQ(voice->writesToQueuedHalf, 0);
}

TEST_F(SoundStreamTest, StopThenPlayStartsAgainFromTheFirstSample) {
    for (bool loop : {false, true}) {
        std::vector<uint8_t> decoded = MakeOgg("music.ogg", 100000);
        Sound* sound = nullptr;
        FakeStreamVoice* voice = Open("music.ogg", loop, sound);
        sound->Play();
        PlayHalves(voice, 3);
        sound->Stop();
        EXPECT_FALSE(voice->state.playing);
        voice->heard.clear();
        sound->Play();
        PlayHalves(voice, 2);
        ASSERT_EQ(voice->heard.size(), 2 * HALF);
        EXPECT_TRUE(std::equal(voice->heard.begin(), voice->heard.end(), decoded.begin())) << loop;
        system->DeleteSound(sound);
    }
}

TEST_F(SoundStreamTest, PlayOnAPlayingStreamGoesOnWhereItIs) {
    std::vector<uint8_t> decoded = MakeOgg("music.ogg", 100000);
    Sound* sound = nullptr;
    FakeStreamVoice* voice = Open("music.ogg", false, sound);
    sound->Play();
    PlayHalves(voice, 1);
    sound->Play();
    PlayHalves(voice, 1);
    ASSERT_EQ(voice->heard.size(), 2 * HALF);
    EXPECT_TRUE(std::equal(voice->heard.begin(), voice->heard.end(), decoded.begin()));
}

TEST_F(SoundStreamTest, LoopingStreamWithNothingToDecodeEndsInsteadOfSpinning) {
    WriteOggFile("empty.ogg", {}, 1, 22050);
    ASSERT_TRUE(DecodeOggFile("empty.ogg").empty());
    Sound* sound = nullptr;
    FakeStreamVoice* voice = Open("empty.ogg", true, sound);
    sound->Play();
    EXPECT_EQ(PlayHalves(voice, 10), 1);
    EXPECT_FALSE(voice->state.playing);
    EXPECT_TRUE(AllZero(voice->heard, 0));
}

// Damaged music is refused or plays what can be decoded, loops or ends; it never holds up a frame.
TEST_F(SoundStreamTest, DamagedStreamsPlayWhatTheyCanAndNeverSpin) {
    // Noise does not compress, so the file has many pages to damage.
    std::vector<int16_t> noise(100000);
    uint32_t state = 1;
    for (int16_t& sample : noise) {
        state = state * 214013u + 2531011u;
        sample = static_cast<int16_t>(static_cast<int>((state >> 16) & 0x7FFF) - 16384);
    }
    WriteOggFile("good.ogg", noise, 1, 22050);
    std::ifstream in("good.ogg", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 20000u);
    std::vector<uint8_t> scribbled = file;
    for (std::size_t i = file.size() / 2; i < file.size() / 2 + 3000; ++i) scribbled[i] = static_cast<uint8_t>(i * 37);
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(file.size() * 2 / 3));
    WriteBytes("scribbled.ogg", scribbled);
    WriteBytes("cut.ogg", cut);
    for (const char* path : {"scribbled.ogg", "cut.ogg"}) {
        for (bool loop : {false, true}) {
            Sound* sound = nullptr;
            device->lastStream = nullptr;
            system->CreateSound(path, loop, sound, false, SOUNDCAT_MUSIC);
            // The decoder may refuse the file outright ("File not OGG"): a silent sound.
            if (!sound->loaded) continue;
            FakeStreamVoice* voice = device->lastStream;
            sound->Play();
            const int halves = PlayHalves(voice, 12);
            // A non-looping stream ends; a looping one goes on, or ends when it has nothing to play.
            if (!loop || halves < 12) {
                EXPECT_FALSE(voice->state.playing) << path << loop;
                EXPECT_LE(halves, 4) << path << loop;
            }
            system->DeleteSound(sound);
        }
    }
}

TEST_F(SoundStreamTest, UnloadedAndDeletedStreamsAreLeftOutOfTheService) {
    const std::vector<uint8_t> decoded = MakeOgg("music.ogg", 100000);
    Sound* unloaded = nullptr;
    Sound* deleted = nullptr;
    Sound* kept = nullptr;
    Open("music.ogg", true, unloaded);
    Open("music.ogg", true, deleted);
    FakeStreamVoice* voice = Open("music.ogg", true, kept);
    for (Sound* sound : {unloaded, deleted, kept}) sound->Play();
    ASSERT_EQ(device->liveStreams, 3);

    unloaded->Unload();
    EXPECT_FALSE(unloaded->loaded);
    EXPECT_EQ(device->liveStreams, 2) << "an unloaded stream gives its voice back";
    system->DeleteSound(deleted);
    EXPECT_EQ(deleted, nullptr) << "the holder's pointer is emptied";
    EXPECT_EQ(device->liveStreams, 1);
    unloaded->Play();
    unloaded->ServiceStream();
    EXPECT_FALSE(unloaded->loaded) << "an unloaded sound ignores play and service";
    EXPECT_EQ(device->liveStreams, 1);

    // The stream left in the system is still refilled half after half.
    EXPECT_EQ(PlayHalves(voice, 3), 3);
    ASSERT_EQ(voice->heard.size(), 3 * HALF);
    ASSERT_LE(voice->heard.size(), decoded.size());
    EXPECT_TRUE(std::equal(voice->heard.begin(), voice->heard.end(), decoded.begin()));
    system->DeleteSound(kept);
    EXPECT_EQ(device->liveStreams, 0);
}

}  // namespace
