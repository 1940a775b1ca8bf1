#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_device.h"

// A PCM WAV file read whole: "RIFF", "WAVE", a "fmt " chunk of at least 16 bytes and the "data"
// chunk directly after it. Every size is checked against the bytes really present.
struct WavData {
    PcmFormat format;
    std::vector<uint8_t> samples;  // whole sample frames only
};

enum WavResult {
    WAV_OK,
    WAV_CANNOT_OPEN,
    WAV_NOT_RIFF,
    WAV_NOT_WAVE,
    WAV_NO_FMT,
    WAV_NOT_PCM,
    WAV_NO_DATA,
};

// The text shown for a file that was opened but refused (empty for WAV_OK and WAV_CANNOT_OPEN).
const char* WavResultText(WavResult result);

WavResult ParseWav(const uint8_t* bytes, std::size_t size, WavData& out);
WavResult ReadWavFile(const std::string& path, WavData& out);
