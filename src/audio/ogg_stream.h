#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

struct OggVorbis_File;

// An Ogg Vorbis file decoded by vorbisfile, which reads the file through our own callbacks on a
// binary file stream. The decoder is cleared on every path, including a failed open.
//
// How it differs from the library underneath, and why:
// - The file is a std::ifstream that this object owns, read through callbacks instead of a FILE*
//   handed to ov_open; closing is ours, so the library's close callback does nothing.
// - Read always yields 16-bit signed little-endian samples, what the sound device's buffers take,
//   and caps a request at INT_MAX bytes (ov_read counts in int).
// - Channels and Rate are those of the stream's first link; a chained file's later links are
//   decoded as they come, in the first link's format.
class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // False when the file is missing or not an Ogg Vorbis stream.
    bool Open(const std::string& path);
    int Channels() const { return channels_; }
    unsigned Rate() const { return rate_; }
    // Decodes at most `bytes` of 16-bit signed little-endian samples: the bytes decoded, 0 at the
    // end of the stream, negative for a hole or damaged data.
    long Read(uint8_t* destination, std::size_t bytes);
    // Back to the first sample; false when the decoder cannot seek.
    bool Rewind();

private:
    std::ifstream file_;
    std::unique_ptr<OggVorbis_File> decoder_;
    bool open_ = false;
    int channels_ = 0;
    unsigned rate_ = 0;
};
