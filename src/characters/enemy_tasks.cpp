// The guard's tasks: patrolling its beat, walking and running ahead, rushing toward an impact,
// attacking a heard or a seen target, timed pauses and investigations, and the reposition that
// breaks off an attack for a few seconds.
#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "platform/main_window.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/enemy_view.h"
#include "characters/pose.h"
#include "characters/ragdoll_body.h"
#include "characters/ragdoll_rig.h"
#include "core/math_helpers.h"
#include "physics/collision_table.h"
#include "physics/segment_tests.h"
#include "platform/fatal_error.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;

// The turn that makes the muzzle's line, not the arm's, pass through a point `d` metres from the
// shoulder; none when the point is (nearly) on the shoulder.
float MuzzleCorrection(float d) {
    // Since c works out to -my, the result is the angle whose sine is |my| / d. With an offset of
    // 0.1 and d = 1 the ratio is sqrt(0.99) = 0.995 and the turn about 0.1 rad. A point nearer
    // than the offset gives ratio 0, a quarter turn. The result is never negative; callers
    // multiply it by the facing sign.
    if (d < 1e-4f) return 0.0f;
    const float mx = Weapon::kMuzzleX, my = Weapon::kMuzzleY;
    const float c = std::sqrt(mx * mx + my * my) * std::cos(std::fabs(std::atan2(my, mx) + HALF_PI));
    const float ratio = std::sqrt(std::max(0.0f, d * d - c * c)) / d;
    return std::acos(std::clamp(ratio, -1.0f, 1.0f));
}

}  // namespace

// Runs the current task once. A task hands over by assigning `task`, so the new one first runs on
// the next call, and the last assignment within a call wins.
void Enemy::RunTask() {
    if (!task) ShowFatalError(app.window.get(), enemy::MISSING_TASK);
    (this->*task)();
}

// The sub-task goes first, so it runs at least once even with the timer at zero, and it may
// shorten the timer, as MoveAhead does at a wall. When time is up, `nextTask` replaces any task
// the sub-task chose in the same tick.
void Enemy::TaskTimed() {
    if (subTask) (this->*subTask)();
    if (taskTimer > 0.0f) taskTimer -= static_cast<float>(app.tickDt);
    if (taskTimer <= 0.0f) task = nextTask;
}

void Enemy::TaskWalk() { MoveAhead(0.3f); }
void Enemy::TaskRun() { MoveAhead(1.2f); }

void Enemy::TaskResumeAttack() {
    targetPoint = savedTargetPoint;
    task = &Enemy::TaskAttack;
}

bool Enemy::SensorHits(int index) {
    return ProbeSensor(index, collision::GROUP_NEVER_TOUCH, false, enemy::SENSOR_MASK, true) != nullptr;
}

void Enemy::TaskPatrol() {
    alerted = 0;
    suspicious = 0;
    if (patrolWaitTimer > 0.0f) {
        patrolWaitTimer -= static_cast<float>(app.tickDt);
        if (patrolWaitTimer > 0.0f) return;
    }
    // Clearing the flag makes the guard turn once per wait, not on every tick after the timer has
    // run out.
    if (patrolWaiting) {
        patrolWaiting = 0;
        facing = !facing;
    }
    SetModelFlag(MODEL_SLOW, true);
    auto startWaiting = [this] {
        patrolWaiting = 1;
        patrolWaitTimer = patrolWaitTime;
    };
    const phys::b2Vec2 at = 20.0f * body->GetPosition();
    const phys::b2Vec2 off = patrolCentre - at;
    // Outside the radius the guard stops only when heading away, or it could never walk back in.
    // With the centre at 500, radius 100 and the guard at x = 605 facing right, off.x is -105 and
    // it waits; after the turn it counts as heading for the centre and walks.
    const bool towardCentre = facing ? off.x > 0.0f : off.x <= 0.0f;
    if (off.x * off.x + off.y * off.y > patrolRadius * patrolRadius && !towardCentre) {
        startWaiting();
        return;
    }
    const int ahead = facing, behind = 1 - facing;
    const bool ground = SensorHits(enemy::SENSOR_GROUND + ahead);
    const bool knee = SensorHits(enemy::SENSOR_KNEE + ahead);
    const phys::b2Vec2 v = body->GetLinearVelocity();
    if (ground && !knee) {
        body->SetLinearVelocity(phys::b2Vec2(0.3f * FacingSign(), v.y));
    } else if (ground) {
        body->SetLinearVelocity(phys::b2Vec2(0.0f, v.y));
        if (SensorHits(enemy::SENSOR_KNEE + behind)) return;
        if (!SensorHits(enemy::SENSOR_HEAD + ahead) || SensorHits(enemy::SENSOR_HEAD + behind)) {
            startWaiting();
        } else {
            facing = !facing;
        }
    } else if (SensorHits(enemy::SENSOR_FEET)) {
        body->SetLinearVelocity(phys::b2Vec2(0.0f, v.y));
        startWaiting();
    }
}

void Enemy::MoveAhead(float speed) {
    // An alerted guard may run but not walk. The floats are compared exactly, so this 1.2f must
    // match the one passed by TaskRun and FireOrCloseIn, or their runs would end here.
    if (alerted && speed != 1.2f) {
        task = &Enemy::TaskAttack;
        return;
    }
    SetModelFlag(MODEL_SLOW, speed < 0.75f);
    const int ahead = facing;
    const bool ground = SensorHits(enemy::SENSOR_GROUND + ahead);
    const bool knee = SensorHits(enemy::SENSOR_KNEE + ahead);
    const bool head = SensorHits(enemy::SENSOR_HEAD + ahead);
    const phys::b2Vec2 v = body->GetLinearVelocity();
    auto stopAndTurn = [&] {
        body->SetLinearVelocity(phys::b2Vec2(0.0f, v.y));
        taskTimer = std::min(taskTimer, 0.8f);
        // Turns only when the target lies behind, so once the guard has turned, further calls at
        // the same wall leave its facing alone.
        if (Sign(targetPoint.x - body->GetPosition().x) != FacingSign()) facing = !facing;
    };
    if (ground) {
        if (!knee && !head) {
            body->SetLinearVelocity(phys::b2Vec2(speed * FacingSign(), v.y));
        } else if (knee && head && !SensorHits(enemy::SENSOR_HEAD + (1 - ahead))) {
            stopAndTurn();
        }
    } else if (SensorHits(enemy::SENSOR_FEET)) {
        stopAndTurn();
    }
}

// Unlike MoveAhead, this neither turns at obstacles nor shortens the timer. It does not count
// `taskTimer` down itself; once that is used up, the alert state picks the next task.
void Enemy::TaskRush() {
    SetModelFlag(MODEL_SLOW, false);
    const int ahead = facing;
    const bool ground = SensorHits(enemy::SENSOR_GROUND + ahead);
    const bool knee = SensorHits(enemy::SENSOR_KNEE + ahead);
    const bool head = SensorHits(enemy::SENSOR_HEAD + ahead);
    const phys::b2Vec2 v = body->GetLinearVelocity();
    if (ground && !knee && !head) {
        body->SetLinearVelocity(phys::b2Vec2(1.2f * FacingSign(), v.y));
    } else if ((ground && knee && head) || (!ground && SensorHits(enemy::SENSOR_FEET))) {
        body->SetLinearVelocity(phys::b2Vec2(0.0f, v.y));
    }
    if (taskTimer > 0.0f) return;
    if (alerted) {
        task = &Enemy::TaskAttack;
    } else if (suspicious) {
        facing = !facing;
        task = &Enemy::TaskRun;
    } else {
        task = &Enemy::TaskPatrol;
    }
}

// Switching off clears just the flag. Switching on saves the target before overwriting it, so a
// second call while on would save the far point instead; FireOrCloseIn tests the flag first.
void Enemy::SetRepositioning(int on) {
    if (!on) {
        repositioning = 0;
        return;
    }
    repositioning = 1;
    savedTargetPoint = targetPoint;
    const phys::b2Vec2 at = body->GetPosition();
    // Far behind: the run goes ahead and turns back at walls and drops.
    targetPoint.Set(at.x - 100.0f * FacingSign(), at.y);
    subTask = &Enemy::TaskRun;
    nextTask = &Enemy::TaskResumeAttack;
    task = &Enemy::TaskTimed;
    taskTimer = 3.0f;
}

namespace {

// The arm's angle toward `aim` from the front shoulder, radians from +x toward +y, around pi
// when facing left.
float AimAngle(const phys::b2Vec2& anchor, const phys::b2Vec2& aim, float g, bool left) {
    // Multiplying by the facing sign mirrors a left-hand aim to the right, away from atan2's jump
    // at pi. Facing left with the aim 3 m left and 1 m up: atan2(1, 3) = 0.32, plus pi gives 3.46.
    const float angle = std::atan2(g * (aim.y - anchor.y), g * (aim.x - anchor.x));
    return left ? angle + PI : angle;
}

float Distance(const phys::b2Vec2& a, const phys::b2Vec2& b) {
    const phys::b2Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

void Enemy::TaskAttack() {
    const float t = static_cast<float>(app.tickDt);
    FaceTarget();
    if (inventory->WeaponCount() > 0) inventory->Select(0);
    const phys::b2Vec2 anchor = Ragdoll()->joints[ragdoll::JOINT_FRONT_SHOULDER]->GetAnchor1();
    const float g = FacingSign();
    float angle = AimAngle(anchor, targetPoint, g, !facing) + 0.25f * std::sin(2.0f * static_cast<float>(app.gameClock));
    if (const Weapon* weapon = inventory->CurrentWeapon()) {
        angle += g * MuzzleCorrection(Distance(targetPoint, anchor));
        Ragdoll()->rig->AimFrontArm(angle, weapon->spread);
    }
    PlaceWeapons();

    phys::b2Segment line;
    line.p1 = body->GetPosition();
    line.p2 = targetPoint;
    phys::b2World* world = app.physics->world.get();
    // One empty pass is enough: the second is made only when the first meets something, and can
    // still clear the line.
    const bool clear = !FirstBodyHitBySegment(world, collision::GROUP_ENEMY, enemy::SIGHT_MASK, line) ||
                       !FirstBodyHitBySegment(world, collision::GROUP_NEVER_TOUCH, enemy::SIGHT_MASK, line);
    if (combatTimer > 0.0f) combatTimer -= t;
    // Bare hands pull nothing.
    FireOrCloseIn(clear, 0.1f, 7.0f);
}

void Enemy::TaskAttackSeen() {
    const float t = static_cast<float>(app.tickDt);
    if (inventory->WeaponCount() > 0) inventory->Select(0);
    const phys::b2Vec2 aim(targetPoint.x, targetPoint.y - 0.25f);
    const phys::b2Vec2 anchor = Ragdoll()->joints[ragdoll::JOINT_FRONT_SHOULDER]->GetAnchor1();
    const float g = FacingSign();
    // Blends toward the previous tick's raw aim, because `rawAim` is refreshed only afterwards, so
    // the arm trails a moving target.
    smoothedAim = LerpAngle(smoothedAim, rawAim, 0.5f);
    rawAim = AimAngle(anchor, aim, g, !facing);
    if (const Weapon* weapon = inventory->CurrentWeapon()) {
        const float angle = smoothedAim + g * MuzzleCorrection(Distance(aim, anchor));
        Ragdoll()->rig->AimFrontArm(angle, weapon->spread);
    }
    PlaceWeapons();

    phys::b2Segment line;
    line.p1 = body->GetPosition();
    line.p2 = aim;
    const bool clear = LineClear(visionShapes, visionShapeCount, line);
    if (combatTimer > 0.0f) combatTimer -= t;
    // Tests the target point itself, not the raised aim, so fire is held once the shape has moved
    // off that point. Without a shape the clear line alone decides.
    const bool onTarget = !targetShape || targetShape->TestPoint(targetShape->GetBody()->GetXForm(), targetPoint);
    FireOrCloseIn(clear && onTarget, 0.2f, 8.0f);
}

void Enemy::FireOrCloseIn(bool canHit, float cooldown, float repositionBelow) {
    if (canHit) {
        if (fireCooldown <= 0.0f) {
            inventory->PullTrigger();
            fireCooldown = cooldown;
        }
    } else if (!repositioning) {
        MoveAhead(1.2f);
    }
    // TaskResumeAttack leaves the flag at 1, so a fight whose timer stays below the limit is
    // broken off once, not again on every tick after the return.
    if (combatTimer < repositionBelow && repositioning != 1) SetRepositioning(1);
    // Comes last so that giving up wins: a reposition started just above is cancelled and patrol
    // replaces TaskTimed.
    if (combatTimer <= 0.0f) {
        SetRepositioning(0);
        task = &Enemy::TaskPatrol;
    }
}
