#pragma once

// The level's one entity that shows bullet impacts: per effect id a sound and a particle emitter.
// A bullet that touches a shape whose hit-effect id is not 0 asks Spawn for that effect; the
// sound restarts at the hit, the emitter bursts there against the bullet's motion, and the impact
// is posted for the enemies to notice.

#include <memory>
#include <vector>

#include "world/entity.h"

class ParticleEmitter;
class PerceptionBoard;
class Sound;

class HitEffects : public Entity {
public:
    struct Effect {
        Sound* sound = nullptr;  // deleted through the sound system
        std::unique_ptr<ParticleEmitter> emitter;
        float eventRadius = 0;  // pixels
        float eventTime = 0;    // seconds
    };

    // The effects of ids HIT_SMOKE and HIT_BLOOD, in id order.
    HitEffects(Application& app, EntityManager& manager);
    ~HitEffects() override;

    void BuildEffects();
    // The effect `id` at p (pixels): sound placed and restarted, count + 1 particles at p with the
    // base velocity -direction at once (two hits in a tick burst at their own points), and the
    // impact posted. Ids without an effect are ignored.
    void Spawn(int id, float x, float y, float directionX, float directionY, int count);

    void Update() override;
    void Render() override;

    // The effect of an id, or none.
    Effect* Find(int id);

    std::vector<Effect> effects;
    PerceptionBoard* board = nullptr;  // the level's
};
