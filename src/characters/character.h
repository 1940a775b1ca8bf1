#pragma once

// The common base of the fighting figures, player and enemy: the main body with its record, the
// animated model, the weapons carried, health and facing, the grab partner, the level's hit
// effects and perception board, and the probe segments (sensors) the derived controllers cast to
// feel ground, ledges, ladders and walls. The base creates no body, model or inventory and
// updates or draws nothing itself; the derived constructors create and fill the rest.

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/box2d_world.h"
#include "world/entity.h"

class CharacterModel;
class HitEffects;
class Inventory;
class PerceptionBoard;
class Sound;
struct BodyUserData;

// One probe segment, offsets in metres from the main body's position (they do not turn with it).
struct Sensor {
    phys::b2Vec2 start;
    phys::b2Vec2 end;
    phys::b2Vec2 hitPoint;   // world metres of the last stored hit
    phys::b2Vec2 hitNormal;  // surface normal of the last stored hit
    bool probed = false;     // probed with storing since the last ResetSensors
};

class Character : public Entity {
public:
    static constexpr int kShapeListCapacity = 512;

    // Finds the level's hit effects and perception board through the published entity manager
    // (both stay null without one, or without those entities).
    explicit Character(Application& app);
    ~Character() override;

    // The operations characters, actions and cutscene commands act through, in slot order after
    // Entity's eight.
    virtual void Die() = 0;
    // Kept for the slot layout; nothing overrides or calls them.
    virtual void ReservedHookC(void* first, void* second) {
        (void)first;
        (void)second;
    }
    // This character has been grabbed by `by`.
    virtual void OnGrabbed(Character* by) { (void)by; }
    // A grab has ended: 0 let go, 1 killed and thrown.
    virtual void OnReleased(int how) { (void)how; }
    // The holder forgets the character it holds.
    virtual void ReleaseGrab() {}
    virtual void ReservedHookD(void* first, void* second) {
        (void)first;
        (void)second;
    }
    // A blow or other direct damage: health falls by `amount`; no death check here (the derived
    // classes look at health in their own update).
    virtual void TakeHit(float amount, int kind, Entity* source);

    // Room for one area query's shapes, kShapeListCapacity of them (the derived constructor calls it).
    void AllocateShapeList();
    // The shapes within the half sizes (metres) around the main body, into the shape list (at
    // most its capacity); the count is kept and returned.
    int QueryNearbyShapes(float halfWidth, float halfHeight);
    // Clears every sensor's probed flag; early in the update, before probing.
    void ResetSensors();
    // Appends a sensor from `start` to `end`, metres relative to the body position; returns its index.
    int AddSensor(phys::b2Vec2 start, phys::b2Vec2 end);
    // +1 facing right, -1 facing left.
    float FacingSign() const { return facing ? 1.0f : -1.0f; }
    // Casts sensor `index` through the shape list (in list order, the first shape that passes the
    // filter and that the segment meets, not the nearest). With `store` the sensor is marked probed
    // and a hit's point and normal are kept in it. Returns the shape hit, or none.
    phys::b2Shape* ProbeSensor(int index, int16_t groupKey, bool groupIncluded, int16_t categoryMask, bool store);

    Application& application;
    phys::b2Body* body = nullptr;
    BodyUserData* bodyRecord = nullptr;
    CharacterModel* model = nullptr;
    Inventory* inventory = nullptr;
    HitEffects* hitEffects = nullptr;
    PerceptionBoard* perceptionBoard = nullptr;
    Sound* stepSounds[2] = {nullptr, nullptr};
    uint8_t facing = 1;  // 1 facing right (+x), 0 facing left
    float health = 0.0f;
    uint8_t godMode = 0;
    Character* grabPartner = nullptr;
    std::unique_ptr<phys::b2Shape*[]> shapeList;  // the owner's latest area query
    int shapeListCapacity = 0;
    int shapeCount = 0;
    std::vector<Sensor> sensors;
    float probeFraction = 0.0f;
    phys::b2Vec2 probeNormal;
};
