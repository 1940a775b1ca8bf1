#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The audio back end as the sound system sees it: a device that makes voices, and voices that play
// one block of samples (static) or a stream through two refillable halves. Volumes are in
// hundredths of a decibel (0 full, -10000 silence), frequencies in Hz, positions in level pixels.

struct PcmFormat {
    int channels = 1;       // 1 or 2
    int bitsPerSample = 16; // 8 (unsigned) or 16 (signed, little-endian)
    unsigned sampleRate = 0;
};

// One playing sound: a static buffer or a stream.
class SoundVoice {
public:
    virtual ~SoundVoice() = default;

    // Static voice: starts from the first sample (restarting a playing voice), once or looping.
    // Stream voice: plays on from where its queue stands; `loop` is ignored.
    virtual void Play(bool loop) = 0;
    // Stops and sets the play position to the start; a stream voice also drops both halves.
    virtual void Stop() = 0;
    virtual void SetVolume(int millibels) = 0;
    // Playback frequency; 0 restores the frequency the voice was created with.
    virtual void SetFrequency(unsigned hz) = 0;
    virtual unsigned GetFrequency() const = 0;
    // Only for voices created 3-D.
    virtual void SetPosition(float x, float y, float z) = 0;
    // The distance within which a 3-D voice plays at full volume.
    virtual void SetMinDistance(float distance) = 0;
};

// Size of one half of a stream, in bytes; the stream plays halves 0 and 1 in turn.
inline constexpr std::size_t STREAM_HALF_BYTES = 65536;

// A stream: two halves of STREAM_HALF_BYTES queued in the order they are written and played one
// after the other. A half whose samples have all been played is "passed" until it is written again.
class StreamVoice : public SoundVoice {
public:
    // Hands new samples to a half that is not queued (never written, passed, or dropped by Stop)
    // and queues it behind the other. A stream that ran dry while playing starts again.
    virtual void WriteHalf(int half, const uint8_t* data, std::size_t bytes) = 0;
    // True when playback has gone past the end of that half since it was last written.
    virtual bool HalfPassed(int half) = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // None when the back end refuses the format or the buffer.
    virtual std::unique_ptr<SoundVoice> CreateStaticVoice(const PcmFormat& format, const uint8_t* data,
                                                          std::size_t bytes, bool is3D) = 0;
    // 16-bit samples of the given channels and rate.
    virtual std::unique_ptr<StreamVoice> CreateStreamVoice(const PcmFormat& format, bool is3D) = 0;
    virtual void SetListenerPosition(float x, float y, float z) = 0;
};
