#pragma once

// Draws from memory waiting to go to GL as one call. The device adds a draw while every state it
// reads is the same as for the draws already held, and sends the batch on any change, on present,
// readback, clear and render-target switch. Lists join into one longer list; strips and fans stay
// separate primitives of one multi-draw, so the rasterised triangles are exactly the ones asked for.

#include <cstdint>
#include <vector>

#include "platform/device_types.h"

class GlDrawBatch {
public:
    bool Empty() const { return counts_.empty(); }
    // Whether a draw of `type` with `stride`-byte vertices can join the held ones.
    bool Takes(PrimitiveType type, uint32_t stride) const { return !Empty() && type == type_ && stride == stride_; }
    void Add(PrimitiveType type, const void* vertices, uint32_t vertexCount, uint32_t stride);
    void Clear();

    PrimitiveType type() const { return type_; }
    uint32_t stride() const { return stride_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Each primitive's first vertex (from the batch's start) and vertex count; one entry for a list.
    const std::vector<int>& firsts() const { return firsts_; }
    const std::vector<int>& counts() const { return counts_; }

private:
    PrimitiveType type_ = D3DPT_TRIANGLELIST;
    uint32_t stride_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<int> firsts_;
    std::vector<int> counts_;
};
