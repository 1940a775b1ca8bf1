#pragma once

// A fixed array of particles that move under a constant acceleration, age and die, emitted in
// bursts with a random velocity spread and drawn as point sprites: one dynamic vertex buffer, one
// draw call. The owner writes the parameters directly, calls Update once per fixed tick and Render
// from its world pass.
//
// Units: positions in world pixels; velocities in pixels per 1/60 s and accelerations in pixels per
// 1/60 s per 1/60 s (a tick scales them by its seconds x 60); times in game seconds.

#include <cstdint>
#include <memory>
#include <string>

#include "render/vertex_formats.h"

class Renderer;
struct RenderResource;

struct Particle {
    float x = 0, y = 0;
    float velocityX = 0, velocityY = 0;
    double life = 0;  // seconds left
    bool active = false;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(Renderer& renderer);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // `count` zeroed particles (below 0 counts as 0) and a vertex buffer of that many points,
    // created at once. An emitter of 0 particles never emits.
    void SetMaxParticles(int count);
    // The sprite texture, shared with every holder of the same file name and created at once.
    void SetTexture(const std::string& fileName);

    // One fixed tick of `dt` game seconds: live particles move (with the old velocity), speed up
    // and age; then, when the timer passes the interval and a slot was free before the tick, a
    // burst.
    void Update(double dt);
    // A burst now: emissionCount + 1 particles at the emission position into the lowest free
    // slots (a one-shot emitter is left with emissionCount -1). Each gets the base velocity plus
    // RandomRange(-spread, spread) on y, then on x.
    void Burst();
    // Draws the live particles, lighting off for the draw and restored after.
    void Render();

    // The points Render sends, in slot order: writes at most MaxParticles vertices, returns how
    // many. The size runs from birthSize / 500 at birth to deathSize / 500 at death, a fraction of
    // the viewport height.
    int FillVertices(ParticleVertex* out) const;
    // Bytes Render locks: the whole buffer when every slot is live, else the live points only.
    uint32_t LockBytes() const;

    int MaxParticles() const { return maxParticles_; }
    int LiveCount() const { return liveCount_; }
    const Particle* Particles() const { return particles_.get(); }
    RenderResource* Texture() const { return texture_; }
    RenderResource* VertexBuffer() const { return vertexBuffer_; }

    // Parameters, written by the owner between calls.
    uint32_t color = 0xFFFFFFFFu;  // ARGB of every particle
    double lifetime = 10.0;
    float spread = 1.0f;
    int emissionCount = 1;  // a burst emits emissionCount + 1
    double interval = 10.0;
    double timer = 0.0;
    float birthSize = 1.0f;
    float deathSize = 1.0f;
    bool oneShot = false;
    float accelerationX = 0, accelerationY = 0;
    float x = 0, y = 0;                  // emission position
    float velocityX = 0, velocityY = 0;  // base velocity

private:
    void BurstFrom(int slot);

    Renderer& renderer_;
    RenderResource* texture_ = nullptr;
    RenderResource* vertexBuffer_ = nullptr;
    std::unique_ptr<Particle[]> particles_;
    int maxParticles_ = 0;
    int liveCount_ = 0;
};
