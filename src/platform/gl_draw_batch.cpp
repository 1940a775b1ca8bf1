/*
 * Gathers successive draws' vertices in one byte array, with parallel lists of where each
 * primitive starts and how many vertices it has.
 */
#include "platform/gl_draw_batch.h"

#include <cstring>

namespace {

bool IsList(PrimitiveType type) {
    return type == D3DPT_POINTLIST || type == D3DPT_LINELIST || type == D3DPT_TRIANGLELIST;
}

}  // namespace

void GlDrawBatch::Add(PrimitiveType type, const void* vertices, uint32_t vertexCount, uint32_t stride) {
    // Vertices still held are dropped here, so a caller wanting them drawn sends them first.
    if (!Takes(type, stride)) {
        Clear();
        type_ = type;
        stride_ = stride;
    }
    const int first = static_cast<int>(bytes_.size() / stride);
    const size_t size = bytes_.size();
    bytes_.resize(size + size_t(vertexCount) * stride);
    std::memcpy(bytes_.data() + size, vertices, size_t(vertexCount) * stride);
    // Lists of 6 and 3 vertices leave counts {9}; strips of 4 and 4 leave firsts {0, 4}.
    if (IsList(type) && !counts_.empty()) {
        counts_.back() += static_cast<int>(vertexCount);
    } else {
        firsts_.push_back(first);
        counts_.push_back(static_cast<int>(vertexCount));
    }
}

void GlDrawBatch::Clear() {
    bytes_.clear();
    firsts_.clear();
    counts_.clear();
}
