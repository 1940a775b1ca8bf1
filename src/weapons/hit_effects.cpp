// Hit effects: smoke on level blocks, a red flare on body parts.

#include "weapons/hit_effects.h"

#include "app/application.h"
#include "audio/sound_system.h"
#include "physics/body_user_data.h"
#include "render/particle_emitter.h"
#include "render/renderer.h"
#include "weapons/shot_events.h"
#include "world/entity_manager.h"
#include "world/perception_board.h"

namespace {

// The rows below fill these fields by position, so reordering the fields means reordering every
// row.
struct EffectRow {
    const char* texture;
    uint32_t color;
    int maxParticles;
    double life;
    float birthSize, deathSize, spread;
    const char* sound;
    float eventRadius, eventTime;
};

// Entry i is the effect of id HIT_SMOKE + i.
constexpr EffectRow EFFECT_ROWS[] = {
    {"other/fx/smoke1.tga", 0xDDFFFFFFu, 1000, 0.2, 2.5f, 15.0f, 0.1f, "sound/bullethit_default.wav", 190.0f, 0.25f},
    {"other/fx/flare.dds", 0xFF880000u, 1000, 0.5, 12.5f, 5.0f, 0.2f, "sound/bullethit_default.wav", 120.0f, 0.25f},
};

}  // namespace

HitEffects::HitEffects(Application& app, EntityManager& manager) : Entity(app) {
    // Looked up once, so the board has to be in the manager before this entity is built. A null
    // result is kept, and PostBulletHit then drops every impact.
    board = static_cast<PerceptionBoard*>(manager.FindByType(ENTITY_PERCEPTION));
    BuildEffects();
    type = ENTITY_HIT_EFFECTS;
}

HitEffects::~HitEffects() {
    for (Effect& effect : effects) {
        // The emitter would go with the vector anyway, but the sound is a plain pointer that only
        // DeleteSound gives back.
        effect.emitter.reset();
        app.sound->DeleteSound(effect.sound);
    }
}

void HitEffects::BuildEffects() {
    for (const EffectRow& row : EFFECT_ROWS) {
        Effect effect;
        app.sound->CreateSound(row.sound, false, effect.sound, true, SOUNDCAT_SOUND);
        effect.emitter = std::make_unique<ParticleEmitter>(*app.renderer);
        ParticleEmitter& e = *effect.emitter;
        e.SetMaxParticles(row.maxParticles);
        e.SetTexture(row.texture);
        e.color = row.color;
        e.lifetime = row.life;
        e.birthSize = row.birthSize;
        e.deathSize = row.deathSize;
        e.spread = row.spread;
        e.oneShot = true;
        e.interval = 0;
        // Idle until the first hit: the default count would burst at (0, 0) on the first tick.
        e.emissionCount = -1;
        effect.eventRadius = row.eventRadius;
        effect.eventTime = row.eventTime;
        // Moved because the emitter is a unique_ptr and cannot be copied. Pushing in row order is
        // what lets Find turn an id into an index.
        effects.push_back(std::move(effect));
    }
}

// With two rows, HIT_SMOKE + 1 gives index 1, while HIT_SMOKE - 1 and HIT_SMOKE + 2 give null. The
// pointer is into the vector, so it holds only while effects is not resized.
HitEffects::Effect* HitEffects::Find(int id) {
    const int index = id - HIT_SMOKE;
    if (index < 0 || index >= static_cast<int>(effects.size())) return nullptr;
    return &effects[static_cast<size_t>(index)];
}

void HitEffects::Spawn(int id, float x, float y, float directionX, float directionY, int count) {
    Effect* effect = Find(id);
    if (!effect) return;
    // Each effect has a single sound, so a second hit of the same id moves and restarts it,
    // cutting off the first.
    effect->sound->SetPosition(x, y);
    effect->sound->Play();
    ParticleEmitter& e = *effect->emitter;
    e.x = x;
    e.y = y;
    // Particles fly back towards the shooter: a direction of (3, -1) gives a base velocity of (-3,
    // 1). Burst takes no arguments, so place, velocity and count must all be set before it.
    e.velocityX = -directionX;
    e.velocityY = -directionY;
    e.emissionCount = count;
    e.Burst();
    // What found no free slot is dropped, not emitted on a later tick.
    e.emissionCount = -1;
    PostBulletHit(board, x, y, effect->eventRadius, effect->eventTime);
}

void HitEffects::Update() {
    // Spawn leaves the emission count at -1, so this only carries on particles that are already
    // born.
    for (Effect& effect : effects) effect.emitter->Update(app.tickDt);
}

void HitEffects::Render() {
    for (Effect& effect : effects) effect.emitter->Render();
}
