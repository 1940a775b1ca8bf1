#pragma once

class MainWindow;

// The single sound object: device, listener and the four volumes. This first form only keeps the
// volumes and the frequency scale; the device comes with the audio layer.
class SoundSystem {
public:
    explicit SoundSystem(MainWindow* window);

    // Refills streamed music; called once per frame by the main loop.
    void UpdateStreams();

    void SetMasterVolume(float v) { masterVolume_ = v; }
    void SetMusicVolume(float v) { musicVolume_ = v; }
    void SetSoundVolume(float v) { soundVolume_ = v; }
    void SetVoiceVolume(float v) { voiceVolume_ = v; }
    float GetMasterVolume() const { return masterVolume_; }
    float GetMusicVolume() const { return musicVolume_; }
    float GetSoundVolume() const { return soundVolume_; }
    float GetVoiceVolume() const { return voiceVolume_; }

    // Playback speed of every sound, lowered with the game's time scale during slow motion.
    void SetFrequencyScale(float scale) { frequencyScale_ = scale; }
    float GetFrequencyScale() const { return frequencyScale_; }

private:
    float masterVolume_ = 1.0f;
    float musicVolume_ = 0.8f;
    float soundVolume_ = 0.9f;
    float voiceVolume_ = 1.0f;
    float frequencyScale_ = 1.0f;
};
