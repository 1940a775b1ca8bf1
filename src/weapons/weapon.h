#pragma once

// One firearm. It lies in the level as a small dynamic box that can be picked up, or it is carried
// in a character's inventory, which places it along the holder's forearm every tick (it then
// takes no part in collisions). It fires real bullets from its own pool, posts each shot for the
// enemies to hear, plays its shot and reload sounds where it is, and (pistol and submachine gun)
// shows a muzzle flash and a tracer.
//
// Weapons update after their holders (update order 100): a trigger pulled or a placement made by
// the holder in a tick takes effect in the same tick.

#include <memory>

#include "physics/body_user_data.h"
#include "physics/box2d_body.h"
#include "weapons/weapon_kind.h"
#include "world/entity.h"

class BulletManager;
class PerceptionBoard;
class Sound;
struct RenderResource;

class Weapon : public Entity {
public:
    // The muzzle in the body's frame, every kind.
    static constexpr float kMuzzleX = 0.595f, kMuzzleY = -0.1f;
    // Where a new weapon's body waits until it is placed, metres.
    static constexpr float kStartX = 16.0f, kStartY = -50.0f;

    // Ammunition from the record's magazine count m: a full magazine and capacity x (m - 1) in
    // reserve, at most the maximum; a count below 1 counts as 1.
    Weapon(Application& app, const WeaponKind& kind, int magazines);
    ~Weapon() override;

    void Update() override;
    // Drawn by itself only while no character carries it.
    void Render() override;

    // A shot, when rounds are loaded and the cooldown has run out.
    virtual void Fire();
    // Fills the magazine from the reserve, when it is not full, there is a reserve and the
    // cooldown has run out; no shot until the reload time has passed.
    virtual void Reload();
    virtual void RenderEffects() {}
    virtual void UpdateEffects() {}
    // Muzzle flash and tracer of the last shot, at the pool's most recently fired bullet.
    virtual void EmitShotEffects() {}
    // The sprite over the body's box, then the bullets and effects.
    virtual void RenderSprite();
    // Moves the body (metres, radians) and stops it; a new facing flag (1: the holder faces left)
    // starts the box's vertex list two corners later, which flips the sprite in the body frame.
    virtual void Place(const phys::b2Vec2& position, float angle, bool facingLeft);

    // The muzzle in pixels and the shot direction for a spread angle r, as Fire computes them.
    phys::b2Vec2 MuzzlePoint() const;
    float ShotAngle(float spread) const;
    phys::b2PolygonShape* Shape() const;

    const WeaponKind& kind;
    Sound* shotSound = nullptr;
    Sound* reloadSound = nullptr;
    RenderResource* texture = nullptr;
    int reserve = 0;
    int loaded = 0;
    double cooldown = 0.0;  // game seconds
    bool facingLeft = false;
    bool held = false;
    bool trigger = false;
    float spread = 0.0f;  // the accumulator, radians
    std::unique_ptr<BulletManager> pool;
    PerceptionBoard* board = nullptr;  // the level's
    phys::b2Body* body = nullptr;
    std::unique_ptr<BodyUserData> userData;
    bool playerShot = true;  // the shot event names the player

protected:
    // The body's position in pixels.
    phys::b2Vec2 PixelPosition() const;
};

// A kind by its number: Pistol, Smg or SilencedPistol; none for any other number.
std::unique_ptr<Weapon> MakeWeapon(Application& app, int type, int magazines);
