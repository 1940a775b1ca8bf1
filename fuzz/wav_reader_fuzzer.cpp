// Feeds arbitrary bytes to the WAV reader: a file it accepts has a playable format and whole
// sample frames that lie inside the input.
#include <cstddef>
#include <cstdint>

#include "audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WavData wav;
    if (ParseWav(data, size, wav) == WAV_OK) {
        const size_t frameBytes = size_t(wav.format.channels) * (wav.format.bitsPerSample / 8);
        if (frameBytes == 0 || wav.samples.empty() || wav.samples.size() % frameBytes != 0 ||
            wav.samples.size() > size)
            __builtin_trap();
    }
    return 0;
}
