// The particle emitter: fixed slots, bursts into the lowest free ones, one point-list draw.

#include "render/particle_emitter.h"

#include <algorithm>

#include "core/random.h"
#include "platform/gl_device.h"
#include "render/render_resource.h"
#include "render/renderer.h"

namespace {

// Buffer length, lock size and stream stride are all built from this one value, so they agree on
// the vertex layout.
constexpr uint32_t PARTICLE_VERTEX_BYTES = sizeof(ParticleVertex);
// Sizes are given in 500ths of the viewport height.
constexpr float SIZE_UNITS = 500.0f;

}  // namespace

ParticleEmitter::ParticleEmitter(Renderer& renderer) : renderer_(renderer) {}

ParticleEmitter::~ParticleEmitter() {
    renderer_.ReleaseResource(texture_);
    renderer_.ReleaseResource(vertexBuffer_);
}

void ParticleEmitter::SetMaxParticles(int count) {
    count = std::max(count, 0);
    // The new array starts with every slot inactive, which is why the live count restarts at 0;
    // particles in flight are dropped.
    particles_ = std::make_unique<Particle[]>(static_cast<size_t>(count));
    maxParticles_ = count;
    liveCount_ = 0;
    // A buffer of no bytes cannot be made (nor made again after a device reset): an emitter
    // without slots has none.
    if (count == 0) {
        renderer_.ReleaseResource(vertexBuffer_);
        return;
    }
    if (vertexBuffer_) {
        // Gives up the device object but keeps the record, so vertexBuffer_ stays valid and takes
        // the new size below.
        renderer_.DestroyResource(vertexBuffer_);
    } else {
        auto record = std::make_unique<RenderResource>();
        record->kind = RESOURCE_VERTEX_BUFFER;
        vertexBuffer_ = renderer_.AddResource(std::move(record));
    }
    vertexBuffer_->vertexBufferKey = VertexBufferKey{static_cast<uint32_t>(count) * PARTICLE_VERTEX_BYTES,
                                                     D3DUSAGE_DYNAMIC | D3DUSAGE_POINTS | D3DUSAGE_WRITEONLY,
                                                     PARTICLE_VERTEX_FVF, D3DPOOL_DEFAULT};
    renderer_.CreateResource(vertexBuffer_);
}

void ParticleEmitter::SetTexture(const std::string& fileName) {
    if (texture_ && texture_->name == fileName) return;
    // The record is shared by name with other holders: give it back and take the new name's
    // record rather than renaming one that others still draw with.
    renderer_.ReleaseResource(texture_);
    texture_ = renderer_.LoadTexture(fileName);
    renderer_.CreateResource(texture_);
}

void ParticleEmitter::Update(double dt) {
    // Ends as the lowest slot that was inactive before this tick, or maxParticles_ when there was
    // none. A particle dying in this pass does not lower it.
    int free = maxParticles_;
    for (int j = 0; j < maxParticles_; ++j) {
        Particle& p = particles_[j];
        if (!p.active) {
            if (j < free) free = j;
            continue;
        }
        // At dt = 1/60 the factor is 1: velocity 2 with acceleration 0.5 moves 2 pixels this tick
        // and 2.5 the next.
        p.x += static_cast<float>(dt * p.velocityX) * 60.0f;
        p.y += static_cast<float>(dt * p.velocityY) * 60.0f;
        p.velocityX += static_cast<float>(dt * accelerationX) * 60.0f;
        p.velocityY += static_cast<float>(dt * accelerationY) * 60.0f;
        p.life -= dt;
        if (p.life <= 0) {
            p.active = false;
            --liveCount_;
        }
    }
    timer += dt;
    // With no free slot the timer keeps its value, so a due burst goes off on the first later tick
    // that starts with one. After a burst the timer restarts at 0 and the time beyond the interval
    // is dropped.
    if (!(timer > interval) || free == maxParticles_) return;
    BurstFrom(free);
    timer = 0.0;
}

void ParticleEmitter::Burst() {
    for (int j = 0; j < maxParticles_; ++j)
        if (!particles_[j].active) {
            BurstFrom(j);
            return;
        }
}

void ParticleEmitter::BurstFrom(int slot) {
    // With emissionCount 1 a repeating emitter fills slots at k = 0 and 1, then stops. A one-shot
    // emitter keeps k at 0 and counts emissionCount down 1, 0, -1; if the slots run out first, the
    // remainder waits for a later burst.
    for (int k = 0; emissionCount >= k && slot < maxParticles_; ++slot) {
        Particle& p = particles_[slot];
        if (p.active) continue;
        p.active = true;
        p.x = x;
        p.y = y;
        p.life = lifetime;
        // Drawn before x on purpose: swapping the two lines would give each axis the other's
        // random number.
        p.velocityY = velocityY + RandomRange(-spread, spread);
        p.velocityX = velocityX + RandomRange(-spread, spread);
        if (oneShot)
            --emissionCount;
        else
            ++k;
        ++liveCount_;
    }
}

int ParticleEmitter::FillVertices(ParticleVertex* out) const {
    int written = 0;
    for (int j = 0; j < maxParticles_ && written < liveCount_; ++j) {
        const Particle& p = particles_[j];
        if (!p.active) continue;
        // Birth size 20, death size 10 and half the lifetime left give 10 + 0.5 * 10 = 15, written
        // as 15 / 500 = 0.03.
        const float size = static_cast<float>(deathSize + (p.life / lifetime) * (birthSize - deathSize)) / SIZE_UNITS;
        out[written++] = ParticleVertex{p.x, p.y, 0.0f, size, color};
    }
    return written;
}

uint32_t ParticleEmitter::LockBytes() const {
    // FillVertices stops at liveCount_ points, so its writes fit the locked range. The two limits
    // must change together.
    if (liveCount_ >= maxParticles_) return static_cast<uint32_t>(maxParticles_) * PARTICLE_VERTEX_BYTES;
    return static_cast<uint32_t>(liveCount_) * PARTICLE_VERTEX_BYTES;
}

void ParticleEmitter::Render() {
    if (liveCount_ <= 0 || !vertexBuffer_) return;
    GlDevice& device = *renderer_.GetDevice();
    if (texture_ && !texture_->created) renderer_.CreateResource(texture_);
    device.SetTexture(0, texture_ ? texture_->texture.get() : nullptr);
    const uint32_t lighting = device.GetRenderState(D3DRS_LIGHTING);
    device.SetRenderState(D3DRS_LIGHTING, 0);

    if (!vertexBuffer_->created) renderer_.CreateResource(vertexBuffer_);
    GlVertexBuffer* buffer = vertexBuffer_->vertexBuffer.get();
    auto* vertices = buffer ? static_cast<ParticleVertex*>(buffer->Lock(0, LockBytes(), D3DLOCK_DISCARD)) : nullptr;
    if (vertices) {
        const int written = FillVertices(vertices);
        buffer->Unlock();
        device.SetStreamSource(0, buffer, 0, PARTICLE_VERTEX_BYTES);
        device.SetFVF(PARTICLE_VERTEX_FVF);
        device.DrawPrimitive(D3DPT_POINTLIST, 0, static_cast<uint32_t>(written));
    }
    device.SetRenderState(D3DRS_LIGHTING, lighting);
}
