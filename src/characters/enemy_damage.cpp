// What hurts a guard: bullet hits by the part they land on, falls, a weight on its head and blows
// from other characters; and how it goes limp or dies.
#include <cmath>

#include "app/application.h"
#include "audio/sound.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/ragdoll_body.h"
#include "core/random.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "weapons/inventory.h"

namespace {

float Length(const phys::b2Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The character behind an entity that can hit: the player and the guards.
const Character* AsCharacter(const Entity* entity) {
    // The type test is what makes the cast below valid; null and other entities give null, which
    // TakeHit treats as a hit without direction.
    if (!entity || (entity->type != ENTITY_PLAYER && entity->type != ENTITY_ENEMY)) return nullptr;
    return static_cast<const Character*>(entity);
}

// A body without a record belongs to nobody, so the answer is false.
bool OwnedBy(const phys::b2Shape* shape, const Entity* owner) {
    const auto* record = static_cast<const BodyUserData*>(shape->GetBody()->GetUserData());
    return record && record->owner == owner;
}

}  // namespace

namespace enemy {

float PartFactor(uint8_t part) {
    switch (part) {
        case PART_HEAD:
            return 25.0f;
        case PART_TORSO:
            return 12.0f;
        case PART_BACK_ARM:
        case PART_FRONT_ARM:
        case PART_LEGS:
            return 10.0f;
        case PART_FEET:
            return 5.0f;
        default:
            return 0.0f;
    }
}

// At speed 2 a head hit costs 50 and a torso hit 2 * 0.5 * 12 = 12; on a limp guard the same torso
// hit costs 180, while speed 1 or less costs nothing.
float HitDamage(uint8_t part, float speed, bool limp) {
    float amount = speed;
    if (limp) amount = amount > 1.0f ? amount * 15.0f : 0.0f;
    if (part != PART_HEAD) amount *= 0.5f;
    return amount * PartFactor(part);
}

}  // namespace enemy

void Enemy::PlayPainSound() {
    Sound* pain = NextRandomValue() % 2 == 0 ? painSound1 : painSound2;
    if (pain) pain->Play();
}

// Takes at most one new hit per tick, as there is one slot for the record. Its health loss is
// judged later, by ProcessDamage.
void Enemy::ApplyPartHit() {
    ContactRecord* hit[1] = {nullptr};
    const uint8_t part = Ragdoll()->HitPart(hit, AppliedContacts::AcceptNew, &appliedHits);
    if (!part || !hit[0]) return;
    // The record may hold the two shapes in either order. The other shape is the one marked as
    // taken, and ours is the one the velocity is measured against.
    const bool firstOurs = OwnedBy(hit[0]->shape1, this);
    const phys::b2Shape* ours = firstOurs ? hit[0]->shape1 : hit[0]->shape2;
    // A hit is taken once, however many ticks its frame runs and however many records one bullet
    // made on the parts.
    appliedHits.MarkApplied(*hit[0], firstOurs ? hit[0]->shape2 : hit[0]->shape1);
    // Tested after marking, so hits ignored in god mode are used up and do not land once it ends.
    if (godMode) return;
    // The other body's velocity relative to the part, whichever order the library recorded.
    const phys::b2Vec2 relative = VelocityOnto(*hit[0], ours);
    const float speed = Length(relative);
    body->SetLinearVelocity(phys::b2Vec2(0.1f * relative.x, 0.0f));
    const phys::b2Vec2 at = body->GetPosition();
    if (perceptionBoard) perceptionBoard->Post(PERCEPT_ENEMY_HURT, at.x * 20.0f, at.y * 20.0f, 500.0f, 2.0f);
    if (speed > 0.1f) PlayPainSound();
    // Attention goes back along the shot.
    targetPoint = at - 40.0f * relative;
    // The attack starts at once, without the surprise pause that TakeHit adds.
    if (fightMusic) fightMusic->OnFightStarted();
    alerted = 1;
    combatTimer = 10.0f;
    task = &Enemy::TaskAttack;
    health -= enemy::HitDamage(part, speed, limp != 0);
}

// Distance adds up while the body moves down, falling latches once it passes 1, and the landing is
// the first tick with vertical speed below 1. The landing test comes first, so it charges the
// distance of earlier ticks: 1.2 costs 1.2 * 100 - 30 = 90 health.
void Enemy::ApplyFall(float t) {
    const float vy = body->GetLinearVelocity().y;
    if (falling && std::fabs(vy) < 1.0f) {
        falling = 0;
        if (!godMode) {
            health -= std::max(0.0f, fallDistance * 100.0f - 30.0f);
            PlayPainSound();
        }
        fallDistance = 0.0f;
    }
    // Slow or level movement clears the distance, so short drops do not add up. Rising at 1 m/s or
    // faster leaves it as it is.
    if (vy >= 0.1f) {
        fallDistance += t * vy;
    } else if (std::fabs(vy) < 1.0f) {
        fallDistance = 0.0f;
    }
    if (fallDistance > 1.0f) falling = 1;
}

// A weight on the guard knocks it out and takes no health. Only the first 10 contacts of the quad
// are looked at, and the loop ends once the guard is limp.
void Enemy::CheckCrush() {
    const phys::b2Shape* quad = body->GetShapeList();
    ContactRecord* records[10] = {};
    const int count = app.physics->CollectContacts(quad, records, 10);
    const float centreY = body->GetPosition().y;
    for (int i = 0; i < count && !limp; ++i) {
        const ContactRecord& record = *records[i];
        const bool first = record.shape1 == quad;
        const phys::b2Shape* other = first ? record.shape2 : record.shape1;
        // Box2D's normal points from shape1 to shape2 and y grows downward, so "above" is a
        // negative y when the quad is shape1 and a positive one when it is shape2. The 0.5 admits
        // contacts within 60 degrees of the vertical.
        const bool above = first ? record.normal.y < -0.5f : record.normal.y > 0.5f;
        if (!above || record.position.y >= centreY) continue;
        // Box2D gives static bodies zero mass, so a low ceiling does not count as a weight.
        if (body->GetMass() == 0.0f || other->GetBody()->GetMass() == 0.0f) continue;
        GoLimp();
    }
}

// Health is tested once, after all three sources, so it also catches what TakeHit took off since
// the last tick. This death posts a second record with 1000 where Die posts 200; a kill through
// OnReleased leaves only Die's.
bool Enemy::ProcessDamage() {
    ApplyPartHit();
    ApplyFall(static_cast<float>(app.tickDt));
    CheckCrush();
    if (health > 0.0f) return false;
    Die();
    const phys::b2Vec2 at = body->GetPosition();
    if (perceptionBoard) perceptionBoard->Post(PERCEPT_ENEMY_DIED, at.x * 20.0f, at.y * 20.0f, 1000.0f, 2.0f);
    return true;
}

// Repeated calls do nothing. The main body stops colliding and the parts, no longer driven by the
// pose, take over as physical bodies. A limp guard can still die, and its parts then get the mask
// for the dead.
void Enemy::Die() {
    if (!alive) return;
    if (grabbed) {
        if (grabPartner) grabPartner->ReleaseGrab();
        grabbed = 0;
    }
    const phys::b2Vec2 at = body->GetPosition();
    if (perceptionBoard) perceptionBoard->Post(PERCEPT_ENEMY_DIED, at.x * 20.0f, at.y * 20.0f, 200.0f, 2.0f);
    if (deathSound) deathSound->Play();
    health = 0.0f;
    SetMainFilter(collision::CATEGORY_DEAD_ENEMY, collision::MASK_NONE, collision::GROUP_NONE);
    RagdollBody& ragdoll = *Ragdoll();
    ragdoll.poseDrivesParts = 0;
    ragdoll.SetRagdollGroup();
    ragdoll.SetPartMask(collision::MASK_DEAD_PART);
    ragdoll.EnablePartCollision(true);
    inventory->DropAll();
    alive = 0;
}

// The same handover to the ragdoll as in Die, but alive and health stay, so ProcessDamage goes on
// working on a limp guard.
void Enemy::GoLimp() {
    if (limp) return;
    if (grabbed) {
        if (grabPartner) grabPartner->ReleaseGrab();
        grabbed = 0;
    }
    SetMainFilter(collision::CATEGORY_DEAD_ENEMY, collision::MASK_NONE, collision::GROUP_NONE);
    RagdollBody& ragdoll = *Ragdoll();
    ragdoll.poseDrivesParts = 0;
    ragdoll.SetRagdollGroup();
    ragdoll.SetPartMask(collision::MASK_LIMP_PART);
    ragdoll.SetPartCategory(collision::CATEGORY_LIMP_PART);
    inventory->DropAll();
    limp = 1;
}

void Enemy::TakeHit(float amount, int kind, Entity* source) {
    // A blow lands a moment after the punch began; a corpse has nothing left to lose.
    if (!alive) return;
    if (kind == 1) {
        GoLimp();
        return;
    }
    const Character* hitter = AsCharacter(source);
    phys::b2Vec2 d(0.0f, 0.0f);
    if (hitter && hitter->body) {
        d = body->GetPosition() - hitter->body->GetPosition();
        const float length = Length(d);
        // Two bodies at the same point have no direction; the zero vector avoids a division by
        // zero and means no push.
        d = length > 0.0f ? (1.0f / length) * d : phys::b2Vec2(0.0f, 0.0f);
    }
    // A guard still in its surprise pause runs TaskTimed with the attack waiting in nextTask, so
    // it counts as not attacking and a blow knocks it out.
    const bool attacking = task == &Enemy::TaskAttack || task == &Enemy::TaskAttackSeen;
    if (kind == 2 && !attacking) {
        GoLimp();
        // The head is thrown away from the hitter at `amount` m/s. GoLimp has to come first, as it
        // stops the pose from driving the parts.
        Ragdoll()->parts[ragdoll::PART_INDEX_HEAD]->SetLinearVelocity(amount * d);
        return;
    }
    // Health may drop to zero or below here; the death itself follows in the next ProcessDamage.
    health -= amount;
    PlayPainSound();
    body->SetLinearVelocity(d);
    if (hitter && hitter->body) {
        targetPoint = hitter->body->GetPosition();
        targetShape = hitter->body->GetShapeList();
    }
    if (fightMusic) fightMusic->OnFightStarted();
    alerted = 1;
    combatTimer = 10.0f;
    task = &Enemy::TaskAttack;
    // Comes after task is set, because StartSurprise saves the current task as the one to resume.
    // The attack therefore begins after a pause of one second.
    StartSurprise();
}
