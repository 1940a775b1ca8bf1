/*
 * Opens an OpenAL device with one context, either the system output or a loopback that mixes into
 * memory, and makes voices on it. A shared base owns the source and turns volume, rate and
 * position into source settings; a static voice adds one buffer filled once, a stream voice two
 * buffers refilled in turn. OpenAL calls act on the current context, so voices must be created,
 * used and destroyed while their device is alive. Constructors cannot report a failed allocation,
 * so the creating methods check the finished voice and return null instead.
 */
#include "platform/al_sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cfloat>
#include <cmath>

namespace {

// Hundredths of a decibel to a linear gain; the bottom of the range is silence.
float GainOfMillibels(int millibels) {
    // Silence needs its own case: the formula below would still give 0.00001 at -10000.
    if (millibels <= -10000) return 0.0f;
    if (millibels >= 0) return 1.0f;
    // The divisor is 100 hundredths times the 20 of an amplitude decibel: -2000 gives 10^-1 = 0.1,
    // and -600 gives about 0.5.
    return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}

// Relies on FormatUsable having passed: any channel count but 1 is taken as stereo, and any depth
// but 8 as 16 bits.
ALenum AlFormatOf(const PcmFormat& format) {
    if (format.channels == 1) return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// The rate check also protects SetFrequencyOf, which divides by the voice's own rate.
bool FormatUsable(const PcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.sampleRate > 0;
}

// Source settings shared by both kinds of voice.
class AlVoiceBase {
protected:
    AlVoiceBase(unsigned baseFrequency, bool is3D) : baseFrequency_(baseFrequency), frequency_(baseFrequency) {
        alGenSources(1, &source_);
        if (is3D) {
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
            // With no upper distance the clamped model keeps fading a far voice instead of holding
            // it at a floor.
            alSourcef(source_, AL_MAX_DISTANCE, FLT_MAX);
            alSourcef(source_, AL_REFERENCE_DISTANCE, 1.0f);
        } else {
            // Plays at the listener whatever the listener's position.
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        }
    }
    // Runs after the derived destructor, which has already detached and deleted its buffers; only
    // the source is left to free.
    ~AlVoiceBase() {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }

    void SetVolumeOf(int millibels) { alSourcef(source_, AL_GAIN, GainOfMillibels(millibels)); }
    void SetFrequencyOf(unsigned hz) {
        // The pitch is a ratio to the voice's own rate: 44100 on a 22050 Hz voice gives 2.0, twice
        // as fast and an octave up.
        frequency_ = hz ? hz : baseFrequency_;
        alSourcef(source_, AL_PITCH, static_cast<float>(static_cast<double>(frequency_) / baseFrequency_));
    }
    void SetPositionOf(float x, float y, float z) { alSource3f(source_, AL_POSITION, x, y, z); }
    // Within this distance a 3-D voice has full gain, beyond it gain is minimum over actual
    // distance: with 2, a voice at 4 plays at half and at 8 at a quarter.
    void SetMinDistanceOf(float distance) { alSourcef(source_, AL_REFERENCE_DISTANCE, distance); }
    // When OpenAL has no source left to give, source_ stays 0 and this is false; the creating
    // methods then drop the voice.
    bool SourceOk() const { return alIsSource(source_) == AL_TRUE; }

    ALuint source_ = 0;
    unsigned baseFrequency_;
    unsigned frequency_;
};

class AlStaticVoice final : public SoundVoice, AlVoiceBase {
public:
    AlStaticVoice(const PcmFormat& format, bool is3D) : AlVoiceBase(format.sampleRate, is3D) {
        alGenBuffers(1, &buffer_);
    }
    // OpenAL refuses to delete a buffer still attached to a source, so the source is stopped and
    // detached first. The base destructor then deletes the source itself.
    ~AlStaticVoice() override {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteBuffers(1, &buffer_);
    }

    bool Upload(const PcmFormat& format, const uint8_t* data, std::size_t bytes) {
        if (!SourceOk() || alIsBuffer(buffer_) != AL_TRUE) return false;
        // Clears any error left by earlier calls, since OpenAL keeps the first one until it is
        // read and it would be taken for a failed upload.
        alGetError();
        alBufferData(buffer_, AlFormatOf(format), data, static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(format.sampleRate));
        if (alGetError() != AL_NO_ERROR) return false;
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
        return alGetError() == AL_NO_ERROR;
    }

    void Play(bool loop) override {
        alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // Rewinding makes every Play start at the first sample, also when the voice is paused or
        // already sounding.
        alSourceRewind(source_);
        alSourcePlay(source_);
    }
    void Stop() override {
        alSourceStop(source_);
        alSourceRewind(source_);
    }
    void SetVolume(int millibels) override { SetVolumeOf(millibels); }
    void SetFrequency(unsigned hz) override { SetFrequencyOf(hz); }
    unsigned GetFrequency() const override { return frequency_; }
    void SetPosition(float x, float y, float z) override { SetPositionOf(x, y, z); }
    void SetMinDistance(float distance) override { SetMinDistanceOf(distance); }

private:
    ALuint buffer_ = 0;
};

// Two buffers queued on one source in the order they are written; the source never loops, so a
// buffer that OpenAL reports processed is a half that playback has passed.
class AlStreamVoice final : public StreamVoice, AlVoiceBase {
public:
    AlStreamVoice(const PcmFormat& format, bool is3D)
        : AlVoiceBase(format.sampleRate, is3D), format_(AlFormatOf(format)) {
        alGenBuffers(2, buffers_);
    }
    ~AlStreamVoice() override {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteBuffers(2, buffers_);
    }

    bool Usable() const {
        return SourceOk() && alIsBuffer(buffers_[0]) == AL_TRUE && alIsBuffer(buffers_[1]) == AL_TRUE;
    }

    // The loop flag is ignored, as the stream lasts as long as halves are written. With nothing
    // queued only the intent is recorded, and the next WriteHalf starts the source.
    void Play(bool) override {
        playing_ = true;
        // Takes finished buffers off the queue first; restarting a stopped source would otherwise
        // play them again.
        Poll();
        if ((queued_[0] || queued_[1]) && State() != AL_PLAYING) alSourcePlay(source_);
    }
    void Stop() override {
        playing_ = false;
        alSourceStop(source_);
        alSourceRewind(source_);
        // Drops the whole queue, which OpenAL allows only on a source that is not playing. Both
        // halves must be written again before the stream can sound.
        alSourcei(source_, AL_BUFFER, 0);
        queued_[0] = queued_[1] = false;
        passed_[0] = passed_[1] = false;
    }
    void SetVolume(int millibels) override { SetVolumeOf(millibels); }
    void SetFrequency(unsigned hz) override { SetFrequencyOf(hz); }
    unsigned GetFrequency() const override { return frequency_; }
    void SetPosition(float x, float y, float z) override { SetPositionOf(x, y, z); }
    void SetMinDistance(float distance) override { SetMinDistanceOf(distance); }

    void WriteHalf(int half, const uint8_t* data, std::size_t bytes) override {
        if (half < 0 || half > 1) return;
        // Brings the flags up to date, so that a half which has just finished can be refilled at
        // once. After a dry run it also empties the queue, so the restart below begins with the
        // new samples.
        Poll();
        if (queued_[half]) return;  // still waiting to be played: its samples must not change
        // Uses the voice's own rate, not the one last set, because the source's pitch already
        // carries that change.
        alBufferData(buffers_[half], format_, data, static_cast<ALsizei>(bytes), static_cast<ALsizei>(baseFrequency_));
        alSourceQueueBuffers(source_, 1, &buffers_[half]);
        queued_[half] = true;
        passed_[half] = false;
        // A frame that took longer than the queued samples lasted (a level load) lets the source run
        // dry and stop; the stream is still meant to play, so it goes on with the new samples.
        if (playing_ && State() != AL_PLAYING) alSourcePlay(source_);
    }
    // Stays true until the half is refilled or the stream stopped, so asking twice is harmless. A
    // half never written reports false, so the first fill cannot wait for this.
    bool HalfPassed(int half) override {
        if (half < 0 || half > 1) return false;
        Poll();
        return passed_[half];
    }

private:
    ALint State() const {
        // Keeps this value if the query fails, which callers treat as not playing.
        ALint state = AL_INITIAL;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state;
    }
    // Buffers come off the queue in the order they were written. With halves 0 and 1 queued and
    // one processed, half 0 becomes passed and half 1 stays queued.
    void Poll() {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            int half = buffer == buffers_[0] ? 0 : buffer == buffers_[1] ? 1 : -1;
            if (half < 0) continue;
            queued_[half] = false;
            passed_[half] = true;
        }
    }

    ALenum format_;
    ALuint buffers_[2] = {0, 0};
    // A half is queued from WriteHalf until Poll takes it back, then passed until refilled. The
    // two flags are never both set for one half; both clear means not written since creation or
    // Stop.
    bool queued_[2] = {false, false};
    bool passed_[2] = {false, false};
    // What the caller asked for, which differs from the source's state when the queue has run dry.
    bool playing_ = false;
};

// Every sound of a level holds its own source for as long as it exists (each character and weapon
// has a few), so ask for more than OpenAL Soft's default of 256.
constexpr ALCint MONO_SOURCES = 1024;
constexpr ALCint STEREO_SOURCES = 32;

// Settings of a fresh context: distance model and the listener's frame.
void SetUpContext() {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    // OpenAL is right-handed: looking along +z with up along -y (level y grows downward) puts +x
    // on the right ear, as on the screen.
    const ALfloat orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    // The first three numbers are the looking direction, the last three up; their cross product
    // (0,0,1) x (0,-1,0) = (1,0,0) is the right-hand side.
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
}

// A current context on the device with the given attributes, set up for the game; none (and the
// device closed) when it cannot be made.
ALCcontext* MakeCurrentContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        // A device cannot be closed while it still has a context. Since the device is closed here,
        // callers must only return on null.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // These settings belong to the current context, so they can only follow alcMakeContextCurrent.
    SetUpContext();
    return context;
}

}  // namespace

AlSoundDevice::AlSoundDevice(void* device, void* context, void* renderFunction)
    : device_(device), context_(context), renderFunction_(renderFunction) {}

std::unique_ptr<AlSoundDevice> AlSoundDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_MONO_SOURCES, MONO_SOURCES, ALC_STEREO_SOURCES, STEREO_SOURCES, 0};
    ALCcontext* context = MakeCurrentContext(device, attributes);
    if (!context) return nullptr;
    return std::unique_ptr<AlSoundDevice>(new AlSoundDevice(device, context, nullptr));
}

std::unique_ptr<AlSoundDevice> AlSoundDevice::OpenLoopback(unsigned sampleRate) {
    // The loopback entry points belong to an extension, so they are looked up at run time, and no
    // device needs to be open for that.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) return nullptr;
    ALCdevice* device = openLoopback(nullptr);
    if (!device) return nullptr;
    // A loopback device has no hardware format to adopt, so the context must be told channels,
    // sample type and rate. The list is key and value pairs ended by 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(sampleRate),
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 MONO_SOURCES,
                                 ALC_STEREO_SOURCES,
                                 STEREO_SOURCES,
                                 0};
    ALCcontext* context = MakeCurrentContext(device, attributes);
    if (!context) return nullptr;
    return std::unique_ptr<AlSoundDevice>(new AlSoundDevice(device, context, reinterpret_cast<void*>(render)));
}

AlSoundDevice::~AlSoundDevice() {
    auto* context = static_cast<ALCcontext*>(context_);
    // The context must stop being current before it is destroyed, and the device closes last;
    // another context that is current is left alone.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::unique_ptr<SoundVoice> AlSoundDevice::CreateStaticVoice(const PcmFormat& format, const uint8_t* data,
                                                             std::size_t bytes, bool is3D) {
    // The upper bound is the largest ALsizei, to which Upload casts the byte count.
    if (!FormatUsable(format) || !data || bytes == 0 || bytes > 0x7FFFFFFF) return nullptr;
    auto voice = std::make_unique<AlStaticVoice>(format, is3D);
    if (!voice->Upload(format, data, bytes)) return nullptr;
    return voice;
}

std::unique_ptr<StreamVoice> AlSoundDevice::CreateStreamVoice(const PcmFormat& format, bool is3D) {
    PcmFormat pcm16 = format;
    // The given depth is overridden, so WriteHalf always takes 16-bit samples: a stereo frame is 4
    // bytes even if the format said 8 bits.
    pcm16.bitsPerSample = 16;
    if (!FormatUsable(pcm16)) return nullptr;
    auto voice = std::make_unique<AlStreamVoice>(pcm16, is3D);
    if (!voice->Usable()) return nullptr;
    return voice;
}

void AlSoundDevice::SetListenerPosition(float x, float y, float z) { alListener3f(AL_POSITION, x, y, z); }

// Writes two floats per frame, so 480 frames fill 960. Playback on a loopback device advances only
// by these calls, and stream halves pass accordingly.
bool AlSoundDevice::Render(float* out, int frames) {
    if (!renderFunction_ || !out || frames <= 0) return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFunction_);
    render(static_cast<ALCdevice*>(device_), out, frames);
    return true;
}
