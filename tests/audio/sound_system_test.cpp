// The sound system over a recording device: volumes, categories, frequency scale, the list of
// sounds, and what happens without a device or with a path of an unknown type.
#include "audio/sound_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixtures.h"
#include "fake_sound_device.h"
#include "platform/message_box.h"
#include "temp_data_dir.h"

namespace {

struct ShownMessage {
    std::string text, caption;
};

// Captures every message box while alive.
class MessageCapture {
public:
    // The handler holds `this`, so it must not stay set after the object is gone, and the object
    // must stay where it was built.
    MessageCapture() {
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, MessageBoxIcon) {
            shown.push_back({text, caption});
        });
    }
    ~MessageCapture() { SetMessageBoxHandler(nullptr); }
    std::vector<ShownMessage> shown;
};

// Gives each test a fresh sound system over a recording device, with one WAV and one OGG to load.
// `dir` is constructed before the constructor body writes those files, and `system` is declared
// last so that it goes first, while `dir` still exists.
class SoundSystemTest : public testing::Test {
protected:
    SoundSystemTest() {
        WriteBytes("tone.wav", MakeWavBytes(SineSamples(440, 22050, 2205), 1, 22050));
        WriteOggFile("music.ogg", SineSamples(220, 22050, 4000), 1, 22050);
        auto owned = std::make_unique<FakeSoundDevice>();
        // Taken before the move, since `owned` is null afterwards. The pointer is good only as
        // long as the system keeps the device.
        device = owned.get();
        system = std::make_unique<SoundSystem>(nullptr, std::move(owned));
    }

    // Returns the voice the device made last, which is this sound's own only because the load has
    // just succeeded. For a sound that fails to load it would be an earlier voice or null.
    FakeStaticVoice* MakeWav(Sound*& sound, SoundCategory category) {
        system->CreateSound("tone.wav", false, sound, true, category);
        return device->lastStatic;
    }

    TempDataDir dir;
    FakeSoundDevice* device = nullptr;
    std::unique_ptr<SoundSystem> system;
};

// The expected values follow 2000 * log10(volume), held between -10000 and 0. 0.9 gives about
// -91.5, so -91 tells truncation from rounding, and 1e-9 would give -18000 but stops at -10000.
// Zero, negative and NaN volumes, which have no usable logarithm, count as silence.
TEST(VolumeToMillibelsTest, TruncatesTowardZeroWithinTheRange) {
    struct Case {
        float volume;
        int millibels;
    };
    for (Case c : {Case{1.0f, 0}, Case{0.9f, -91}, Case{0.5f, -602}, Case{0.1f, -2000}, Case{0.01f, -4000},
                   Case{2.0f, 0}, Case{0.0f, -10000}, Case{-1.0f, -10000}, Case{1e-9f, -10000}, Case{NAN, -10000}})
        EXPECT_EQ(VolumeToMillibels(c.volume), c.millibels) << c.volume;
}

// The volumes are set before any sound exists, so this checks that a new sound picks up the
// current ones. A voice gets 0.5 * 0.25 = 0.125. Category 7 matches none of the three category
// volumes, so only the master counts and 0.5 remains.
TEST_F(SoundSystemTest, EffectiveVolumeIsOwnTimesMasterTimesCategory) {
    system->SetMasterVolume(0.5f);
    system->SetSoundVolume(0.9f);
    system->SetVoiceVolume(0.25f);
    system->SetMusicVolume(0.1f);
    struct Case {
        SoundCategory category;
        float expected;
    };
    for (Case c : {Case{SOUNDCAT_SOUND, 0.45f}, Case{SOUNDCAT_VOICE, 0.125f}, Case{SOUNDCAT_MUSIC, 0.05f},
                   Case{static_cast<SoundCategory>(7), 0.5f}}) {
        Sound* sound = nullptr;
        FakeStaticVoice* voice = MakeWav(sound, c.category);
        EXPECT_FLOAT_EQ(sound->effectiveVolume, c.expected) << c.category;
        EXPECT_EQ(voice->state.millibels, VolumeToMillibels(c.expected)) << c.category;
    }
}

// Here the sounds exist first, so each setter has to reach voices already made. Both start at 0
// millibels, which makes a change in the wrong category show up.
TEST_F(SoundSystemTest, CategoryVolumesReachOnlyTheirSounds) {
    Sound* effect = nullptr;
    Sound* music = nullptr;
    FakeStaticVoice* effectVoice = MakeWav(effect, SOUNDCAT_SOUND);
    FakeStaticVoice* musicVoice = MakeWav(music, SOUNDCAT_MUSIC);

    system->SetMusicVolume(0.5f);
    EXPECT_EQ(musicVoice->state.millibels, -602);
    EXPECT_EQ(effectVoice->state.millibels, 0);

    system->SetSoundVolume(0.9f);
    EXPECT_EQ(effectVoice->state.millibels, -91);

    system->SetMasterVolume(0.0f);
    EXPECT_EQ(effectVoice->state.millibels, -10000);
    EXPECT_EQ(musicVoice->state.millibels, -10000);

    // A hand-written master of 2.0 is full volume, never louder.
    system->SetMasterVolume(2.0f);
    system->SetSoundVolume(1.0f);
    EXPECT_EQ(effectVoice->state.millibels, 0);

    // Holders change their own volume and apply it.
    effect->ownVolume = 0.25f;
    // `ownVolume` is a plain field: writing it does not touch the voice until the volume is
    // applied.
    system->ApplyVolume(effect);
    // 0.25 own * 2.0 master * 1.0 category = 0.5. The master is therefore kept as 2.0 and only the
    // result is limited; a master cut to 1.0 when set would give 0.25 here.
    EXPECT_EQ(effectVoice->state.millibels, VolumeToMillibels(0.5f));
}

TEST_F(SoundSystemTest, FrequencyScaleFollowsEachSoundsBaseFrequency) {
    Sound* effect = nullptr;
    Sound* music = nullptr;
    MakeWav(effect, SOUNDCAT_SOUND);
    system->CreateSound("music.ogg", true, music, false, SOUNDCAT_MUSIC);
    ASSERT_TRUE(effect->loaded && music->loaded);
    EXPECT_EQ(effect->baseFrequency, 22050u);

    system->SetFrequencyScale(0.25f);
    EXPECT_EQ(effect->GetVoiceFrequency(), 5512u);  // truncated from 5512.5
    EXPECT_EQ(music->GetVoiceFrequency(), 5512u);
    // The scale works on the base frequency, not the current one. Scaling the current 5512 by 1.0
    // would leave the sound slow.
    system->SetFrequencyScale(1.0f);
    EXPECT_EQ(effect->GetVoiceFrequency(), 22050u);
    // 0 hands the voice back its own frequency.
    system->SetFrequencyScale(0.0f);
    EXPECT_EQ(effect->GetVoiceFrequency(), 22050u);
}

// The second Play comes without a Stop, and the count of 2 shows that it is passed on to the voice
// even while that is playing.
TEST_F(SoundSystemTest, PlayRestartsStopRewindsAndPositionsAreLevelPixels) {
    Sound* sound = nullptr;
    FakeStaticVoice* voice = MakeWav(sound, SOUNDCAT_SOUND);
    EXPECT_FLOAT_EQ(voice->state.minDistance, 5000.0f);
    sound->Play();
    sound->Play();
    EXPECT_EQ(voice->state.plays, 2);
    EXPECT_TRUE(voice->state.playing);
    EXPECT_FALSE(voice->state.loop);
    sound->SetPosition(640.0f, -20.0f);
    EXPECT_EQ(voice->state.x, 640.0f);
    EXPECT_EQ(voice->state.y, -20.0f);
    EXPECT_EQ(voice->state.z, 0.0f);
    sound->Stop();
    EXPECT_FALSE(voice->state.playing);

    system->SetListenerPosition(100.0f, 200.0f, 0.0f);
    EXPECT_EQ(device->listener[0], 100.0f);
    EXPECT_EQ(device->listener[1], 200.0f);
}

TEST_F(SoundSystemTest, DeleteSoundEmptiesTheHoldersPointerOnce) {
    Sound* sound = nullptr;
    Sound* other = nullptr;
    MakeWav(sound, SOUNDCAT_SOUND);
    MakeWav(other, SOUNDCAT_SOUND);
    ASSERT_EQ(system->Sounds().size(), 2u);
    system->DeleteSound(sound);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(system->Sounds().size(), 1u);
    // The pointer is null by now, so deleting twice through the same holder must leave the other
    // sound listed.
    system->DeleteSound(sound);
    EXPECT_EQ(system->Sounds().size(), 1u);
    // A pointer the system does not know is left as it is.
    Sound* stranger = reinterpret_cast<Sound*>(&other);
    // `stranger` points at a pointer variable, not at a Sound. The system has to find the address
    // in its list before it reads anything through it.
    system->DeleteSound(stranger);
    EXPECT_EQ(stranger, reinterpret_cast<Sound*>(&other));
    EXPECT_EQ(system->Sounds().size(), 1u);
}

TEST_F(SoundSystemTest, LoadProblemsShowTheirMessageAndLeaveASilentListedSound) {
    WriteBytes("broken.wav", {'R', 'I', 'F', 'X'});
    // WAV bytes under an .ogg name: the ending selects the OGG loader, which then refuses the
    // content.
    WriteBytes("tone.wav.ogg", MakeWavBytes(SineSamples(440, 22050, 100), 1, 22050));
    struct Case {
        const char* path;
        const char* text;     // empty: no message
        const char* caption;
    };
    // The type comes from the ending, case included, so "x.WAV" is not recognized. "av" is shorter
    // than any ending and must not be read past its start. A missing OGG is reported like a bad
    // one, whereas a missing WAV stays quiet.
    for (Case c : {Case{"x.WAV", "Sound type not recognized", "Critical error"},
                   Case{"x.mp3", "Sound type not recognized", "Critical error"},
                   Case{"av", "Sound type not recognized", "Critical error"},
                   Case{"", "Sound type not recognized", "Critical error"},
                   Case{"missing.ogg", "File not OGG", "missing.ogg"},
                   Case{"tone.wav.ogg", "File not OGG", "tone.wav.ogg"},
                   Case{"broken.wav", "Chunk ID not RIFF", "broken.wav"},
                   Case{"missing.wav", "", ""}}) {
        // A new capture for each case, so the count below holds this load's messages alone.
        MessageCapture capture;
        Sound* sound = nullptr;
        // Sounds from earlier cases are never deleted and stay listed, hence the comparison with
        // the count before.
        std::size_t before = system->Sounds().size();
        system->CreateSound(c.path, false, sound, true, SOUNDCAT_SOUND);
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->loaded) << c.path;
        EXPECT_EQ(system->Sounds().size(), before + 1);
        if (*c.text) {
            ASSERT_EQ(capture.shown.size(), 1u) << c.path;
            EXPECT_EQ(capture.shown[0].text, c.text);
            EXPECT_EQ(capture.shown[0].caption, c.caption);
        } else {
            EXPECT_TRUE(capture.shown.empty()) << c.path;
        }
        // Every operation is ignored.
        sound->Play();
        sound->Stop();
        sound->SetPosition(1, 2);
        system->ApplyVolume(sound);
    }
    // The calls that walk the whole list must also pass over the unloaded sounds left by every
    // case above.
    system->SetFrequencyScale(0.5f);
    system->UpdateStreams();
}

TEST(SoundSystemWithoutDeviceTest, ToldOnceThenEverySoundIsListedAndSilent) {
    TempDataDir dir;
    WriteBytes("tone.wav", MakeWavBytes(SineSamples(440, 22050, 2205), 1, 22050));
    // Must come before the system, whose constructor already shows the message.
    MessageCapture capture;
    SoundSystem system(nullptr, nullptr);
    ASSERT_EQ(capture.shown.size(), 1u);
    EXPECT_EQ(capture.shown[0].text, "DirectSound failed to start. You will not hear any sound from the game.");
    EXPECT_EQ(capture.shown[0].caption, "DirectSound Error");
    EXPECT_FALSE(system.HasDevice());
    EXPECT_EQ(system.GetMasterVolume(), 1.0f);
    EXPECT_EQ(system.GetSoundVolume(), 1.0f);

    Sound* wav = nullptr;
    Sound* unknown = nullptr;
    system.CreateSound("tone.wav", false, wav, true, SOUNDCAT_SOUND);
    // With a device this path would bring up a second message.
    system.CreateSound("x.mp3", false, unknown, true, SOUNDCAT_SOUND);
    EXPECT_EQ(system.Sounds().size(), 2u);
    EXPECT_FALSE(wav->loaded);
    EXPECT_EQ(capture.shown.size(), 1u);  // the type is not even looked at without a device
    wav->Play();
    system.SetMasterVolume(0.5f);
    system.SetFrequencyScale(0.25f);
    system.SetListenerPosition(1, 2, 0);
    system.UpdateStreams();
    system.DeleteSound(wav);
    EXPECT_EQ(wav, nullptr);
}

// The game's own start: whatever the machine has (here usually no output at all), construction
// returns and the system is usable.
TEST(SoundSystemDefaultDeviceTest, StartsWithOrWithoutAnOutput) {
    MessageCapture capture;
    SoundSystem system(nullptr);
    // The outcome depends on the machine, so the expected count follows HasDevice: one message
    // without an output, none with it.
    EXPECT_EQ(capture.shown.size(), system.HasDevice() ? 0u : 1u);
    Sound* sound = nullptr;
    // The file need not exist: a missing WAV gives a silent, listed sound and no message, so the
    // calls below hold either way.
    system.CreateSound("sound/step_l.wav", false, sound, true, SOUNDCAT_SOUND);
    sound->Play();
    system.UpdateStreams();
}

}  // namespace
