#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sound.h"

class MainWindow;
class SoundDevice;

// The hundredths of a decibel of an effective volume: 2000 x log10(v) truncated toward zero,
// within -10000..0; silence (-10000) for 0 and below.
int VolumeToMillibels(float effective);

// The single sound object: the output device with its listener, every Sound of the program, the
// master volume and the volumes of the three categories, and the common frequency scale that slow
// motion lowers. Without a device the game runs silent: every sound is made but never loads.
class SoundSystem {
public:
    // Opens the default output; without one, tells the user once and goes on silent.
    explicit SoundSystem(MainWindow* window);
    // The same over a given device (none: silent, with the same message).
    SoundSystem(MainWindow* window, std::unique_ptr<SoundDevice> device);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Makes, lists and loads a sound; stored in `out` and returned even when it failed to load.
    Sound* CreateSound(const std::string& path, bool loop, Sound*& out, bool is3D, SoundCategory category);
    // Unloads and deletes a listed sound and empties the holder's pointer; anything else is left alone.
    void DeleteSound(Sound*& sound);
    // own x master x category volume onto the sound's voice.
    void ApplyVolume(Sound* sound);

    void SetMasterVolume(float v);
    void SetMusicVolume(float v);
    void SetSoundVolume(float v);
    void SetVoiceVolume(float v);
    float GetMasterVolume() const { return masterVolume; }
    float GetMusicVolume() const { return musicVolume; }
    float GetSoundVolume() const { return soundVolume; }
    float GetVoiceVolume() const { return voiceVolume; }

    // Every loaded sound plays at trunc(its base frequency x scale); 1 restores the base.
    void SetFrequencyScale(float scale);

    // Refills the halves of every streaming sound; once per frame.
    void UpdateStreams();

    // The 3-D listener, in level pixels (the mission keeps it on the camera focus).
    void SetListenerPosition(float x, float y, float z);

    bool HasDevice() const { return started; }
    const std::vector<std::unique_ptr<Sound>>& Sounds() const { return sounds; }

private:
    void ApplyVolumeOfCategory(SoundCategory category);

    std::unique_ptr<SoundDevice> device;
    std::vector<std::unique_ptr<Sound>> sounds;
    bool started = false;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float voiceVolume = 1.0f;
    float soundVolume = 1.0f;
};
