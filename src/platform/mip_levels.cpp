#include "platform/mip_levels.h"

#include <algorithm>

namespace {

// Two channels at a time: the even bytes (blue, red) and the odd ones (green, alpha) each sit in a
// 16-bit lane, where the sum of two bytes and one never reaches the next lane.
constexpr uint32_t LANES = 0x00FF00FFu;

uint32_t MeanHalfUp(uint32_t x, uint32_t y) { return ((x + y + 0x00010001u) >> 1) & LANES; }

// Across each row first, then between the rows, each mean rounded half up: the rounding of a
// bilinear sample at the block's centre.
uint32_t BlockMean(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t even = MeanHalfUp(MeanHalfUp(a & LANES, b & LANES), MeanHalfUp(c & LANES, d & LANES));
    const uint32_t odd = MeanHalfUp(MeanHalfUp(a >> 8 & LANES, b >> 8 & LANES), MeanHalfUp(c >> 8 & LANES, d >> 8 & LANES));
    return even | odd << 8;
}

}  // namespace

void HalveMipLevel(const uint32_t* source, uint32_t width, uint32_t height, std::vector<uint32_t>& out) {
    const uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    out.resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* row0 = source + size_t(std::min(2 * y, height - 1)) * width;
        const uint32_t* row1 = source + size_t(std::min(2 * y + 1, height - 1)) * width;
        uint32_t* target = out.data() + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            target[x] = BlockMean(row0[x0], row0[x1], row1[x0], row1[x1]);
        }
    }
}
