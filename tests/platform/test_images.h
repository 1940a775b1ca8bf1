#pragma once

// Small image files made on the spot for the loader and drawing tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum class TestImageFormat { Png, Jpeg, Bmp, Tga, DdsArgb, DdsDxt1 };

// Encodes `argb` (width x height, top row first). BMP and JPEG drop alpha; DXT1 keeps one 565
// colour per 4 x 4 block (the block's first pixel), so give it block-aligned flat colours.
std::vector<uint8_t> EncodeTestImage(TestImageFormat format, int width, int height, const std::vector<uint32_t>& argb);

void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh directory under the system's temporary folder, removed at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a PNG of the picture and returns its path as text.
    std::string WritePng(const std::string& name, int width, int height, const std::vector<uint32_t>& argb) const;

private:
    std::filesystem::path path_;
};
