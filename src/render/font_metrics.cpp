#include "render/font_metrics.h"

#include <algorithm>
#include <vector>

#include "platform/data_file.h"

namespace {

// Each field is decoded byte by byte, so the file reads the same on any machine.
int32_t ReadLittleEndian32(const uint8_t* p) {
    const uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(value);
}

}  // namespace

FontMetrics ParseFontMetrics(const uint8_t* data, size_t size) {
    FontMetrics metrics;
    float* sizes[4] = {&metrics.textureWidth, &metrics.textureHeight, &metrics.cellWidth, &metrics.cellHeight};
    for (size_t i = 0; i < 4; ++i) {
        if (size < (i + 1) * 4) return metrics;
        *sizes[i] = static_cast<float>(ReadLittleEndian32(data + i * 4));
    }
    constexpr size_t ADVANCES = 17;  // after the four sizes and the unused byte
    for (size_t code = 0; code < 256 && ADVANCES + code < size; ++code)
        metrics.advance[code] = static_cast<int8_t>(data[ADVANCES + code]);
    return metrics;
}

void ClampFontMetricsToImage(FontMetrics& metrics, float imageWidth, float imageHeight) {
    metrics.textureWidth = std::clamp(metrics.textureWidth, 0.0f, imageWidth);
    metrics.textureHeight = std::clamp(metrics.textureHeight, 0.0f, imageHeight);
    metrics.cellWidth = std::clamp(metrics.cellWidth, 0.0f, imageWidth);
    metrics.cellHeight = std::clamp(metrics.cellHeight, 0.0f, imageHeight);
}

bool ReadFontMetrics(const std::string& path, FontMetrics& out) {
    out = FontMetrics{};
    // Read like every other data file: "\" in the path is read as "/".
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    // Only the fixed-size head of the file is read: what follows is ignored anyway.
    std::vector<uint8_t> bytes;
    if (ReadDataFilePrefix(name, FONT_METRICS_BYTES, bytes) != DATA_FILE_OK) return false;
    out = ParseFontMetrics(bytes.data(), bytes.size());
    return true;
}

GlyphQuad MakeGlyphQuad(const FontMetrics& metrics, float scale, unsigned char code, float left, float top) {
    GlyphQuad quad;
    quad.left = left;
    quad.top = top;
    quad.right = left + metrics.cellWidth * scale;
    quad.bottom = top + metrics.cellHeight * scale;
    quad.u0 = static_cast<float>(code % 16) / 16.0f;
    quad.v0 = static_cast<float>(code / 16) / 16.0f;
    // A metrics file without texture sizes gives an empty texture rectangle, not a division by 0.
    quad.u1 = quad.u0 + (metrics.textureWidth != 0 ? metrics.cellWidth / metrics.textureWidth : 0.0f);
    quad.v1 = quad.v0 + (metrics.textureHeight != 0 ? metrics.cellHeight / metrics.textureHeight : 0.0f);
    return quad;
}
