#include "platform/mip_levels.h"

#include <algorithm>

void HalveMipLevel(const uint32_t* source, uint32_t width, uint32_t height, std::vector<uint32_t>& out) {
    const uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    out.resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* row0 = source + size_t(std::min(2 * y, height - 1)) * width;
        const uint32_t* row1 = source + size_t(std::min(2 * y + 1, height - 1)) * width;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
            uint32_t texel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Across each row first, then between the rows, each mean rounded half up: the
                // rounding of a bilinear sample at the block's centre.
                const uint32_t top = ((a >> shift & 0xFF) + (b >> shift & 0xFF) + 1) / 2;
                const uint32_t bottom = ((c >> shift & 0xFF) + (d >> shift & 0xFF) + 1) / 2;
                texel |= ((top + bottom + 1) / 2) << shift;
            }
            out[size_t(y) * w + x] = texel;
        }
    }
}
