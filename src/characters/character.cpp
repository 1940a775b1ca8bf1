/*
 * Keeps the health of a fighting figure and lets it feel its surroundings with probe segments. The
 * shape list must be allocated first; an update then resets the sensors, queries the shapes around
 * the body and probes. ProbeSensor tests only the shapes the last query left in the list, so the
 * query has to come before it and its box has to cover the segments.
 */
#include "characters/character.h"

#include "app/application.h"
#include "physics/physics_world.h"
#include "physics/segment_tests.h"
#include "weapons/hit_effects.h"
#include "world/entity_manager.h"
#include "world/perception_board.h"

Character::Character(Application& app) : Entity(app), application(app) {
    // Looked up only in this constructor, so both entities must be in the published manager before
    // the character is made.
    if (EntityManager* manager = EntityManager::Published(app)) {
        hitEffects = static_cast<HitEffects*>(manager->FindByType(ENTITY_HIT_EFFECTS));
        perceptionBoard = static_cast<PerceptionBoard*>(manager->FindByType(ENTITY_PERCEPTION));
    }
}

Character::~Character() = default;

void Character::TakeHit(float amount, int kind, Entity* source) {
    (void)kind;
    (void)source;
    health -= amount;
}

void Character::AllocateShapeList() {
    shapeList = std::make_unique<phys::b2Shape*[]>(kShapeListCapacity);
    shapeListCapacity = kShapeListCapacity;
    shapeCount = 0;
}

int Character::QueryNearbyShapes(float halfWidth, float halfHeight) {
    // Cleared before the early return, so a query that cannot run leaves ProbeSensor an empty list
    // and not the shapes of an earlier one.
    shapeCount = 0;
    if (!body || !shapeList) return 0;
    const phys::b2Vec2 at = body->GetPosition();
    phys::b2AABB box;
    box.lowerBound.Set(at.x - halfWidth, at.y - halfHeight);
    box.upperBound.Set(at.x + halfWidth, at.y + halfHeight);
    shapeCount = app.physics->world->Query(box, shapeList.get(), shapeListCapacity);
    return shapeCount;
}

void Character::ResetSensors() {
    for (Sensor& sensor : sensors) sensor.probed = false;
}

int Character::AddSensor(phys::b2Vec2 start, phys::b2Vec2 end) {
    Sensor sensor;
    sensor.start = start;
    sensor.end = end;
    sensors.push_back(sensor);
    return static_cast<int>(sensors.size()) - 1;
}

phys::b2Shape* Character::ProbeSensor(int index, int16_t groupKey, bool groupIncluded, int16_t categoryMask,
                                      bool store) {
    if (index < 0 || index >= static_cast<int>(sensors.size()) || !body) return nullptr;
    Sensor& sensor = sensors[index];
    const phys::b2Vec2 at = body->GetPosition();
    phys::b2Segment segment;
    segment.p1 = at + sensor.start;
    segment.p2 = at + sensor.end;
    const int count = shapeList ? shapeCount : 0;
    phys::b2Shape* hit = FirstShapeHitBySegment(shapeList.get(), count, &probeFraction, &probeNormal, groupKey,
                                                groupIncluded, static_cast<uint16_t>(categoryMask), segment);
    if (!store) return hit;
    // Set on a miss too, while the old point and normal stay, so `probed` alone does not tell that
    // they are fresh.
    sensor.probed = true;
    if (hit) {
        // A fraction of 0.25 on a segment from (0, 0) to (0, -2) gives (0, -0.5).
        sensor.hitPoint = segment.p1 + probeFraction * (segment.p2 - segment.p1);
        sensor.hitNormal = probeNormal;
    }
    return hit;
}
