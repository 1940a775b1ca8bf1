#pragma once

// Metrics files and fonts made on the spot for the font tests.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "render/font_metrics.h"

// The bytes of a metrics file: the four sizes little-endian, the unused byte, 256 advances
// (`advance` for every code, then the listed exceptions).
inline std::vector<uint8_t> MetricsBytes(int32_t textureW, int32_t textureH, int32_t cellW, int32_t cellH,
                                         int8_t advance, std::initializer_list<std::pair<int, int8_t>> others = {}) {
    std::vector<uint8_t> bytes;
    for (int32_t v : {textureW, textureH, cellW, cellH})
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    bytes.push_back(0x5A);  // unused
    std::vector<int8_t> advances(256, advance);
    for (auto [code, value] : others) advances[size_t(code)] = value;
    for (int8_t a : advances) bytes.push_back(uint8_t(a));
    return bytes;
}

inline FontMetrics Metrics(const std::vector<uint8_t>& bytes) { return ParseFontMetrics(bytes.data(), bytes.size()); }
