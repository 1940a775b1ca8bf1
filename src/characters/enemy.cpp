// The guard's construction, its per-tick frame, and being held.
#include "characters/enemy.h"

#include <cmath>

#include "app/application.h"
#include "audio/sound.h"
#include "audio/sound_system.h"
#include "characters/character_model.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "render/renderer.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"

namespace {

// Start and end relative to the body position (metres), in index order.
const phys::b2Vec2 SENSORS[8][2] = {
    {{-3.5f, 6.2f}, {-1.65f, 1.4f}},    // 0, 1: ground ahead
    {{1.65f, 1.4f}, {3.5f, 6.2f}},
    {{-3.5f, 0.75f}, {-1.65f, 0.85f}},  // 2, 3: knee-high obstacle
    {{3.5f, 0.75f}, {1.65f, 0.85f}},
    {{-3.5f, -1.6f}, {-1.65f, -0.8f}},  // 4, 5: head-high obstacle
    {{3.5f, -1.6f}, {1.65f, -0.8f}},
    {{0.0f, 1.6f}, {0.0f, 3.2f}},       // 6: below the body
    {{0.0f, 1.5f}, {0.0f, 1.65f}},      // 7: under the feet
};

}  // namespace

// The order matters: bodyRecord comes first because the model and the main body both keep it as
// their link back to this guard, the model comes before the Ragdoll() calls that reach through it,
// and the body comes before the inventory that is handed it. Level pixels become metres by 0.05,
// so x = 200 gives 10 m. Without a manager fightMusic is left as it was, so users test it for
// null.
Enemy::Enemy(Application& app, float x, float y) : Character(app), appliedHits(*app.physics) {
    type = ENTITY_ENEMY;
    manager = EntityManager::Published(app);
    bodyRecord = new BodyUserData{"Enemy", nullptr, this, BODY_ENEMY};

    SoundSystem& sound = *app.sound;
    sound.CreateSound(enemy::DEATH_SOUND, false, deathSound, true, SOUNDCAT_SOUND);
    sound.CreateSound(enemy::PAIN_SOUND, false, painSound1, true, SOUNDCAT_SOUND);
    sound.CreateSound(enemy::PAIN_SOUND, false, painSound2, true, SOUNDCAT_SOUND);

    model = new CharacterModel(app, phys::b2Vec2(x * 0.05f, y * 0.05f), enemy::TEXTURE, bodyRecord);
    // The live parts are touched only by bullets.
    Ragdoll()->EnablePartCollision(false);
    Ragdoll()->SetPartCategory(collision::CATEGORY_LIVING_ENEMY_PART);
    Ragdoll()->SetPartMask(collision::MASK_LIVING_PART);
    facing = 1;
    Ragdoll()->SetFacing(true);

    CreateBody(x, y);
    inventory = new Inventory(app, this, false, body);
    if (manager) fightMusic = static_cast<FightMusic*>(manager->FindByType(ENTITY_FIGHT_MUSIC));
    if (fightMusic) fightMusic->Register(this);
    AllocateShapeList();
    CreateSensors();

    health = 100.0f;
    patrolCentre.Set(x, y);
}

void Enemy::CreateBody(float x, float y) {
    phys::b2BodyDef def;
    def.position.Set(x * 0.05f, y * 0.05f);
    def.fixedRotation = true;
    def.allowSleep = false;
    def.userData = bodyRecord;
    body = app.physics->world->CreateBody(&def);

    // The circle's lowest point is 0.8 + 0.8 = 1.6 m below the centre while the quad ends at 0.8
    // m, so the guard stands on the circle. That is why the circle has the grip (0.9) and the quad
    // almost none (0.02), which lets the sides slide along walls.
    phys::b2CircleDef circle;
    circle.localPosition.Set(0.0f, 0.8f);
    circle.radius = 0.8f;
    circle.friction = 0.9f;
    circle.density = 1.5f;
    circle.filter = collision::FILTER_ENEMY_BODY;
    body->CreateShape(&circle);

    phys::b2PolygonDef quad;
    quad.vertexCount = 4;
    quad.vertices[0].Set(-0.8f, -1.6f);
    quad.vertices[1].Set(0.8f, -1.6f);
    quad.vertices[2].Set(0.8f, 0.8f);
    quad.vertices[3].Set(-0.8f, 0.8f);
    quad.friction = 0.02f;
    quad.density = 1.5f;
    quad.filter = collision::FILTER_ENEMY_BODY;
    // Newest first: the quad is the body's first shape, the one crushes are read from.
    body->CreateShape(&quad);
    body->SetMassFromShapes();
}

// The order of SENSORS is the order of the SENSOR_ indices in enemy.h, so a row can't move without
// changing those constants.
void Enemy::CreateSensors() {
    for (const auto& sensor : SENSORS) AddSensor(sensor[0], sensor[1]);
}

// bodyRecord goes last because the body and the model's parts were given a pointer to it.
Enemy::~Enemy() {
    delete inventory;
    inventory = nullptr;
    delete model;
    model = nullptr;
    app.physics->world->DestroyBody(body);
    body = nullptr;
    SoundSystem& sound = *app.sound;
    sound.DeleteSound(deathSound);
    sound.DeleteSound(painSound1);
    sound.DeleteSound(painSound2);
    delete bodyRecord;
    bodyRecord = nullptr;
}

// Reaches through model and skeleton without a test, so it and Torso() are valid only between the
// model's construction and its deletion.
RagdollBody* Enemy::Ragdoll() const { return model->skeleton->body.get(); }
phys::b2Body* Enemy::Torso() const { return Ragdoll()->parts[ragdoll::PART_INDEX_TORSO]; }
bool Enemy::ModelFlag(uint32_t bit) const { return (model->flags & bit) != 0; }
void Enemy::SetModelFlag(uint32_t bit, bool on) {
    if (on) {
        model->flags |= bit;
    } else {
        model->flags &= ~bit;
    }
}

void Enemy::SetMainFilter(uint16_t category, uint16_t mask, int16_t group) {
    for (phys::b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext()) {
        const phys::b2FilterData& now = shape->GetFilterData();
        if (now.categoryBits == category && now.maskBits == mask && now.groupIndex == group) continue;
        phys::b2FilterData filter;
        filter.categoryBits = category;
        filter.maskBits = mask;
        filter.groupIndex = group;
        shape->SetFilterData(filter);
        // New filter data alone does not revisit pairs Box2D already tracks; Refilter makes it
        // judge them again.
        app.physics->world->Refilter(shape);
    }
}

// Keeps each shape's category and mask. FollowHolder calls it every tick, so the test for an
// unchanged group is what keeps refiltering down to the ticks when a hold begins or ends.
void Enemy::SetMainGroup(int16_t group) {
    for (phys::b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext()) {
        const phys::b2FilterData& now = shape->GetFilterData();
        if (now.groupIndex == group) continue;
        phys::b2FilterData filter = now;
        filter.groupIndex = group;
        shape->SetFilterData(filter);
        app.physics->world->Refilter(shape);
    }
}

// The body's position keeps standing for the guard in the camera test, so it must go where the
// ragdoll goes. Zeroing the velocity stops gravity from building up speed on a body that is placed
// by hand.
void Enemy::FollowRagdoll() {
    body->SetXForm(Torso()->GetPosition(), 0.0f);
    body->SetLinearVelocity(phys::b2Vec2(0.0f, 0.0f));
}

void Enemy::PlaceWeapons() {
    const phys::b2Body* forearm = Ragdoll()->parts[ragdoll::PART_INDEX_FRONT_FOREARM];
    inventory->PlaceAll(forearm->GetPosition(), forearm->GetAngle() + 1.5707964f, !Ragdoll()->FacingRight());
}

void Enemy::Update() {
    const phys::b2Vec2 at = body->GetPosition();
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    app.renderer->GetWorldCameraCenter(cameraX, cameraY);
    // Both sides are in pixels (20 to the metre) and compared as squares, which avoids a root:
    // offsets of 600 and 300 give 450000 and count as near, 600 and 400 give 520000 and do not.
    const float dx = at.x * 20.0f - cameraX;
    const float dy = at.y * 20.0f - cameraY;
    nearCamera = dx * dx + dy * dy < enemy::NEAR_CAMERA_SQUARED;

    const phys::b2Vec2 head = Ragdoll()->parts[ragdoll::PART_INDEX_HEAD]->GetPosition();
    for (Sound* voice : {deathSound, painSound1, painSound2})
        if (voice) voice->SetPosition(head.x * 20.0f, head.y * 20.0f);

    // A distant guard only holds its pose: no damage, cooldown, perception or task advances until
    // the camera is near again. The voices were moved before this exit, so they still follow the
    // head.
    if (!nearCamera) {
        Ragdoll()->ApplyPose();
        if (!alive || limp) FollowRagdoll();
        return;
    }

    const float t = static_cast<float>(app.tickDt);
    ResetSensors();
    // The box holds every segment of SENSORS, which reach 3.5 m to the sides, 1.6 m up and 6.2 m
    // down.
    phys::b2AABB box;
    box.lowerBound.Set(at.x - 4.0f, at.y - 3.2f);
    box.upperBound.Set(at.x + 4.0f, at.y + 11.4f);
    shapeCount = app.physics->world->Query(box, shapeList.get(), shapeListCapacity);
    // Set before the model's update, so that the skeleton's tick works from this tick's position.
    // The model flags are set further down, so a change in them shows in the animation one tick
    // later.
    Ragdoll()->rootPoint = at + Ragdoll()->rootOffset;
    model->Update();

    if (alive) {
        inventory->Update();
        // A held guard takes nothing: it would snatch what its holder's menu offers.
        if (!limp && !grabbed && inventory->WeaponCount() == 0 && inventory->inReachCount > 0)
            inventory->AddWeapon(static_cast<Weapon*>(inventory->inReach[0]));
        // The trigger is let go every tick, so a task that wants to keep firing has to pull it
        // again. Doing it before the damage step means a guard that dies below does not leave it
        // held.
        inventory->ReleaseTrigger();
        if (fireCooldown > 0.0f) fireCooldown -= t;
        // Death ends the tick here; the main body starts to follow the ragdoll on the next one.
        if (ProcessDamage()) return;
        if (!limp) {
            Ragdoll()->SetFacing(facing != 0);
            PlaceWeapons();
            const phys::b2Vec2 v = body->GetLinearVelocity();
            const bool moving = std::sqrt(v.x * v.x + v.y * v.y) > 0.1f;
            SetModelFlag(MODEL_MOVING, moving);
            SetModelFlag(MODEL_CROUCH, alerted && !moving);
            // A held guard neither perceives nor runs a task.
            if (!FollowHolder()) {
                Perceive();
                RunTask();
            }
        }
    }
    // Also catches a guard that went limp in this tick's ProcessDamage.
    if (!alive || limp) FollowRagdoll();
}

// Without a holder it restores the flag and the group every tick, so OnReleased need not. It runs
// only for a living, conscious guard and so does not overwrite the GROUP_NONE that Die and GoLimp
// set.
bool Enemy::FollowHolder() {
    if (!grabbed || !grabPartner) {
        SetModelFlag(MODEL_HELD, false);
        SetMainGroup(collision::GROUP_ENEMY);
        return false;
    }
    facing = grabPartner->facing;
    const phys::b2Vec2 holder = grabPartner->body->GetPosition();
    // facing is 0 or 1, so the guard stands 0.6 m to the left or right of its holder, on the side
    // both face.
    body->SetXForm(phys::b2Vec2(holder.x + (facing - 0.5f) * 1.2f, holder.y), 0.0f);
    body->SetLinearVelocity(phys::b2Vec2(0.0f, 0.0f));
    SetModelFlag(MODEL_HELD, true);
    // Replaces the value Update took from the guard's own velocity, which is zeroed while held;
    // the legs follow the holder's movement instead.
    SetModelFlag(MODEL_MOVING, grabPartner->model && (grabPartner->model->flags & MODEL_MOVING) != 0);
    SetMainGroup(collision::GROUP_HELD);
    return true;
}

void Enemy::OnGrabbed(Character* by) {
    grabbed = 1;
    grabPartner = by;
    inventory->ReleaseTrigger();
    inventory->DropAll();
}

// grabbed is cleared before anything else, so Die below does not release the holder a second time.
// With 0 the guard is pushed off at 1 m/s the way it faces and is alerted; with 1 it dies; other
// values only end the hold.
void Enemy::OnReleased(int how) {
    grabbed = 0;
    if (grabPartner) grabPartner->ReleaseGrab();
    if (how == 0) {
        body->SetLinearVelocity(phys::b2Vec2((facing - 0.5f) * 2.0f, 0.0f));
        alerted = 1;
    } else if (how == 1) {
        Die();
        // Comes after Die, which stops the pose from driving the parts. The torso leaves at 3 m/s
        // forward and 5 m/s upward, since y grows downward.
        Torso()->SetLinearVelocity(phys::b2Vec2((facing - 0.5f) * 6.0f, -5.0f));
        Torso()->SetAngularVelocity((facing - 0.5f) * -2.0f);
    }
}
