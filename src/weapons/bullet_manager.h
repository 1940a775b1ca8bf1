#pragma once

// A weapon's or turret's fixed pool of bullets. A bullet is a real physics body, a small
// triangular sensor flown by the world at 5 m/s (1000 pixels per game second, the world being
// stepped with ten times the tick). Each tick the pool ages its bullets, cancels gravity on them,
// finds each one's first new contact in the world's contact buffer, pushes the body touched,
// parks the bullet far away and asks the level's hit effects for the touched shape's effect. A
// bullet carries no damage: characters read the same contacts to hurt themselves.
//
// The pool has the entity layout but is never added to a manager: its owner calls Update from its
// own update and Render from its own drawing.

#include <memory>
#include <vector>

#include "physics/body_user_data.h"
#include "physics/box2d_body.h"
#include "world/entity.h"

class HitEffects;
struct ContactRecord;
struct RenderResource;

class BulletManager;

struct BulletSlot {
    phys::b2Body* body = nullptr;  // while live
    phys::b2Vec2 launchVelocity;   // m/s, right after launch
    BulletManager* pool = nullptr;
    float life = 0;  // 1/60 s units; a parked bullet gets 1
    bool live = false;
};

class BulletManager : public Entity {
public:
    static constexpr float kSpeed = 5.0f;           // m/s
    static constexpr float kMass = 2.0f;            // kg
    static constexpr float kImpulseFactor = 0.5f;   // of the launch velocity, given to the body hit
    static constexpr float kSpriteHalfSize = 2.0f;  // pixels

    // `owner` is whoever fires (none for a weapon lying in the level); the contact filter keeps a
    // bullet off every body of the same owner.
    BulletManager(Application& app, Entity* owner, int slotCount);
    ~BulletManager() override;

    // A bullet of `life` (1/60 s units) from (x, y) pixels along (dx, dy) (any length). None when
    // every slot is live or the direction has no length.
    phys::b2Body* Fire(float life, float x, float y, float dx, float dy);
    void Update() override;
    // Each live bullet as a 4 x 4 pixel sprite, lighting off for the draw and restored after.
    void Render() override;

    const BulletSlot& LastFired() const { return slots[static_cast<size_t>(lastFired)]; }
    int LiveCount() const;

    std::vector<BulletSlot> slots;
    int lastFired = 0;
    // Bullets launched from now on are made of these; the inventory changes the mask on pick-up.
    phys::b2PolygonDef shapeDef;
    phys::b2BodyDef bodyDef;
    // One record shared by every bullet of the pool: its owner is the current holder.
    std::unique_ptr<BodyUserData> userData;
    HitEffects* hitEffects = nullptr;
    RenderResource* texture = nullptr;
    phys::b2World* world = nullptr;

private:
    void Hit(int index, BulletSlot& slot, const ContactRecord& record);
};
