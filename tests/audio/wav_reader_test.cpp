// The WAV reader on byte fixtures built here: what it accepts, and the message of each refusal.
#include "audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "audio_fixtures.h"
#include "temp_data_dir.h"

namespace {

// Writes the value lowest byte first, the order RIFF uses for its numbers. For 18 at offset 16 the
// bytes become 12 00 00 00 in hex. The four bytes must already exist, since indexing does not grow
// the vector.
void SetU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void SetU16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Ten 16-bit mono samples 0..9 at 8000 Hz: header of 44 bytes, data 20 bytes.
std::vector<uint8_t> Valid() {
    // Field offsets the cases below patch: 12 format id, 16 format size, 20 tag, 22 channels, 24
    // rate, 32 block align, 34 bits per sample, 40 data size. The samples start at 44, so the
    // whole file is 64 bytes.
    std::vector<int16_t> samples;
    for (int16_t i = 0; i < 10; ++i) samples.push_back(i);
    return MakeWavBytes(samples, 1, 8000);
}

// Cuts the file without correcting any size field, so the headers still announce the full lengths
// and the reader has to notice the shortage itself.
std::vector<uint8_t> Truncated(std::size_t size) {
    std::vector<uint8_t> b = Valid();
    b.resize(size);
    return b;
}

// The valid file with `extra` bytes added to the end of the format chunk (n = 16 + extra).
std::vector<uint8_t> WithLongerFormat(uint32_t extra) {
    std::vector<uint8_t> b = Valid();
    // Offset 36 is where a 16-byte format chunk body that starts at 20 ends. The insertion pushes
    // the data chunk to 36 + extra, and the chunk size must be raised with it, or the reader would
    // look for the data chunk among the padding.
    b.insert(b.begin() + 36, extra, 0xEE);
    SetU32(b, 16, 16 + extra);
    return b;
}

// One table row: a function that builds the bytes when the row runs, and what the reader must
// answer. The byte count is compared only when the result is WAV_OK.
struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    WavResult result;
    std::size_t dataBytes;  // when read
};

const Case kCases[] = {
    {"valid", Valid, WAV_OK, 20},
    {"format chunk of 18 bytes", [] { return WithLongerFormat(2); }, WAV_OK, 20},
    {"8-bit stereo",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU16(b, 22, 2);
         // Two channels of one byte make a block of 2, so the block align still agrees with the
         // format and the same 20 bytes pass as ten stereo frames.
         SetU16(b, 32, 2);
         SetU16(b, 34, 8);
         return b;
     },
     WAV_OK, 20},
    {"LIST chunk between format and data",
     [] {
         std::vector<uint8_t> b = Valid();
         const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
         // A well-formed chunk of 8 header bytes and 4 body bytes now sits where the data chunk is
         // expected. The reader does not step over it to find the data behind it.
         b.insert(b.begin() + 36, std::begin(list), std::end(list));
         return b;
     },
     WAV_NO_DATA, 0},
    {"empty file", [] { return std::vector<uint8_t>{}; }, WAV_NOT_RIFF, 0},
    {"not RIFF",
     [] {
         std::vector<uint8_t> b = Valid();
         std::memcpy(b.data(), "RIFX", 4);
         return b;
     },
     WAV_NOT_RIFF, 0},
    {"cut after RIFF", [] { return std::vector<uint8_t>{'R', 'I', 'F', 'F', 1, 0}; }, WAV_NOT_WAVE, 0},
    {"not WAVE",
     [] {
         std::vector<uint8_t> b = Valid();
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
     },
     WAV_NOT_WAVE, 0},
    {"not fmt",
     [] {
         std::vector<uint8_t> b = Valid();
         std::memcpy(b.data() + 12, "fact", 4);
         return b;
     },
     WAV_NO_FMT, 0},
    {"format tag 3 (float)",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU16(b, 20, 3);
         return b;
     },
     WAV_NOT_PCM, 0},
    {"format chunk shorter than 16",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU32(b, 16, 14);
         return b;
     },
     WAV_NOT_PCM, 0},
    {"cut inside the format chunk", [] { return Truncated(30); },
     WAV_NOT_PCM, 0},
    {"three channels",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU16(b, 22, 3);
         // The block align follows the new channel count, 3 x 2 = 6, so that the number of
         // channels is the only reason to refuse.
         SetU16(b, 32, 6);
         return b;
     },
     WAV_NOT_PCM, 0},
    {"24 bits",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU16(b, 34, 24);
         // One channel of 3 bytes: the block align is kept consistent, which leaves the bit depth
         // as the only reason to refuse.
         SetU16(b, 32, 3);
         return b;
     },
     WAV_NOT_PCM, 0},
    {"block align not channels x bytes",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU16(b, 32, 0);
         return b;
     },
     WAV_NOT_PCM, 0},
    {"rate 0",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU32(b, 24, 0);
         return b;
     },
     WAV_NOT_PCM, 0},
    {"huge format chunk size", [] {
         std::vector<uint8_t> b = Valid();
         // Added to the body's offset 20 in 32 bits, this size would wrap around to 4, back inside
         // the file. The expected result needs the end of the chunk to count as past the end of
         // the file.
         SetU32(b, 16, 0xFFFFFFF0u);
         return b;
     },
     WAV_NO_DATA, 0},
    {"cut before the data chunk", [] { return Truncated(40); },
     WAV_NO_DATA, 0},
    {"huge data size is clamped to the file",
     [] {
         std::vector<uint8_t> b = Valid();
         // The file has 64 - 44 = 20 bytes after the data header, and that is what the clamp must
         // leave.
         SetU32(b, 40, 0xFFFFFFFFu);
         return b;
     },
     WAV_OK, 20},
    {"data cut inside a sample keeps whole samples",
     [] {
         std::vector<uint8_t> b = Valid();
         // 19 data bytes remain while the header still says 20. Rounded down to the 2-byte block,
         // that gives 18.
         b.pop_back();
         return b;
     },
     WAV_OK, 18},
    {"data size 0",
     [] {
         std::vector<uint8_t> b = Valid();
         SetU32(b, 40, 0);
         return b;
     },
     WAV_NO_DATA, 0},
    {"one byte of 16-bit data",
     [] {
         std::vector<uint8_t> b = Valid();
         // 44 header bytes and a single data byte: less than one block, so it rounds down to
         // nothing and counts as no data.
         b.resize(45);
         return b;
     },
     WAV_NO_DATA, 0},
};

TEST(WavReaderTest, AcceptsPlainPcmAndRefusesEverythingElse) {
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes = c.make();
        // Exactly the fixture's bytes on the heap, so the sanitizers see any read past them.
        auto exact = std::make_unique<uint8_t[]>(bytes.size());
        // The data pointer of an empty vector may be null, and memcpy must not be given null even
        // for zero bytes.
        if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
        WavData wav;
        EXPECT_EQ(ParseWav(exact.get(), bytes.size(), wav), c.result) << c.name;
        if (c.result == WAV_OK) {
            EXPECT_EQ(wav.samples.size(), c.dataBytes) << c.name;
        }
    }
}

TEST(WavReaderTest, ReadsTheFormatAndTheSamplesAsTheyAre) {
    // The longer format chunk moves the samples from 44 to 46, so a reader with a fixed data
    // offset would fail the sample checks below.
    std::vector<uint8_t> bytes = WithLongerFormat(2);
    WavData wav;
    ASSERT_EQ(ParseWav(bytes.data(), bytes.size(), wav), WAV_OK);
    EXPECT_EQ(wav.format.channels, 1);
    EXPECT_EQ(wav.format.bitsPerSample, 16);
    EXPECT_EQ(wav.format.sampleRate, 8000u);
    ASSERT_EQ(wav.samples.size(), 20u);
    // The samples are kept as raw bytes: sample i has its low byte at 2 x i, so index 2 holds
    // sample 1 and index 18 holds sample 9.
    EXPECT_EQ(wav.samples[2], 1);
    EXPECT_EQ(wav.samples[18], 9);
}

TEST(WavReaderTest, FilesAndTheirMessages) {
    TempDataDir dir;
    WriteBytes("ok.wav", Valid());
    WavData wav;
    EXPECT_EQ(ReadWavFile("ok.wav", wav), WAV_OK);
    EXPECT_EQ(wav.samples.size(), 20u);
    EXPECT_EQ(ReadWavFile("missing.wav", wav), WAV_CANNOT_OPEN);

    EXPECT_STREQ(WavResultText(WAV_NOT_RIFF), "Chunk ID not RIFF");
    EXPECT_STREQ(WavResultText(WAV_NOT_WAVE), "RIFF type not WAVE");
    EXPECT_STREQ(WavResultText(WAV_NO_FMT), "Next chunk is not 'fmt '");
    EXPECT_STREQ(WavResultText(WAV_NOT_PCM), "Must be uncompressed WAV");
    EXPECT_STREQ(WavResultText(WAV_NO_DATA), "No data chunk found");
}

}  // namespace
