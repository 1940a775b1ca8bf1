#pragma once

// The next smaller level of a mip chain, built on the CPU: each texel the mean of the 2 x 2 block
// of ARGB texels it covers, per channel: the two texels of each row averaged, then the two rows,
// each rounded half up (as a bilinear blit at the block's centre rounds, so the chain is the one
// the driver would build). A side of 1 stays 1; an odd side repeats its last row or column.

#include <cstdint>
#include <vector>

void HalveMipLevel(const uint32_t* source, uint32_t width, uint32_t height, std::vector<uint32_t>& out);
