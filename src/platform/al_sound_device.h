#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound_device.h"

// The sound device over OpenAL Soft: one device with one context, the listener at the origin
// looking into the screen with larger x on the right ear, 3-D voices attenuated by the inverse
// distance beyond their minimum distance. Only one device is alive at a time.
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
