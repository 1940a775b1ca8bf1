#pragma once

// A stationary gun emplacement: a static 32 x 32 pixel box that blocks movement and bullets, with
// its own pool of ten bullets and three looks (idle, firing, destroyed). It counts its cooldown
// down after it is placed and fires at its target body when it has one; nothing in a level gives
// it one.

#include "world/entity.h"

class BulletManager;
struct BodyUserData;
struct RenderResource;
namespace phys {
class b2Body;
}

enum TurretState {
    TURRET_IDLE = 0,
    TURRET_FIRING = 1,
    TURRET_DEAD = 2,
};

namespace turret {
constexpr const char* IDLE_TEXTURE = "enemy/turret_idle.png";
constexpr const char* FIRING_TEXTURE = "enemy/turret_fire.png";
constexpr const char* DEAD_TEXTURE = "enemy/turret_dead.png";
constexpr int START_COOLDOWN = 30;  // ticks
constexpr int FIRE_COOLDOWN = 60;   // ticks
constexpr int POOL_SIZE = 10;
constexpr float BULLET_LIFE = 30.0f;  // 1/60 s units
constexpr float HALF_SIZE = 16.0f;    // pixels
}  // namespace turret

class Turret : public Entity {
public:
    // x, y in level pixels. All three textures are loaded at once: a missing one ends the program.
    Turret(Application& app, float x, float y);
    ~Turret() override;

    void Update() override;
    void Render() override;

    // The texture of the current state.
    RenderResource* CurrentTexture() const;

    Application& application;
    BulletManager* pool = nullptr;
    phys::b2Body* body = nullptr;
    BodyUserData* bodyRecord = nullptr;
    int state = TURRET_IDLE;
    int cooldown = turret::START_COOLDOWN;
    RenderResource* idleTexture = nullptr;
    RenderResource* firingTexture = nullptr;
    RenderResource* deadTexture = nullptr;
    phys::b2Body* target = nullptr;  // nothing sets it in play
    float spread = 1.0f;             // metres

private:
    void Fire();
};
