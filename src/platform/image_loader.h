#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A decoded picture: ARGB words (alpha in the top byte), top row first.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

// The largest side any reader accepts; bigger pictures are refused before anything is allocated.
inline constexpr uint32_t MAX_IMAGE_SIDE = 4096;

// The colour that texture loading makes transparent: opaque magenta.
inline constexpr uint32_t COLOR_KEY_MAGENTA = 0xFFFF00FFu;

// Decodes PNG, JPEG, BMP, TGA or DDS (uncompressed 32/24-bit, DXT1/3/5) from memory, telling the
// format by its signature (TGA has none: it is tried last). False for anything damaged,
// truncated, unsupported or larger than MAX_IMAGE_SIDE.
bool DecodeImage(const uint8_t* data, size_t size, Image& out);

// Pixels exactly equal to `key` become 0x00000000.
void ApplyColorKey(Image& image, uint32_t key);

// The smallest power of two not below `value` (1 for 0).
uint32_t NextPowerOfTwo(uint32_t value);

// Stretches the picture over the next power-of-two size (bilinear), so texture coordinates 0..1
// still cover the whole picture. Power-of-two pictures are returned unchanged.
Image ResampleToPowerOfTwo(Image image);

// Everything texture loading does to a file's bytes: decode, colour key, power-of-two size.
bool PrepareTextureImage(const uint8_t* data, size_t size, uint32_t colorKey, Image& out);

// Whether the file can be read and decoded as a picture, without making a texture of it.
bool ImageFileDecodes(const std::string& path);

// Reads a whole file; "\" in `path` is read as "/". False when it cannot be read or is huge.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
