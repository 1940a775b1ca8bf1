#pragma once

#include <memory>
#include <string>

class OggStream;
class SoundDevice;
class SoundVoice;
class StreamVoice;

// Which of the player's volume sliders scales a sound (besides the master volume); any other value
// is scaled by the master volume only.
enum SoundCategory : int {
    SOUNDCAT_SOUND = 1,
    SOUNDCAT_VOICE = 2,
    SOUNDCAT_MUSIC = 3,
};

// One sound: a WAV file held whole in one voice, or an OGG file streamed through a voice of two
// 64 KiB halves that are refilled as playback leaves them. Made and deleted only by SoundSystem; a
// sound that failed to load stays in the system's list, silent, and ignores every operation.
class Sound {
public:
    explicit Sound(SoundDevice* device);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Called by SoundSystem::CreateSound only.
    void Load(const std::string& path, bool loop, bool is3D, SoundCategory category);

    // A stream plays on from where it stands; any other sound restarts from its first sample.
    void Play();
    // Stops and rewinds; a stream is also decoded again from its first sample.
    void Stop();
    void Unload();
    // Level pixels; 3-D sounds only.
    void SetPosition(float x, float y);

    // Volume in hundredths of a decibel and frequency in Hz on the voice (SoundSystem's volume
    // and frequency scale come through these).
    void SetVoiceVolume(int millibels);
    void SetVoiceFrequency(unsigned hz);
    unsigned GetVoiceFrequency() const;

    // Refills the halves playback has left, and stops a finished stream. Once per frame.
    void ServiceStream();

    SoundDevice* device;
    std::unique_ptr<SoundVoice> buffer;
    bool loaded = false;
    bool streaming = false;
    bool looping = false;
    bool is3D = false;
    SoundCategory category = SOUNDCAT_SOUND;
    float effectiveVolume = 1.0f;
    float ownVolume = 1.0f;
    unsigned baseFrequency = 0;

    // Stream state.
    std::unique_ptr<OggStream> decoder;
    StreamVoice* stream = nullptr;  // `buffer` seen as a stream
    bool endOfStream = false;
    int endHalf = -1;  // the half that received the last decoded samples of a finished stream

private:
    bool LoadWav(const std::string& path);
    bool OpenOggStream(const std::string& path);
    void FillStreamHalf(int half);
    void RewindStream();

    bool decodedSinceRewind_ = false;
};
