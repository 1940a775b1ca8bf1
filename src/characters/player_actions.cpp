// The player's timed actions: climbing over an obstacle or up from a ledge, hanging, ladders and
// the leap off them, rolls, weapon changes, punches, picking up weapons and grabbing enemies.
#include <algorithm>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "input/input_system.h"
#include "physics/body_user_data.h"
#include "physics/box2d_shape.h"
#include "physics/collision_table.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"

namespace {

// Runs one action at a time as a small state machine. A request sets action and its targets;
// UpdateAction then calls StartAction once and RunAction on later ticks, with actionStarted
// telling the two phases apart and actionTimer counting down. Setting action to ACTION_NONE ends
// it. A handler that switches to another action while actionStarted is true skips the start step
// and must set timer and animation itself; clearing actionStarted makes the start step run. y
// grows downward, so a negative vertical speed rises.
constexpr int16_t CLIMB_MASK = static_cast<int16_t>(0xBFFD);
// CLIMB_MASK with the ENEMY_MASK bit cleared: 0xBFFD without 4 is 0xBFF9.
constexpr int16_t HEAD_ROOM_MASK = static_cast<int16_t>(0xBFF9);
constexpr int16_t ENEMY_MASK = 4;

// True in the press and release ticks too, not only while the key reads KEY_HELD.
bool Held(InputSystem& input, const char* action) { return input.GetActionState(action) != KEY_UP; }

float SquaredSpeed(const phys::b2Body* body) {
    const phys::b2Vec2 v = body->GetLinearVelocity();
    return v.x * v.x + v.y * v.y;
}

// Half the ladder's extent along its box's second axis: the half height of an upright rectangle
// whose first edge is horizontal.
float LadderHalfSpan(const phys::b2Shape* shape) {
    if (!shape || shape->GetType() != phys::e_polygonShape) return 0.0f;
    return static_cast<const phys::b2PolygonShape*>(shape)->GetOBB().extents.y;
}

}  // namespace

void Player::UpdateAction() {
    const float dt = static_cast<float>(app.tickDt);
    if (!actionStarted) {
        if (action != ACTION_NONE) {
            actionStarted = true;
            StartAction();
            return;  // no timer in a tick that ran a start step
        }
    } else {
        if (action == ACTION_NONE) {
            // The action ended in an earlier tick; clearing the flag lets the next request get its
            // start step.
            actionStarted = false;
            return;
        }
        RunAction(dt);
    }
    if (actionTimer > 0) actionTimer -= dt;
}

// The blend source the weapon change cross-fades from: the current pose with the front arm as
// its part body lies.
void Player::ResetBlendSource() {
    RagdollBody& ragdoll = *Ragdoll();
    Pose source = ragdoll.pose;
    if (!ragdoll.FacingRight()) MirrorPose(source);
    // Written after the mirroring, so the arm keeps the angle exactly as read from its body.
    source.fuarm = ragdoll.parts[ragdoll::PART_INDEX_FRONT_UPPER_ARM]->GetAngle();
    source.flarm = 0.0f;
    Rig()->blendSource = source;
    Rig()->blendWeight = 1.0f;
}

void Player::StartWeaponChange() {
    // With nothing in the hand to put away, the action ends without an animation.
    if (action == ACTION_HOLSTER && !inventory->CurrentWeapon()) {
        action = ACTION_NONE;
        return;
    }
    ResetBlendSource();
    model->PlayOnce("weaponchange", true);
    actionTimer = 0.4f;
}

// Returns the owner of the enemy body found by the sensor on the facing side (11 left, 12 right),
// or null. Health is not checked here, so callers must test it.
Character* Player::EnemyInFront() {
    phys::b2Shape* hit = ProbeSensor(facing + 11, collision::GROUP_NEVER_TOUCH, false, ENEMY_MASK, true);
    if (!hit) return nullptr;
    const auto* record = static_cast<const BodyUserData*>(hit->GetBody()->GetUserData());
    if (!record || record->kind != BODY_ENEMY || !record->owner) return nullptr;
    return static_cast<Character*>(record->owner);
}

void Player::StartPunch() {
    // Set before the target check, so even a punch at nobody leaves the timer running, and Jump,
    // AirRoll and ProbeLedge refuse until it runs out.
    actionTimer = 0.8f;
    Character* enemy = EnemyInFront();
    if (!enemy || enemy->health <= 0.0f) {
        // Nobody living in front any more: the punch simply ends.
        action = ACTION_NONE;
        actionStarted = false;
        return;
    }
    actionObject = enemy;
    model->PlayOnce("punch1", false);
    controlLock = true;
    punchLanded = false;
}

void Player::StartGrab() {
    // A grab has no running phase. The action is cleared first, so every way out leaves the player
    // idle, and holding and grabPartner carry the grab from here on.
    action = ACTION_NONE;
    actionStarted = false;
    // The menu offered the enemy a tick ago: it may have died, been knocked out or grabbed since.
    if (holding || !actionObject || actionObject->type != ENTITY_ENEMY) return;
    auto* enemy = static_cast<Enemy*>(actionObject);
    if (!enemy->alive || enemy->limp || enemy->grabbed) return;
    enemy->OnGrabbed(this);
    grabPartner = enemy;
    SetModelFlag(MODEL_HOLDING, true);
    holding = true;
}

void Player::StartAction() {
    // Recorded first, because the start step may already reset action.
    lastStartedAction = action;
    switch (action) {
        case ACTION_CLIMB:
            actionTimer = 1.0f;
            model->PlayOnce("climb", false);
            controlLock = true;
            return;
        case ACTION_HANG:
            return;  // the ledge probe prepared it
        case ACTION_CYCLE_NEXT:
        case ACTION_CYCLE_PREV:
        case ACTION_SELECT_WEAPON:
        case ACTION_HOLSTER:
            StartWeaponChange();
            return;
        case ACTION_PICK_UP:
            // A weapon someone took since the menu offered it is refused by the inventory.
            if (actionObject && actionObject->type == ENTITY_WEAPON)
                inventory->AddWeapon(static_cast<Weapon*>(actionObject));
            action = ACTION_NONE;
            actionStarted = false;
            return;
        case ACTION_GRAB:
            StartGrab();
            return;
        case ACTION_LADDER:
            diveAngle = 0.0f;
            controlLock = true;
            // GetUpByJump takes off 60 a second, so a leap from the ladder is possible only after
            // about a third of a second.
            actionCooldown = 20.0f;
            SetModelFlag(MODEL_CRAWL, false);
            slowMotionTimer = 0.0f;
            return;
        case ACTION_LADDER_JUMP:
            // Here the target position holds an impulse, set by RunLadder: 25 sideways, away from
            // the ladder, and 6 up.
            body->ApplyImpulse(actionTarget.position, body->GetPosition());
            actionTimer = 0.1f;
            dragTimer = 1.0f;
            model->PlayOnce("jump", false);
            return;
        case ACTION_ROLL:
        case ACTION_BACK_ROLL:
            actionTimer = 0.65f;
            dragTimer = 0.75f;
            model->PlayOnce(action == ACTION_ROLL ? "roll" : "airroll", false);
            facing = actionTarget.position.x == 1.0f ? 1 : 0;
            controlLock = true;
            return;
        case ACTION_PUNCH:
            StartPunch();
            return;
        default:
            action = ACTION_NONE;
            actionStarted = false;
            return;
    }
}

// The target is kept in the coordinates of the shape's body, so the point follows a ledge or
// ladder that moves or turns. Without a shape the value is taken as a world point.
phys::b2Vec2 Player::TargetInWorld(const phys::b2Vec2& local) const {
    if (!actionTargetShape) return local;
    return actionTargetShape->GetBody()->GetWorldPoint(local);
}

// Rises at speed 1 until the probe ahead is clear or the timer nears its end. The timer starts at
// 1.0 from StartAction, but at 0.5 when RunHang or RunLadder hands over.
void Player::RunClimb(float dt) {
    const float fs = FacingSign();
    if (actionTimer <= 0) {
        SetVelocity(0.0f, 0.0f);
        controlLock = false;
        action = ACTION_NONE;
        StopMainOneShot();
        return;
    }
    controlLock = true;
    landingThud = false;
    if (actionTargetShape && SquaredSpeed(actionTargetShape->GetBody()) > 0.02f) {
        // What we climb is moving: let go of it.
        SetVelocity(0.0f, 0.0f);
        action = ACTION_NONE;
        controlLock = false;
        StopMainOneShot();
        return;
    }
    SetVelocity(Velocity().x, -1.0f);
    if (actionTimer - dt < 0.15f) {
        stepDelay = 0.15f;
        // In the last 0.15 s the rise gives way to a forward step that sinks slowly: with 0.05 s
        // left the downward speed is 1.05 * 0.10 = 0.105.
        SetVelocity(fs, 1.05f * (0.15f - actionTimer));
    }
    // Comes last so that it overrides the speeds set above. With 0.6 s left, the timer drops
    // straight to 0.15.
    if (!ProbeSensor(facing + 6, collision::GROUP_NEVER_TOUCH, false, CLIMB_MASK, true)) {
        // Clear of the obstacle: a step forward ends the climb.
        actionTimer = std::min(actionTimer, 0.15f);
        SetVelocity(0.7f * fs, 0.0f);
    }
}

// Pins the body to the ledge point each tick, with speed and spin zeroed so that it cannot drift
// off, until a key or a moving ledge ends the hang.
void Player::RunHang() {
    InputSystem& input = *app.input;
    const float fs = FacingSign();
    const phys::b2Vec2 p = TargetInWorld(actionTarget.position);
    body->SetXForm(p, 0.0f);
    SetVelocity(0.0f, 0.0f);
    body->SetAngularVelocity(0.0f);
    diveAngle = 0.0f;
    SetModelFlag(MODEL_HANGING, true);
    if (Held(input, "move_up")) {
        // actionStarted stays true, so StartAction does not run for this climb; the shorter timer
        // and the animation are set here instead.
        actionTimer = 0.5f;
        action = ACTION_CLIMB;
        model->PlayOnce("climb", false);
        SetModelFlag(MODEL_HANGING, false);
        body->SetXForm(p + phys::b2Vec2(-0.05f * fs, -0.5f), 0.0f);
        return;
    }
    if (Held(input, "move_down")) {
        // Keeps ProbeLedge from catching the same corner again at the start of the drop.
        letGoTimer = 0.4f;
        action = ACTION_NONE;
        SetModelFlag(MODEL_HANGING, false);
        body->SetXForm(p + phys::b2Vec2(-0.25f * fs, -0.25f), 0.0f);
        return;
    }
    const phys::b2Body* ledge = actionTargetShape ? actionTargetShape->GetBody() : nullptr;
    // The 0.25 is a squared speed, so hanging tolerates a ledge moving at up to 0.5, while
    // RunClimb lets go at about 0.14.
    if (ledge && (std::abs(ledge->GetAngularVelocity()) > 0.05f || SquaredSpeed(ledge) > 0.25f)) {
        SetModelFlag(MODEL_HANGING, false);
        action = ACTION_NONE;
    }
}

void Player::RunLadder(float dt) {
    InputSystem& input = *app.input;
    const float e = LadderHalfSpan(actionTargetShape);
    // A reference, so a changed y stays in actionTarget and places the body in the next tick.
    phys::b2Vec2& grab = actionTarget.position;
    SetModelFlag(MODEL_LADDER, true);
    body->SetXForm(TargetInWorld(grab), 0.0f);
    SetVelocity(0.0f, 0.0f);
    if (Held(input, "move_up")) {
        SetModelFlag(MODEL_MOVING, true);
        SetModelFlag(MODEL_LADDER_UP, true);
        if (!ProbeSensor(facing + 9, collision::GROUP_NEVER_TOUCH, false, HEAD_ROOM_MASK, false)) {
            // Head room above the top: climb off it.
            jumpTimer = 0.0f;
            action = ACTION_CLIMB;
            actionTimer = 0.5f;
            controlLock = false;
            model->PlayOnce("climb", false);
            SetModelFlag(MODEL_LADDER, false);
        }
        // The grab point stays between 1.6 - e and e - 1.5 in ladder coordinates: a half span of 3
        // gives -1.4 at the top and 1.5 at the bottom.
        grab.y = std::max(grab.y - 4.0f * dt, 1.6f - e);
        // After climbing off, the down and jump keys must not act on a ladder already left.
        if (action != ACTION_LADDER) return;
    }
    if (Held(input, "move_down")) {
        SetModelFlag(MODEL_MOVING, true);
        SetModelFlag(MODEL_LADDER_UP, false);
        // Picks the sensor opposite to the one RunClimb uses: facing right, that is 6 instead of
        // 7.
        if (ProbeSensor(7 - facing, collision::GROUP_NEVER_TOUCH, false, CLIMB_MASK, false)) {
            // Floor behind at the bottom: step off backwards onto it.
            body->SetXForm(TargetInWorld(grab + phys::b2Vec2(-0.2f * FacingSign(), 0.0f)), 0.0f);
            controlLock = false;
            action = ACTION_NONE;
            SetModelFlag(MODEL_LADDER, false);
            facing = !facing;
        }
        grab.y = std::min(grab.y + 10.0f * dt, e - 1.5f);
        if (action != ACTION_LADDER) return;
    }
    if (input.GetActionState("jump") == KEY_PRESSED && actionCooldown <= 0) {
        // Turned first, so that FacingSign below already points away from the ladder.
        facing = !facing;
        actionTarget = ActionTransform{};
        actionTarget.position.Set(25.0f * FacingSign(), -6.0f);
        action = ACTION_LADDER_JUMP;
        jumpTimer = 0.3f;
        // Makes the start step run for the leap, since the impulse is given there.
        actionStarted = false;
        controlLock = false;
        SetModelFlag(MODEL_LADDER, false);
    }
}

void Player::RunPunch() {
    // Lands once, about 0.05 s into the 0.8 s punch, on the object StartPunch stored; the distance
    // is not tested again.
    if (!punchLanded && actionTimer <= 0.75f) {
        if (actionObject && (actionObject->type == ENTITY_ENEMY || actionObject->type == ENTITY_PLAYER))
            static_cast<Character*>(actionObject)->TakeHit(4.0f, 2, this);
        punchLanded = true;
    }
    if (actionTimer <= 0) {
        action = ACTION_NONE;
        controlLock = false;
    }
}

void Player::RunAction(float dt) {
    switch (action) {
        case ACTION_CLIMB:
            RunClimb(dt);
            return;
        case ACTION_HANG:
            RunHang();
            return;
        case ACTION_CYCLE_NEXT:
        case ACTION_CYCLE_PREV:
        case ACTION_SELECT_WEAPON:
        case ACTION_HOLSTER:
            // Halfway through the change animation the weapon in the hand changes.
            if (!(actionTimer < 0.2f)) return;
            if (action == ACTION_CYCLE_NEXT) inventory->Cycle(true);
            if (action == ACTION_CYCLE_PREV) inventory->Cycle(false);
            if (action == ACTION_SELECT_WEAPON) inventory->Select(wantedWeapon);
            if (action == ACTION_HOLSTER) inventory->Select(-1);
            action = ACTION_NONE;
            // Restarts the cross-fade from the pose at the moment of the swap.
            ResetBlendSource();
            return;
        case ACTION_PICK_UP:
        case ACTION_GRAB:
            return;
        case ACTION_LADDER:
            RunLadder(dt);
            return;
        case ACTION_LADDER_JUMP:
            action = ACTION_NONE;  // the start step gave the impulse
            return;
        case ACTION_ROLL:
        case ACTION_BACK_ROLL: {
            const float d = action == ACTION_ROLL ? 1.0f : -1.0f;
            const float vy = Velocity().y;
            if (actionTimer > 0) {
                // position.x is the facing direction, so a back roll while facing right moves at
                // -1.2. The vertical speed is kept, so a roll can still fall.
                SetVelocity(1.2f * d * actionTarget.position.x, vy);
            } else {
                controlLock = false;
                action = ACTION_NONE;
                SetVelocity(0.5f * d * actionTarget.position.x, vy);
            }
            return;
        }
        case ACTION_PUNCH:
            RunPunch();
            return;
        default:
            action = ACTION_NONE;
            return;
    }
}
