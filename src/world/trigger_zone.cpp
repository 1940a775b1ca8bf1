/*
 * Turns trigger blocks into sensors and runs an action when the player touches them. The base
 * update polls the physics contacts and calls the virtual OnTouch; the derived triggers differ in
 * what they do there and when they latch. Targets are looked up by name at the moment of touch, so
 * they need not exist when the trigger is built.
 */
#include "world/trigger_zone.h"

#include "app/application.h"
#include "core/key_value_text.h"
#include "physics/body_user_data.h"
#include "physics/box2d_world.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "world/block.h"
#include "world/entity_manager.h"

TriggerZone::TriggerZone(Application& app, Block* block_) : Entity(app), block(block_) {
    type = ENTITY_GENERIC;
    const std::vector<std::string> pieces = SplitKeyValues(block->properties);
    // Pieces alternate between key and value; a key without a value at the end is ignored, and the
    // last of repeated keys wins.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i] == "name") name = pieces[i + 1];
        else if (pieces[i] == "target") target = pieces[i + 1];
    }
    // A block with more than one trigger flag keeps the sensor the first trigger made.
    if (block->body) return;
    const Vector2 m = block->Mean();
    phys::b2PolygonDef shape;
    shape.vertexCount = block->vertexCount;
    OutlineInMetres(block->vertices, block->vertexCount, shape.vertices);
    shape.friction = 0.2f;
    shape.restitution = 0.0f;
    shape.density = 0.0f;
    // A sensor reports contacts without pushing bodies away, so the player can walk through.
    shape.isSensor = true;
    shape.userData = nullptr;
    shape.filter = collision::FILTER_TRIGGER_ZONE;
    phys::b2BodyDef body;
    body.position.Set(m.x * METRES_PER_PIXEL, m.y * METRES_PER_PIXEL);
    body.allowSleep = true;
    block->body = app.physics->world->CreateBody(&body);
    if (block->body) block->body->CreateShape(&shape);
}

bool TriggerZone::ActivateTarget() {
    if (!manager) return false;
    Entity* entity = manager->FindByName(target);
    // A target that names nothing activates nothing.
    if (!entity) return false;
    // Passes on the entity's own answer, so false can also mean that it was found but did not act.
    return entity->Activate(this);
}

// The base ignores the latch and activates its target on every touch found.
void TriggerZone::OnTouch() { ActivateTarget(); }

void TriggerZone::Update() {
    phys::b2Shape* shape = block->Shape();
    if (!shape) return;
    // One matching contact is enough, since OnTouch needs no details of it.
    ContactRecord* found[1] = {};
    if (app.physics->FindContactIf(shape, found, IsPlayerContact)) OnTouch();
}

TriggerOnce::TriggerOnce(Application& app, Block* block) : TriggerZone(app, block) {
    type = ENTITY_TRIGGER_ONCE;
    latched = false;
}

void TriggerOnce::OnTouch() {
    if (latched) return;
    // Latches whether or not the target exists: the trigger has had its one chance.
    ActivateTarget();
    latched = true;
}

MissionTrigger::MissionTrigger(Application& app, Block* block) : TriggerZone(app, block) {
    type = ENTITY_TRIGGER_MISSION;
    latched = false;
    // Set after the base constructor has read the properties, so it replaces any target given
    // there.
    target = MISSION_ENTITY_NAME;
}

void MissionTrigger::OnTouch() {
    if (latched) return;
    // A failed activation leaves the trigger open, so a later touch tries again.
    if (ActivateTarget()) latched = true;
}

HintTrigger::HintTrigger(Block* block, Application& app) : TriggerZone(app, block) {
    type = ENTITY_TRIGGER_HINT;
    latched = false;
    const std::vector<std::string> pieces = SplitKeyValues(block->properties);
    // The base reads only name and target. Without a hint key, the text from a target key stays
    // and is shown.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2)
        if (pieces[i] == "hint") target = pieces[i + 1];
}

void HintTrigger::OnTouch() {
    if (latched) return;
    app.ShowHint(target);
    latched = true;
}

bool IsPlayerContact(const ContactRecord& record) {
    // The player may be either shape of the pair, so both are examined.
    for (const phys::b2Shape* shape : {record.shape1, record.shape2}) {
        if (!shape || !shape->GetBody()) continue;
        // The cast relies on each body's user data being null or a BodyUserData.
        const auto* data = static_cast<const BodyUserData*>(shape->GetBody()->GetUserData());
        if (data && data->kind == BODY_PLAYER) return true;
    }
    return false;
}
