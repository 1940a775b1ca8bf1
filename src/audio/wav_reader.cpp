#include "audio/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/data_file.h"

namespace {

// Larger files are read only this far; nothing the game plays comes near it.
constexpr std::size_t MAX_WAV_FILE_BYTES = 128u << 20;

uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IdAt(const uint8_t* bytes, std::size_t size, std::size_t offset, const char* id) {
    return offset + 4 <= size && std::memcmp(bytes + offset, id, 4) == 0;
}

}  // namespace

const char* WavResultText(WavResult result) {
    switch (result) {
        case WAV_NOT_RIFF: return "Chunk ID not RIFF";
        case WAV_NOT_WAVE: return "RIFF type not WAVE";
        case WAV_NO_FMT: return "Next chunk is not 'fmt '";
        case WAV_NOT_PCM: return "Must be uncompressed WAV";
        case WAV_NO_DATA: return "No data chunk found";
        default: return "";
    }
}

WavResult ParseWav(const uint8_t* bytes, std::size_t size, WavData& out) {
    if (!IdAt(bytes, size, 0, "RIFF")) return WAV_NOT_RIFF;
    if (!IdAt(bytes, size, 8, "WAVE")) return WAV_NOT_WAVE;
    if (!IdAt(bytes, size, 12, "fmt ")) return WAV_NO_FMT;
    // The whole 16-byte PCM description must be there and claimed by the chunk.
    if (size < 36) return WAV_NOT_PCM;
    const uint64_t fmtSize = U32At(bytes + 16);
    const uint16_t tag = U16At(bytes + 20);
    const uint16_t channels = U16At(bytes + 22);
    const uint32_t rate = U32At(bytes + 24);
    const uint16_t blockAlign = U16At(bytes + 32);
    const uint16_t bits = U16At(bytes + 34);
    if (fmtSize < 16 || tag != 1) return WAV_NOT_PCM;
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return WAV_NOT_PCM;
    if (blockAlign != channels * bits / 8) return WAV_NOT_PCM;
    if (rate < 1000 || rate > 384000) return WAV_NOT_PCM;

    // The data chunk follows the format chunk directly.
    const uint64_t dataId = 20 + fmtSize;
    if (dataId + 8 > size || !IdAt(bytes, size, static_cast<std::size_t>(dataId), "data")) return WAV_NO_DATA;
    const uint64_t start = dataId + 8;
    uint64_t dataSize = U32At(bytes + dataId + 4);
    if (dataSize > size - start) dataSize = size - start;
    dataSize -= dataSize % blockAlign;
    if (dataSize == 0) return WAV_NO_DATA;

    out.format.channels = channels;
    out.format.bitsPerSample = bits;
    out.format.sampleRate = rate;
    out.samples.assign(bytes + start, bytes + start + dataSize);
    return WAV_OK;
}

WavResult ReadWavFile(const std::string& path, WavData& out) {
    // Only a regular file is read (a FIFO or a device in its place would stall the game).
    std::vector<uint8_t> bytes;
    if (ReadDataFilePrefix(path, MAX_WAV_FILE_BYTES, bytes) != DATA_FILE_OK) return WAV_CANNOT_OPEN;
    return ParseWav(bytes.data(), bytes.size(), out);
}
