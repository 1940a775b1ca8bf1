#pragma once

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/sound_device.h"

// A sound device that plays nothing: its voices record what the sound system asks of them, and a
// stream voice plays its queued halves one at a time when the test says so.
class FakeSoundDevice;

struct FakeVoiceState {
    bool is3D = false;
    bool playing = false;
    bool loop = false;
    int plays = 0;
    int millibels = 0;
    unsigned baseFrequency = 0;
    unsigned frequency = 0;
    float x = 0, y = 0, z = 0;
    float minDistance = 0;
};

// What every fake voice records alike: its rate, kind and the settings it was given.
template <class Voice>
class FakeVoiceSettings : public Voice {
public:
    FakeVoiceSettings(unsigned rate, bool is3D) {
        state.baseFrequency = state.frequency = rate;
        state.is3D = is3D;
    }
    void SetVolume(int millibels) override { state.millibels = millibels; }
    void SetFrequency(unsigned hz) override { state.frequency = hz ? hz : state.baseFrequency; }
    unsigned GetFrequency() const override { return state.frequency; }
    void SetPosition(float x, float y, float z) override {
        state.x = x;
        state.y = y;
        state.z = z;
    }
    void SetMinDistance(float d) override { state.minDistance = d; }

    FakeVoiceState state;
};

class FakeStaticVoice : public FakeVoiceSettings<SoundVoice> {
public:
    explicit FakeStaticVoice(unsigned rate, bool is3D) : FakeVoiceSettings(rate, is3D) {}
    void Play(bool loop) override {
        state.playing = true;
        state.loop = loop;
        ++state.plays;
    }
    void Stop() override { state.playing = false; }
};

class FakeStreamVoice : public FakeVoiceSettings<StreamVoice> {
public:
    // `live` counts the stream voices that exist.
    FakeStreamVoice(unsigned rate, bool is3D, int* live = nullptr) : FakeVoiceSettings(rate, is3D), live_(live) {
        if (live_) ++*live_;
    }
    ~FakeStreamVoice() override {
        if (live_) --*live_;
    }
    void Play(bool) override {
        state.playing = true;
        ++state.plays;
    }
    void Stop() override {
        state.playing = false;
        queue.clear();
        passed[0] = passed[1] = false;
    }

    void WriteHalf(int half, const uint8_t* data, std::size_t bytes) override {
        ++writes;
        if (std::find(queue.begin(), queue.end(), half) != queue.end()) {
            ++writesToQueuedHalf;
            return;
        }
        halves[half].assign(data, data + bytes);
        queue.push_back(half);
        passed[half] = false;
    }
    bool HalfPassed(int half) override { return passed[half]; }

    // Plays the next queued half to its end: its samples are heard and the half is passed. False
    // when the voice is stopped or ran dry.
    bool PlayNextHalf() {
        if (!state.playing || queue.empty()) return false;
        int half = queue.front();
        queue.pop_front();
        heard.insert(heard.end(), halves[half].begin(), halves[half].end());
        passed[half] = true;
        return true;
    }

    std::deque<int> queue;
    std::vector<uint8_t> halves[2];
    bool passed[2] = {false, false};
    std::vector<uint8_t> heard;
    int writes = 0;
    int writesToQueuedHalf = 0;

private:
    int* live_;
};

class FakeSoundDevice : public SoundDevice {
public:
    std::unique_ptr<SoundVoice> CreateStaticVoice(const PcmFormat& format, const uint8_t*, std::size_t bytes,
                                                  bool is3D) override {
        auto voice = std::make_unique<FakeStaticVoice>(format.sampleRate, is3D);
        lastStaticBytes = bytes;
        lastStatic = voice.get();
        return voice;
    }
    std::unique_ptr<StreamVoice> CreateStreamVoice(const PcmFormat& format, bool is3D) override {
        auto voice = std::make_unique<FakeStreamVoice>(format.sampleRate, is3D, &liveStreams);
        lastStream = voice.get();
        return voice;
    }
    void SetListenerPosition(float x, float y, float z) override {
        listener[0] = x;
        listener[1] = y;
        listener[2] = z;
    }

    // The voices made last (owned by their sounds).
    FakeStaticVoice* lastStatic = nullptr;
    FakeStreamVoice* lastStream = nullptr;
    int liveStreams = 0;
    std::size_t lastStaticBytes = 0;
    float listener[3] = {0, 0, 0};
};
