// What a guard hears and sees, and how it reacts: the strongest noise, impact and shot of the
// tick, a look through its view cone every sixth tick weighed by the light on what it sees, and
// the suspicion that grows with the evidence.
#include <cmath>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/enemy_view.h"
#include "characters/ragdoll_body.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "render/renderer.h"
#include "world/level_geometry.h"

namespace {

// The mean of the three colour channels from 0 to 1, ignoring the top byte: 0xFF808080 gives 384 /
// 765, about 0.5.
float Brightness(uint32_t colour) {
    return static_cast<float>((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF)) / (3.0f * 255.0f);
}

const BodyUserData* RecordOf(const phys::b2Body* body) { return static_cast<const BodyUserData*>(body->GetUserData()); }

}  // namespace

// Skips shapes of the ignored group and those with no category in SIGHT_MASK. Any result other
// than a miss blocks, including a segment that starts inside a shape.
bool SightBlocked(phys::b2Shape* const* shapes, int count, int16_t ignoredGroup, const phys::b2Segment& segment) {
    for (int i = 0; i < count; ++i) {
        phys::b2Shape* shape = shapes[i];
        if (!shape) continue;  // a bullet: never blocks, and may be gone
        const phys::b2FilterData& f = shape->GetFilterData();
        if (f.groupIndex == ignoredGroup || (f.categoryBits & enemy::SIGHT_MASK) == 0) continue;
        float fraction = 0.0f;
        phys::b2Vec2 normal;
        if (shape->TestSegment(shape->GetBody()->GetXForm(), &fraction, &normal, segment, 1.0f) != phys::e_missCollide)
            return true;
    }
    return false;
}

// Each pass forgives one group, not both together: a line crossing only enemy shapes is clear, but
// one that crosses an enemy shape and a never-touch shape is blocked in both passes.
bool LineClear(phys::b2Shape* const* shapes, int count, const phys::b2Segment& segment) {
    return !SightBlocked(shapes, count, collision::GROUP_ENEMY, segment) ||
           !SightBlocked(shapes, count, collision::GROUP_NEVER_TOUCH, segment);
}

// Nearness, lessened towards the edge of the cone, then pulled 30% of the way to a value set by
// the light. At 200 pixels, cone 1 and brightness 0.5: 0.5 + (0.375 - 0.5) * 0.3, about 0.46; for
// an alerted guard 1.5 becomes about 1.16.
float SightValue(float distancePixels, float cone, float brightness, bool alerted) {
    float v = 1.0f - distancePixels / 400.0f;
    v *= 0.4f + 0.6f * cone;
    if (alerted) v += 1.0f;
    return v + (1.5f * brightness * brightness - v) * 0.3f;
}

// Null when no stimulus of the kind has a strength above zero; the first of equals wins. The
// pointer leads into stimuli, which the next Perceive fills anew.
const Stimulus* Enemy::FindStrongestStimulus(int kind) const {
    const Stimulus* best = nullptr;
    float strength = 0.0f;
    for (int i = 0; i < stimulusCount; ++i)
        if (stimuli[i].kind == kind && stimuli[i].strength > strength) {
            best = &stimuli[i];
            strength = best->strength;
        }
    return best;
}

void Enemy::FaceTarget() { facing = body->GetPosition().x < targetPoint.x ? 1 : 0; }

// True outside a timed task, during a timed walk with time left, and when a plain pause has run
// out. A surprise still in progress gives false, so it can't restart itself.
bool Enemy::CanBeSurprised() const {
    if (task != &Enemy::TaskTimed) return true;
    if (subTask == &Enemy::TaskWalk && taskTimer > 0.0f) return true;
    return subTask == nullptr && taskTimer <= 0.0f;
}

// Stricter than CanBeSurprised: attacking and the investigation walk both count as occupied, so
// fresh evidence does not keep resetting the ten seconds of the walk.
bool Enemy::IsUnoccupied() const {
    if (task == &Enemy::TaskAttack || task == &Enemy::TaskAttackSeen) return false;
    return task != &Enemy::TaskTimed || (subTask == nullptr && taskTimer <= 0.0f);
}

// The current task becomes nextTask, so callers set the reaction they want before calling. When
// the guard can't be surprised, that task simply runs without a pause.
void Enemy::StartSurprise() {
    if (!CanBeSurprised()) return;
    model->PlayOnce("surprised", false);
    subTask = nullptr;
    taskTimer = 1.0f;
    nextTask = task;
    task = &Enemy::TaskTimed;
}

void Enemy::StartSurpriseSeen() {
    if (!CanBeSurprised()) return;
    model->PlayOnce("surprised_see", false);
    subTask = nullptr;
    taskTimer = 0.5f;
    nextTask = task;
    task = &Enemy::TaskTimed;
}

// Replaces whatever task was running without a test, so callers check IsUnoccupied or taskTimer
// first. Patrol follows, not the earlier task.
void Enemy::StartInvestigation() {
    subTask = &Enemy::TaskWalk;
    taskTimer = 10.0f;
    nextTask = &Enemy::TaskPatrol;
    task = &Enemy::TaskTimed;
    suspicious = 1;
}

void Enemy::Perceive() {
    const float t = static_cast<float>(app.tickDt);
    const phys::b2Vec2 at = body->GetPosition();
    stimulusCount = perceptionBoard ? perceptionBoard->Query(at.x * 20.0f, at.y * 20.0f, stimuli) : 0;

    // Sight comes before hearing, on the first tick and then every sixth. A reaction it starts
    // sets taskTimer, which keeps the noises below from starting another in the same tick.
    if (visionCounter == 0) UpdateVision();
    if (++visionCounter >= enemy::VISION_PERIOD) visionCounter = 0;

    const Stimulus* s2 = FindStrongestStimulus(PERCEPT_PLAYER_NOISE);
    const Stimulus* s3 = FindStrongestStimulus(PERCEPT_BULLET_HIT);
    const Stimulus* s5 = FindStrongestStimulus(PERCEPT_PLAYER_SHOT);
    auto strong = [](const Stimulus* s, float above) { return s && s->strength > above; };
    if (!strong(s2, 0.2f) && !strong(s3, 0.2f) && !strong(s5, 0.2f)) return;

    // The gain is per second of hearing: 10 for half a second adds 5. A sound gives a place but no
    // body, so the target shape is cleared.
    auto attend = [&](const Stimulus* s, float gain) {
        targetPoint.Set(s->x * 0.05f, s->y * 0.05f);
        targetShape = nullptr;
        suspicion += gain * t;
        FaceTarget();
    };
    // Each call overwrites the target, so a shot outranks an impact and an impact outranks a
    // noise. An alerted guard no longer turns to impacts.
    if (strong(s2, 0.2f)) attend(s2, 5.0f);
    if (strong(s3, 0.2f) && !alerted) attend(s3, 10.0f);
    if (strong(s5, 0.2f)) attend(s5, 10.0f);

    // A near impact starts a rush and a near shot an attack, both after a surprise pause. attend
    // runs a second time here, so the impact adds at 30 per second in all.
    if (strong(s3, 0.5f) && !alerted && taskTimer <= 0.0f) {
        attend(s3, 20.0f);
        if (fightMusic) fightMusic->OnFightStarted();
        alerted = 1;
        task = &Enemy::TaskRush;
        StartSurprise();
    } else if (strong(s5, 0.4f)) {
        // An alerted or busy guard has already turned to the shot above; its task stays as it is.
        if (alerted || taskTimer > 0.0f) return;
        attend(s5, 20.0f);
        if (fightMusic) fightMusic->OnFightStarted();
        combatTimer = 10.0f;
        alerted = 1;
        task = &Enemy::TaskAttack;
        StartSurprise();
    } else if (!alerted && taskTimer <= 0.0f) {
        // Evidence above 0.2 but too weak for the branches above only sends an idle guard to look.
        FaceTarget();
        StartInvestigation();
    }
}

void Enemy::UpdateVision() {
    const float t = static_cast<float>(app.tickDt);
    // Runs once per look but subtracts a single tick, so suspicion fades at a sixth of a point per
    // second, while sounds add to it on every tick.
    if (suspicion > 0.0f) suspicion -= t;

    const phys::b2Vec2 at = body->GetPosition();
    const bool right = Ragdoll()->FacingRight();
    phys::b2AABB box;
    // With the default values the box starts at the body's edge, 0.8 m ahead, and reaches 20 m
    // forward, 19 m up and 21 m down. The upper value is negative because y grows downward.
    box.lowerBound.Set(right ? at.x + 0.8f : at.x - visionRange * 0.05f, at.y + (visionUpper + visionOffset) * 0.05f);
    box.upperBound.Set(right ? at.x + visionRange * 0.05f : at.x - 0.8f, at.y + (visionLower + visionOffset) * 0.05f);
    visionShapeCount = app.physics->world->Query(box, visionShapes, enemy::MAX_VISION_SHAPES);
    for (int i = 0; i < visionShapeCount; ++i) {
        const BodyUserData* record = RecordOf(visionShapes[i]->GetBody());
        if (record && record->kind == BODY_BULLET) visionShapes[i] = nullptr;
    }

    const phys::b2Body* head = Ragdoll()->parts[ragdoll::PART_INDEX_HEAD];
    const phys::b2Vec2 eye = head->GetPosition();
    // f is 1 facing right and -1 facing left; it turns the head's x axis into the direction of the
    // look.
    const float f = facing * 2.0f - 1.0f;
    const phys::b2Vec2 h(std::cos(head->GetAngle()), std::sin(head->GetAngle()));

    seenBodyCount = 0;
    for (int i = 0; i < visionShapeCount; ++i) {
        if (!visionShapes[i]) continue;
        phys::b2Body* seen = visionShapes[i]->GetBody();
        if (!seen->GetUserData()) continue;
        phys::b2Vec2 dir = seen->GetPosition() - at;
        const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (length > 0.0f) dir = (1.0f / length) * dir;
        // Keeps what lies within about 66 degrees of the look (cosine 0.4). The angle is taken
        // from the body's centre, the line of sight below from the head.
        if (f * (h.x * dir.x + h.y * dir.y) < 0.4f) continue;
        phys::b2Segment sight;
        sight.p1 = seen->GetPosition();
        sight.p2 = eye;
        if (!LineClear(visionShapes, visionShapeCount, sight)) continue;
        bool listed = false;
        // A body with several shapes is listed once. There are never more bodies than shapes, so
        // seenBodies can't overflow.
        for (int k = 0; k < seenBodyCount; ++k) listed = listed || seenBodies[k] == seen;
        if (!listed) seenBodies[seenBodyCount++] = seen;
    }

    // A level without an ambient colour counts as dark.
    const float ambient = Brightness(PublishedAmbientColour(app, 0));
    bool fallenSeen = false;
    for (int i = seenBodyCount - 1; i >= 0; --i) {
        phys::b2Body* seen = seenBodies[i];
        const phys::b2Vec2 to = seen->GetPosition() - at;
        const float length = std::sqrt(to.x * to.x + to.y * to.y);
        // A body at almost the same point has no usable direction; the division is skipped and the
        // cone term comes out near zero.
        const phys::b2Vec2 dir = length < 1.1920929e-7f ? to : (1.0f / length) * to;
        const phys::b2Vec2 p = 20.0f * seen->GetPosition();
        // Light and ambient are added without a cap, so the sum can pass 1.
        const float brightness = Brightness(app.renderer->GetLightColorAt(p.x, p.y)) + ambient;
        const bool wasAlerted = alerted != 0;
        float v = SightValue(length * 20.0f, f * (h.x * dir.x + h.y * dir.y), brightness, wasAlerted);

        const BodyUserData* record = RecordOf(seen);
        const BodyUserData* parent = record ? record->parent : nullptr;
        // Only bodies whose record names a parent with an owner matter, such as the ragdoll parts
        // of a character.
        if (!parent || !parent->owner) continue;
        if (parent->kind == BODY_PLAYER) {
            const auto* player = static_cast<const Character*>(parent->owner);
            // A dead player ends the alert.
            if (player->health <= 0.0f) {
                alerted = 0;
                suspicious = 0;
                continue;
            }
            // A fast dive takes 2 off: a value of 1.2 becomes 0 and the part goes unseen.
            if (IsDivingFast(*player)) v = std::max(0.0f, v - 2.0f);
            if (v <= 0.3f) continue;
            targetPoint = seen->GetPosition();
            suspicious = 1;
            // Enough earlier evidence makes any sighting certain, as 1.5 passes the 0.5 needed
            // below.
            if (suspicion > 10.0f) v = 1.5f;
            suspicion += 5.0f * t;
            // The walk started here still lets CanBeSurprised answer true, so a clear sighting can
            // turn into an attack in the same look.
            if (IsUnoccupied() && !wasAlerted) StartInvestigation();
            if (wasAlerted) repositioning = 0;
            if ((v > 0.5f || wasAlerted) && CanBeSurprised()) {
                combatTimer = 10.0f;
                targetShape = seen->GetShapeList();
                task = &Enemy::TaskAttackSeen;
                if (!wasAlerted) {
                    // Called after task is set, so TaskAttackSeen resumes after half a second. A
                    // guard already alerted skips the pause.
                    StartSurpriseSeen();
                    if (fightMusic) fightMusic->OnFightStarted();
                    alerted = 1;
                }
            }
        } else if (parent->kind == BODY_ENEMY) {
            const auto* fallen = static_cast<const Enemy*>(parent->owner);
            // The guard's own parts fail the first test, since it is alive and awake. Once the
            // investigation has begun IsUnoccupied is false, so the other parts of a fallen guard
            // add nothing in this look.
            if ((!fallen->alive || fallen->limp) && IsUnoccupied() && v > 0.3f) {
                StartInvestigation();
                if (!fallenSeen) suspicion += 20.0f * t;
                fallenSeen = true;
            }
        }
    }
}
