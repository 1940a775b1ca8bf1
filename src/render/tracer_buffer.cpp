// The tracer ring: 25 timed lines, one line-list draw.

#include "render/tracer_buffer.h"

#include <algorithm>

#include "platform/gl_device.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "render/vertex_formats.h"

namespace {

// Keeps tracers in a fixed array and rewrites the vertex data from it at each draw that has live
// lines. Init must run first, as the other methods return early without what it sets up. Add fills
// slots in ring order, Update retires expired lines and Render packs the live ones together. They
// share liveCount_, which must match the number of active slots because Render sizes its lock by
// it.
constexpr uint32_t LINE_BYTES = 2 * sizeof(ColoredVertex);

}  // namespace

TracerBuffer::TracerBuffer(Renderer& renderer) : renderer_(renderer) {}

TracerBuffer::~TracerBuffer() { renderer_.ReleaseResource(vertexBuffer_); }

void TracerBuffer::Init() {
    const VertexBufferKey key{kCapacity * LINE_BYTES, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, COLORED_VERTEX_FVF,
                              D3DPOOL_DEFAULT};
    if (vertexBuffer_) {
        // CreateResource skips a record already marked created, so the old buffer must go before
        // the new key can take effect.
        renderer_.DestroyResource(vertexBuffer_);
        vertexBuffer_->vertexBufferKey = key;
        renderer_.CreateResource(vertexBuffer_);
    } else {
        auto record = std::make_unique<RenderResource>();
        record->kind = RESOURCE_VERTEX_BUFFER;
        record->vertexBufferKey = key;
        vertexBuffer_ = renderer_.AddResource(std::move(record));
    }
    lines_ = std::make_unique<TracerLine[]>(kCapacity);
    liveCount_ = 0;
}

void TracerBuffer::Add(float startX, float startY, float endX, float endY, double duration, double now) {
    if (!lines_) return;
    // Lines are written in time order, so the first drop in start time is the slot after the
    // newest line.
    int slot = 0;
    double previous = 0.0;
    // Start times 7, 8, 3, 4 drop at the 3, so slot 2, the oldest, is taken. Without a drop, as in
    // a zeroed array, slot 0 is used.
    for (int i = 0; i < kCapacity; ++i) {
        if (lines_[i].startTime < previous) {
            slot = i;
            break;
        }
        previous = lines_[i].startTime;
    }
    TracerLine& line = lines_[slot];
    if (!line.active) ++liveCount_;
    line = TracerLine{startX, startY, endX, endY, kStartColor, kEndColor, now, duration, true};
}

void TracerBuffer::Update(double gameClock) {
    if (!lines_) return;
    for (int i = 0; i < kCapacity; ++i) {
        TracerLine& line = lines_[i];
        if (line.active && gameClock - line.startTime > line.duration) {
            // The start time is left in place, since Add still reads it to find its position in
            // the ring.
            line.active = false;
            --liveCount_;
        }
    }
}

void TracerBuffer::Render() {
    if (liveCount_ <= 0 || !vertexBuffer_) return;
    GlDevice& device = *renderer_.GetDevice();
    if (!vertexBuffer_->created) renderer_.CreateResource(vertexBuffer_);
    GlVertexBuffer* buffer = vertexBuffer_->vertexBuffer.get();
    const uint32_t lockBytes = static_cast<uint32_t>(std::min(liveCount_, kCapacity)) * LINE_BYTES;
    auto* vertices = buffer ? static_cast<ColoredVertex*>(buffer->Lock(0, lockBytes, D3DLOCK_DISCARD)) : nullptr;
    if (!vertices) return;
    int written = 0;
    // Ended lines leave gaps, so written, not i, gives the place in the buffer. Three live lines
    // fill 3 * 32 = 96 bytes, exactly what was locked.
    for (int i = 0; i < kCapacity && written < liveCount_; ++i) {
        const TracerLine& line = lines_[i];
        if (!line.active) continue;
        vertices[2 * written] = ColoredVertex{line.startX, line.startY, 0.0f, line.startColor};
        vertices[2 * written + 1] = ColoredVertex{line.endX, line.endY, 0.0f, line.endColor};
        ++written;
    }
    buffer->Unlock();
    const uint32_t lighting = device.GetRenderState(D3DRS_LIGHTING);
    device.SetRenderState(D3DRS_LIGHTING, 0);
    device.SetTexture(0, nullptr);
    device.SetStreamSource(0, buffer, 0, sizeof(ColoredVertex));
    device.SetFVF(COLORED_VERTEX_FVF);
    device.DrawPrimitive(D3DPT_LINELIST, 0, static_cast<uint32_t>(written));
    device.SetRenderState(D3DRS_LIGHTING, lighting);
}
