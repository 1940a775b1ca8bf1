// The player's construction, body, sensors, death and small operations.
#include "characters/player.h"

#include <cstdlib>

#include "app/application.h"
#include "audio/sound_system.h"
#include "characters/character_model.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "physics/game_contact_filter.h"
#include "physics/physics_world.h"
#include "weapons/inventory.h"
#include "world/perception_board.h"

namespace {

// The one contact filter of the run: the first player installs it and every later one again.
GameContactFilter& ContactFilter() {
    // Static because the world keeps only the filter's address, which must stay valid after the
    // player that installed it is gone.
    static GameContactFilter filter;
    return filter;
}

// The sensors, start and end relative to the body origin (metres), in index order.
const phys::b2Vec2 SENSORS[13][2] = {
    {{-1.0f, 1.25f}, {-0.75f, -0.75f}},   // 0, 1: vault, low probe ahead
    {{1.0f, 1.25f}, {0.75f, -0.75f}},
    {{-0.75f, 0.7f}, {-1.2f, -1.65f}},    // 2, 3: ladder grab; vault, high probe ahead
    {{0.75f, 0.7f}, {1.2f, -1.65f}},
    {{0.85f, 1.6f}, {-0.6f, 1.7f}},       // 4, 5: not probed
    {{-0.85f, 1.6f}, {0.6f, 1.7f}},
    {{-1.25f, 1.65f}, {-0.75f, -1.65f}},  // 6, 7: climb; ladder exit behind
    {{1.25f, 1.65f}, {0.75f, -1.65f}},
    {{0.0f, 1.55f}, {0.0f, 1.65f}},       // 8: not probed
    {{-0.6f, -1.55f}, {-1.25f, -1.8f}},   // 9, 10: head room at the top of a ladder
    {{0.6f, -1.55f}, {1.25f, -1.8f}},
    {{-0.75f, 1.25f}, {-2.0f, -0.75f}},   // 11, 12: punch and the "Grab" item
    {{0.75f, 1.25f}, {2.0f, -0.75f}},
};

}  // namespace

Player::Player(Application& app, float x, float y) : Character(app), appliedHits(*app.physics) {
    type = ENTITY_PLAYER;
    facing = 1;
    health = 100.0f;
    timeScaleRamp.currentValue = 1.0f;
    timeScaleRamp.targetValue = 1.0f;

    // Made first, since the model and the main body are both given its address. The later steps
    // depend on order too: Ragdoll() needs the model, and the inventory is handed the finished
    // body.
    bodyRecord = new BodyUserData{"Player", nullptr, this, BODY_PLAYER};

    model = new CharacterModel(app, phys::b2Vec2(x * 0.05f, y * 0.05f), player::TEXTURE, bodyRecord);
    // The live parts are touched only by bullets.
    Ragdoll()->EnablePartCollision(false);
    Ragdoll()->SetPartCategory(collision::CATEGORY_LIVING_PLAYER_PART);
    Ragdoll()->SetPartMask(collision::MASK_LIVING_PART);

    SoundSystem& sound = *app.sound;
    sound.CreateSound("sound/step_l.wav", false, stepSounds[0], true, SOUNDCAT_SOUND);
    sound.CreateSound("sound/step_r.wav", false, stepSounds[1], true, SOUNDCAT_SOUND);
    sound.CreateSound("sound/vo/pl_die_1.wav", false, deathSound, true, SOUNDCAT_SOUND);
    sound.CreateSound("sound/vo/pl_pain_2.wav", false, painSound1, true, SOUNDCAT_SOUND);
    sound.CreateSound("sound/vo/pl_pain_2.wav", false, painSound2, true, SOUNDCAT_SOUND);

    CreateBody(x, y);
    inventory = new Inventory(app, this, true, body);
    app.physics->world->SetContactFilter(&ContactFilter());
    AllocateShapeList();
    CreateSensors();
}

void Player::CreateBody(float x, float y) {
    phys::b2BodyDef def;
    def.position.Set(x * 0.05f, y * 0.05f);
    // The mass is set here and never recomputed from the shapes, so changing their densities below
    // does not change how the player reacts to impulses.
    def.massData.mass = player::MASS;
    def.fixedRotation = true;
    // The body stays in the simulation while standing still, so a velocity set directly takes
    // effect without waking it first.
    def.allowSleep = false;
    def.userData = bodyRecord;
    body = app.physics->world->CreateBody(&def);

    phys::b2CircleDef circle;
    // Both shapes end 0.8 m below the origin, while the ground probe holds the origin 1.6 m up.
    // That leaves a gap of 0.8 m under them, so in normal standing they do not carry the player.
    circle.radius = 0.8f;
    circle.friction = 0.9f;
    circle.density = 1.5f;
    circle.filter = collision::FILTER_PLAYER_BODY;
    body->CreateShape(&circle);

    phys::b2PolygonDef trapezoid;
    trapezoid.vertexCount = 4;
    trapezoid.vertices[0].Set(-0.8f, -1.6f);
    trapezoid.vertices[1].Set(0.8f, -1.6f);
    trapezoid.vertices[2].Set(0.2f, 0.8f);
    trapezoid.vertices[3].Set(-0.2f, 0.8f);
    trapezoid.friction = 0.01f;
    trapezoid.density = 1.5f;
    trapezoid.filter = collision::FILTER_PLAYER_BODY;
    // Newest first: the polygon is the body's first shape, the one enemies' sight reads.
    body->CreateShape(&trapezoid);
}

void Player::CreateSensors() {
    // A sensor's index is its row in the table, so inserting or reordering rows would shift the
    // numbers the probes use.
    for (const auto& sensor : SENSORS) AddSensor(sensor[0], sensor[1]);
}

// The record goes after the model and the body, which were both given its address, so neither is
// left with a dangling pointer while it is being destroyed.
Player::~Player() {
    delete inventory;
    inventory = nullptr;
    delete model;
    model = nullptr;
    app.physics->world->DestroyBody(body);
    body = nullptr;
    delete bodyRecord;
    bodyRecord = nullptr;
    SoundSystem& sound = *app.sound;
    sound.DeleteSound(stepSounds[0]);
    sound.DeleteSound(stepSounds[1]);
    sound.DeleteSound(deathSound);
    sound.DeleteSound(painSound1);
    sound.DeleteSound(painSound2);
}

void Player::Die() {
    // A second call does nothing, so the sound, the perception event and the weapon drop happen
    // once per death.
    if (dead) return;
    if (deathSound) deathSound->Play();
    const phys::b2Vec2 at = body->GetPosition();
    if (perceptionBoard) perceptionBoard->Post(PERCEPT_PLAYER_DIED, at.x * 20, at.y * 20, 1000.0f, 2.0f);

    RagdollBody& ragdoll = *Ragdoll();
    ragdoll.SetPartMask(collision::MASK_DEAD_PART);
    ragdoll.EnablePartCollision(true);
    ragdoll.parts[ragdoll::PART_INDEX_TORSO]->SetAngularVelocity(0.0f);
    // From here physics moves the parts instead of the animation pose; the mask and collision set
    // above let the falling body meet the world.
    ragdoll.poseDrivesParts = 0;

    for (phys::b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext()) {
        phys::b2FilterData filter = shape->GetFilterData();
        filter.maskBits = collision::MASK_DEAD_PLAYER;
        shape->SetFilterData(filter);
        // Changing the filter data alone does not revisit pairs the world has already matched, so
        // each shape is filtered again.
        app.physics->world->Refilter(shape);
    }
    inventory->DropAll();

    // Any action under way is abandoned and its locks are released, so no half-finished state
    // outlasts the death. The wanted weapon becomes -1, bare hands, to match the emptied
    // inventory.
    weaponReady = 0.0f;
    wantedWeapon = -1;
    dead = true;
    SetModelFlag(MODEL_LADDER, false);
    actionTimer = 0.0f;
    action = ACTION_NONE;
    controlLock = false;
    actionStarted = false;
}

// Clears the player's side only: the model flag and `holding` change together, while
// `actionObject` keeps its value.
void Player::ReleaseGrab() {
    SetModelFlag(MODEL_HOLDING, false);
    holding = false;
}

void Player::ApplyJumpImpulse(float impulse) {
    const phys::b2Vec2 at = body->GetPosition();
    // The point lies straight below the origin, in line with the push, so it adds no spin. An
    // impulse of 10 changes the speed by 10 / 8.78 = 1.14 m/s upward, whatever the speed was
    // before.
    body->ApplyImpulse(phys::b2Vec2(0.0f, -impulse), phys::b2Vec2(at.x, at.y + 32.0f));
}

void Player::PlayPainSound() {
    Sound* pain = std::rand() % 2 == 0 ? painSound1 : painSound2;
    if (pain) pain->Play();
}

RagdollBody* Player::Ragdoll() const { return model->skeleton->body.get(); }
Skeleton* Player::Rig() const { return model->skeleton.get(); }
bool Player::ModelFlag(uint32_t bit) const { return (model->flags & bit) != 0; }
void Player::SetModelFlag(uint32_t bit, bool on) {
    if (on) {
        model->flags |= bit;
    } else {
        model->flags &= ~bit;
    }
}

phys::b2Vec2 Player::Velocity() const { return body->GetLinearVelocity(); }
void Player::SetVelocity(float vx, float vy) { body->SetLinearVelocity(phys::b2Vec2(vx, vy)); }

void Player::SetFriction(float friction) {
    // Overwrites the different frictions CreateBody gave the circle (0.9) and the polygon (0.01)
    // with one value for both.
    for (phys::b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext()) shape->SetFriction(friction);
}

void Player::SetGroup(int16_t group) {
    for (phys::b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext()) {
        phys::b2FilterData filter = shape->GetFilterData();
        // Two shapes sharing a nonzero group ignore their category and mask bits: a negative group
        // never collides, a positive one always does. The new group therefore overrides the masks
        // against its own members.
        filter.groupIndex = group;
        shape->SetFilterData(filter);
        app.physics->world->Refilter(shape);
    }
}

void Player::StopMainOneShot() {
    // The model's flag and the rig's own state are cleared together, so neither still reports a
    // one-shot running.
    SetModelFlag(MODEL_ONESHOT_MAIN, false);
    Rig()->mainOneShot = 0;
}
