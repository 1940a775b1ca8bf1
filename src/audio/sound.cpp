#include "audio/sound.h"

#include <vector>

#include "audio/ogg_stream.h"
#include "audio/wav_reader.h"
#include "platform/message_box.h"
#include "platform/sound_device.h"

namespace {

// Inside this distance (level pixels) of the listener a 3-D sound plays at full volume.
constexpr float SOUND_MIN_DISTANCE = 5000.0f;
// Damaged data makes the decoder report an error and skip ahead; a file that reports nothing
// else is treated as ended after this many reports in a row.
constexpr int MAX_DECODE_ERRORS_IN_A_ROW = 64;

}  // namespace

Sound::Sound(SoundDevice* device_) : device(device_) {}

Sound::~Sound() { Unload(); }

void Sound::Load(const std::string& path, bool loop, bool is3D_, SoundCategory category_) {
    looping = loop;
    is3D = is3D_;
    category = category_;
    // The type is the path's last three characters, compared exactly.
    const std::string type = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    if (!device) return;
    bool ok = false;
    if (type == "wav") {
        ok = LoadWav(path);
    } else if (type == "ogg") {
        streaming = true;
        ok = OpenOggStream(path);
    } else {
        ShowMessageBox(nullptr, "Sound type not recognized", "Critical error", MESSAGE_ICON_ERROR);
    }
    if (!ok) {
        buffer.reset();
        stream = nullptr;
        decoder.reset();
        loaded = false;
        return;
    }
    if (is3D) buffer->SetMinDistance(SOUND_MIN_DISTANCE);
    baseFrequency = buffer->GetFrequency();
}

bool Sound::LoadWav(const std::string& path) {
    WavData wav;
    WavResult result = ReadWavFile(path, wav);
    if (result == WAV_CANNOT_OPEN) return false;
    if (result != WAV_OK) {
        ShowMessageBox(nullptr, WavResultText(result), path, MESSAGE_ICON_WARNING);
        return false;
    }
    buffer = device->CreateStaticVoice(wav.format, wav.samples.data(), wav.samples.size(), is3D);
    loaded = buffer != nullptr;
    return loaded;
}

bool Sound::OpenOggStream(const std::string& path) {
    decoder = std::make_unique<OggStream>();
    if (!decoder->Open(path)) {
        ShowMessageBox(nullptr, "File not OGG", path, MESSAGE_ICON_ERROR);
        return false;
    }
    // Mono or stereo only; others cannot be played, like a buffer that cannot be made.
    if (decoder->Channels() > 2 || decoder->Rate() < 1000 || decoder->Rate() > 384000) return false;
    PcmFormat format;
    format.channels = decoder->Channels();
    format.bitsPerSample = 16;
    format.sampleRate = decoder->Rate();
    std::unique_ptr<StreamVoice> voice = device->CreateStreamVoice(format, is3D);
    if (!voice) return false;
    stream = voice.get();
    buffer = std::move(voice);
    decodedSinceRewind_ = false;
    FillStreamHalf(0);
    FillStreamHalf(1);
    loaded = true;
    return true;
}

void Sound::FillStreamHalf(int half) {
    std::vector<uint8_t> block(STREAM_HALF_BYTES, 0);
    std::size_t filled = 0;
    int errorsInARow = 0;
    // After the end only silence follows, until the stream is stopped and rewound.
    while (!endOfStream && filled < STREAM_HALF_BYTES) {
        long result = decoder->Read(block.data() + filled, STREAM_HALF_BYTES - filled);
        if (result > 0) {
            filled += static_cast<std::size_t>(result);
            errorsInARow = 0;
            decodedSinceRewind_ = true;
            continue;
        }
        if (result < 0 && ++errorsInARow < MAX_DECODE_ERRORS_IN_A_ROW) continue;
        // A looping stream joins its start without a gap, unless going round would decode
        // nothing (an empty file, a failed seek): then it ends like any other.
        if (result == 0 && looping && decodedSinceRewind_ && decoder->Rewind()) {
            decodedSinceRewind_ = false;
            errorsInARow = 0;
            continue;
        }
        endOfStream = true;
        endHalf = half;
    }
    stream->WriteHalf(half, block.data(), block.size());
}

void Sound::RewindStream() {
    decoder->Rewind();
    decodedSinceRewind_ = false;
    endOfStream = false;
    endHalf = -1;
    FillStreamHalf(0);
    FillStreamHalf(1);
}

void Sound::ServiceStream() {
    if (!loaded || !streaming) return;
    for (int half = 0; half < 2; ++half) {
        if (!stream->HalfPassed(half)) continue;
        // A finished stream stops once the half holding its last samples has been heard.
        if (endOfStream && half == endHalf) {
            Stop();
            return;
        }
        FillStreamHalf(half);
    }
}

void Sound::Play() {
    if (!loaded) return;
    if (streaming) {
        buffer->Play(true);
        return;
    }
    Stop();
    buffer->Play(looping);
}

void Sound::Stop() {
    if (!loaded) return;
    buffer->Stop();
    if (streaming) RewindStream();
}

void Sound::Unload() {
    if (!loaded) return;
    buffer->Stop();
    stream = nullptr;
    buffer.reset();
    decoder.reset();
    loaded = false;
}

void Sound::SetPosition(float x, float y) {
    if (loaded && is3D) buffer->SetPosition(x, y, 0.0f);
}

void Sound::SetVoiceVolume(int millibels) {
    if (loaded) buffer->SetVolume(millibels);
}

void Sound::SetVoiceFrequency(unsigned hz) {
    if (loaded) buffer->SetFrequency(hz);
}

unsigned Sound::GetVoiceFrequency() const { return loaded ? buffer->GetFrequency() : 0; }
