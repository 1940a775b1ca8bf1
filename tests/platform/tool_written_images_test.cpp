// Pictures written by ImageMagick, in the variants artists produce, decode to what ImageMagick
// itself reads back from the same file (TGA: what netpbm reads, since ImageMagick 6 writes and
// reads the TGA origin bit against the format).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/image_loader.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 37, H = 21;  // odd sides: row padding, partial Adam7 passes
constexpr int DDS_W = 36, DDS_H = 20;  // block-compressed surfaces come in whole 4 x 4 blocks

class ToolDir {
public:
    ToolDir() {
        path_ = fs::temp_directory_path() / ("tool_images_" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~ToolDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

bool Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 16-bit RGBA source with smooth ramps, hard edges, partial and full transparency.
void WriteSource(const std::string& path, int w, int h) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned r = x * 65535u / (w - 1), g = y * 65535u / (h - 1);
            const unsigned b = ((x / 5 + y / 3) % 2) ? 60000u : 4000u;
            const unsigned a = x < 4 ? 0u : (y < 5 ? 20000u + 1000u * x : 65535u);
            for (unsigned v : {r, g, b, a}) out.put(char(v >> 8)).put(char(v & 0xFF));
        }
}

// ImageMagick's own reading of a file, as ARGB words.
std::vector<uint32_t> MagickPixels(const ToolDir& dir, const std::string& file) {
    const std::string raw = dir / "reference.rgba";
    if (!Shell("convert '" + file + "' -depth 8 rgba:'" + raw + "'")) return {};
    const std::vector<uint8_t> bytes = ReadAll(raw);
    std::vector<uint32_t> pixels(bytes.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &bytes[i * 4];
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return pixels;
}

// Reads a binary PPM (P6) or PGM (P5) of maxval 255: the samples and the channel count.
std::vector<uint8_t> ReadPnm(const std::string& path, int& channels) {
    const std::vector<uint8_t> bytes = ReadAll(path);
    std::string text(bytes.begin(), bytes.end());
    std::istringstream header(text);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    header >> magic >> w >> h >> maxval;
    channels = magic == "P6" ? 3 : 1;
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t count = size_t(w) * h * channels;
    if (maxval != 255 || start + count > bytes.size()) return {};
    return {bytes.begin() + long(start), bytes.begin() + long(start + count)};
}

// netpbm's reading of a TGA, as ARGB words (alpha from its alpha output, which is all zero for a
// file without alpha).
std::vector<uint32_t> NetpbmTgaPixels(const ToolDir& dir, const std::string& file, bool hasAlpha) {
    const std::string colour = dir / "reference.ppm", alpha = dir / "reference.pgm";
    if (!Shell("tgatoppm --alphaout='" + alpha + "' '" + file + "' > '" + colour + "'")) return {};
    int colourChannels = 0, alphaChannels = 0;
    const std::vector<uint8_t> rgb = ReadPnm(colour, colourChannels), a = ReadPnm(alpha, alphaChannels);
    if (colourChannels != 3 || alphaChannels != 1 || rgb.size() != a.size() * 3) return {};
    std::vector<uint32_t> pixels(a.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(hasAlpha ? a[i] : 0xFF) << 24 | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return pixels;
}

// The largest channel difference over the pixels, colour under full transparency excepted.
int WorstDifference(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& reference) {
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const bool invisible = (reference[i] >> 24) == 0;
        for (int shift = invisible ? 24 : 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((ours[i] >> shift) & 0xFF) - int((reference[i] >> shift) & 0xFF)));
    }
    return worst;
}

struct Variant {
    const char* name;
    const char* options;  // convert options between the source and the output
    const char* output;   // convert's output, with its format prefix
    bool dds;
};

const Variant VARIANTS[] = {
    {"PNG RGBA 8", "-depth 8", "PNG32:out.png", false},
    {"PNG RGBA 16", "-depth 16", "PNG64:out.png", false},
    {"PNG RGBA 8 interlaced", "-depth 8 -interlace PNG", "PNG32:out.png", false},
    {"PNG RGBA 16 interlaced", "-depth 16 -interlace PNG", "PNG64:out.png", false},
    {"PNG RGB 8", "-alpha off -depth 8", "PNG24:out.png", false},
    {"PNG RGB 16 interlaced", "-alpha off -depth 16 -interlace PNG", "PNG48:out.png", false},
    {"PNG palette", "", "PNG8:out.png", false},
    {"PNG grey", "-alpha off -colorspace Gray -depth 8 -define png:color-type=0", "PNG:out.png", false},
    {"PNG grey alpha 8", "-colorspace Gray -depth 8 -define png:color-type=4", "PNG:out.png", false},
    {"PNG grey alpha 16 interlaced", "-colorspace Gray -depth 16 -define png:color-type=4 -interlace PNG",
     "PNG:out.png", false},
    {"JPEG baseline", "-alpha off -quality 90", "JPEG:out.jpg", false},
    {"JPEG progressive", "-alpha off -quality 90 -interlace JPEG", "JPEG:out.jpg", false},
    {"JPEG grey", "-alpha off -colorspace Gray -quality 90", "JPEG:out.jpg", false},
    {"BMP 24", "-alpha off -type TrueColor", "BMP3:out.bmp", false},
    {"BMP 32", "-type TrueColorAlpha", "BMP:out.bmp", false},
    {"BMP palette", "-alpha off -colors 200 -type Palette -compress None", "BMP3:out.bmp", false},
    {"BMP palette RLE8", "-alpha off -colors 200 -type Palette -compress RLE", "BMP3:out.bmp", false},
    {"DDS uncompressed", "-define dds:compression=none", "DDS:out.dds", true},
    {"DDS DXT1", "-alpha off -define dds:compression=dxt1", "DDS:out.dds", true},
    {"DDS DXT3", "-define dds:compression=dxt3", "DDS:out.dds", true},
    {"DDS DXT5", "-define dds:compression=dxt5", "DDS:out.dds", true},
};

void ExpectDecodesLike(const std::string& file, const std::vector<uint32_t>& reference, int w, int h,
                       const std::string& name) {
    ASSERT_EQ(reference.size(), size_t(w) * h) << name << ": the reference tool could not read " << file;
    const std::vector<uint8_t> bytes = ReadAll(file);
    Image image;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image)) << name;
    ASSERT_EQ(image.width, uint32_t(w)) << name;
    ASSERT_EQ(image.height, uint32_t(h)) << name;
    EXPECT_LE(WorstDifference(image.pixels, reference), 2) << name;
}

class ToolWrittenImages : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Shell("convert -version > /dev/null")) << "ImageMagick is missing: run scripts/install-deps";
        WriteSource(dir / "source.pam", W, H);
        WriteSource(dir / "source_dds.pam", DDS_W, DDS_H);
    }
    ToolDir dir;
};

}  // namespace

TEST_F(ToolWrittenImages, DecodeAsImageMagickReadsThem) {
    for (const Variant& v : VARIANTS) {
        const std::string source = dir / (v.dds ? "source_dds.pam" : "source.pam");
        const std::string output = std::string(v.output);
        const size_t colon = output.find(':');
        const std::string file = dir / output.substr(colon + 1);
        fs::remove(file);
        ASSERT_TRUE(Shell("convert '" + source + "' " + v.options + " '" + output.substr(0, colon + 1) + file + "'"))
            << v.name;
        ExpectDecodesLike(file, MagickPixels(dir, file), v.dds ? DDS_W : W, v.dds ? DDS_H : H, v.name);
    }
}

TEST_F(ToolWrittenImages, TgaDecodesAsNetpbmReadsIt) {
    ASSERT_TRUE(Shell("tgatoppm --version")) << "netpbm is missing: run scripts/install-deps";
    const struct {
        const char* name;
        const char* options;
        bool alpha;
    } cases[] = {{"TGA 32", "", true}, {"TGA 32 RLE", "-compress RLE", true}, {"TGA 24", "-alpha off", false}};
    for (const auto& c : cases) {
        const std::string file = dir / "out.tga";
        fs::remove(file);
        ASSERT_TRUE(Shell("convert '" + (dir / "source.pam") + "' " + c.options + " 'TGA:" + file + "'")) << c.name;
        ExpectDecodesLike(file, NetpbmTgaPixels(dir, file, c.alpha), W, H, c.name);
    }
}

// ImageMagick writes run-length palette BMPs only with 8-bit indexes; this 4-bit one is built by
// hand (absolute runs, encoded runs, a delta skip and an end-of-line mix) and checked against
// ImageMagick's reading of it.
TEST_F(ToolWrittenImages, Rle4BmpDecodesAsImageMagickReadsIt) {
    const int w = 7, h = 4;
    std::vector<uint8_t> rle = {
        // Bottom row: 3 pixels of colours 1/2 alternating, then 4 absolute pixels 3 4 5 6 (padded).
        3, 0x12, 0, 4, 0x34, 0x56, 0, 1,
        // Next row: 7 pixels of colour 7, end of line.
        7, 0x77, 0, 0,
        // Next row: 2 pixels of colour 8, delta 3 right and 0 down (skipped pixels), 2 pixels of 9.
        2, 0x88, 0, 2, 3, 0, 2, 0x99, 0, 0,
        // Top row: 5 absolute pixels 10 11 12 13 14, then 2 of 15, end of bitmap.
        0, 5, 0xAB, 0xCD, 0xE0, 0, 2, 0xFF, 0, 1,
    };
    std::vector<uint8_t> file(14 + 40 + 16 * 4);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size() + rle.size()));
    put32(10, uint32_t(file.size()));
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    file[26] = 1;
    file[28] = 4;
    put32(30, 2);  // run-length, 4 bits
    put32(34, uint32_t(rle.size()));
    put32(46, 16);
    for (uint32_t i = 0; i < 16; ++i) put32(54 + 4 * i, (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
    file.insert(file.end(), rle.begin(), rle.end());
    const std::string path = dir / "rle4.bmp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    ExpectDecodesLike(path, MagickPixels(dir, path), w, h, "BMP palette RLE4");
}
