#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound_device.h"

// The sound device over OpenAL Soft: one device with one context, the listener at the origin
// looking into the screen with larger x on the right ear, 3-D voices attenuated by the inverse
// distance beyond their minimum distance. Only one device is alive at a time.
//
// How it differs from the library underneath, and why:
// - Volumes are hundredths of a decibel (0 full, -10000 and below silence), the sound system's
//   unit; they become OpenAL gains here. A frequency is a rate in Hz, set as a pitch against the
//   voice's own rate; 0 returns to that rate.
// - A stream voice is two buffers queued on one source that never loops, not one looping buffer
//   with a play cursor: a buffer OpenAL reports processed is a half playback has passed and may be
//   refilled. A source that ran dry during a long frame is started again by the next refill,
//   since the stream is still meant to play.
// - A 2-D voice is relative to the listener at its position, without roll-off, so it sounds the
//   same wherever the listener is.
// - OpenAL's frame is right-handed; the listener looks along +z with up along -y because level y
//   grows downward, which puts +x on the right ear as on the screen.
// - Every sound holds its own source for its whole life, so the context asks for more sources
//   than OpenAL Soft's default 256.
class AlSoundDevice : public SoundDevice {
public:
    // The system's default output; none when there is no usable output device.
    static std::unique_ptr<AlSoundDevice> OpenDefault();
    // A device that plays into memory: nothing is heard, `Render` mixes on request. Stereo floats
    // (-1..1), so that silence is exactly zero (16-bit output would be dithered).
    static std::unique_ptr<AlSoundDevice> OpenLoopback(unsigned sampleRate);

    ~AlSoundDevice() override;
    AlSoundDevice(const AlSoundDevice&) = delete;
    AlSoundDevice& operator=(const AlSoundDevice&) = delete;

    std::unique_ptr<SoundVoice> CreateStaticVoice(const PcmFormat& format, const uint8_t* data, std::size_t bytes,
                                                  bool is3D) override;
    std::unique_ptr<StreamVoice> CreateStreamVoice(const PcmFormat& format, bool is3D) override;
    void SetListenerPosition(float x, float y, float z) override;

    // Loopback devices only: mixes `frames` stereo frames (interleaved left, right) into `out`.
    bool Render(float* out, int frames);

private:
    AlSoundDevice(void* device, void* context, void* renderFunction);

    void* device_;
    void* context_;
    void* renderFunction_;  // alcRenderSamplesSOFT of a loopback device, else none
};
