#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Small sound files made by the tests themselves.

// A PCM WAV: "RIFF", "WAVE", a 16-byte "fmt " chunk and the "data" chunk.
std::vector<uint8_t> MakeWavBytes(const std::vector<int16_t>& samples, int channels, unsigned rate);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A sine tone of 16-bit mono samples.
std::vector<int16_t> SineSamples(double hz, unsigned rate, int count, double amplitude = 12000.0);

// An Ogg Vorbis file of the given interleaved samples (none makes a stream with no audio).
void WriteOggFile(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels,
                  unsigned rate);

// The whole decoded content of an OGG file as vorbisfile gives it: 16-bit little-endian bytes.
std::vector<uint8_t> DecodeOggFile(const std::string& path);
