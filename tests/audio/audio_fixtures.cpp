/*
 * Builds small WAV and Ogg Vorbis files for the audio tests and decodes Ogg files back to bytes
 * for comparison. WAV data is assembled in memory, field by field, and reaches the disk through
 * WriteBytes, while WriteOggFile pushes samples through the libvorbis encoder and libogg paging
 * straight into a file. DecodeOggFile reads through OggStream, so its result is what the decoder
 * yields, not the samples that were encoded. Nothing here reports a failed open: the writers
 * return nothing and the decoder gives an empty vector.
 */
#include "audio_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "audio/ogg_stream.h"

namespace {

// Low byte first whatever the host's byte order, as RIFF requires: 36 becomes 24 00 00 00 in hex.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Needs at least four characters in `id`; the terminator is not written.
void PutId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

}  // namespace

std::vector<uint8_t> MakeWavBytes(const std::vector<int16_t>& samples, int channels, unsigned rate) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutId(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    PutU32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, rate);
    // Bytes per second: 22050 Hz mono gives 44100.
    PutU32(out, rate * 2 * channels);
    PutU16(out, static_cast<uint16_t>(2 * channels));
    PutU16(out, 16);
    PutId(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The phase starts at 0, so the first sample is 0. Keep `amplitude` within 32767, or the cast to
// int16_t is out of range.
std::vector<int16_t> SineSamples(double hz, unsigned rate, int count, double amplitude) {
    std::vector<int16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<int16_t>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
    return out;
}

void WriteOggFile(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels,
                  unsigned rate) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page page;
    ogg_packet packet;

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing forces out a page that is not full, so the audio packets start on a new page after
    // the headers, as Vorbis requires.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
    }

    // Moves all that the encoder has ready through analysis, the bitrate manager and paging.
    // ogg_stream_pageout gives only pages it considers full, so some packets may stay in `os`
    // until the last flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
                    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
                }
            }
        }
    };
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t chunk = 1024;
    for (std::size_t start = 0; start < frames; start += chunk) {
        // The last chunk may be short: 4000 frames go in as three of 1024 and one of 928.
        const std::size_t n = std::min(chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(start + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
                               32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Writing 0 frames marks the end of the input, which lets the encoder release its last blocks.
    // With no samples this comes right after the headers.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
    }
    // Block, then dsp state, then info: each refers to the one cleared after it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(file);
}

std::vector<uint8_t> DecodeOggFile(const std::string& path) {
    std::vector<uint8_t> out;
    OggStream stream;
    if (!stream.Open(path)) return out;
    uint8_t block[4096];
    // Errors are counted over the whole file, not in a row, so a damaged stream ends after 100
    // failed reads instead of looping forever.
    for (int errors = 0; errors < 100;) {
        long got = stream.Read(block, sizeof block);
        if (got == 0) break;
        if (got < 0) {
            ++errors;
            continue;
        }
        out.insert(out.end(), block, block + got);
    }
    return out;
}
