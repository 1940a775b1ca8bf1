// The player's movement: modes, the ladder grab, running and braking, falls and their damage, the
// ground probe that holds the body above the ground, landings, dives and getting up, jumps, air
// rolls and vaults.
#include <cmath>

#include "app/application.h"
#include "audio/sound.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "input/input_system.h"
#include "physics/collision_table.h"
#include "physics/segment_tests.h"
#include "render/renderer.h"
#include "world/perception_board.h"

namespace {

// Moves the player through small steps that share the Tick and a few members. Move turns the keys
// into speed and leaves t.moving and t.topSpeed, which the walk speed, braking, roll and dive
// steps read, so it has to run before them in a tick. GroundProbe renews groundTimer, and a
// positive value counts as standing on the ground. A nonzero diveAngle marks a dive or lying, and
// controlLock shuts out Move, Jump, AirRoll and Vault. Rolls, ladder grabs and vaults are
// requested through action and carried out by the timed actions.
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// False in the tick of the press itself, so running starts one tick later.
bool IsHeld(int state) { return state == KEY_HELD; }
bool IsChange(int state) { return state == KEY_PRESSED || state == KEY_RELEASED; }

}  // namespace

// Left edge of the view plus the cursor offset: a centre of 1000, a width of 800 and the cursor at
// 100 give 700. DiveOrGetUp compares this with body positions times 20.
float Player::CursorWorldX() const {
    float cx = 0, cy = 0, w = 0, h = 0;
    app.renderer->GetWorldCameraCenter(cx, cy);
    app.renderer->GetWorldViewSize(w, h);
    return cx + cursorX - w / 2;
}

void Player::UpdateMoveMode(Tick&) {
    if (!controlLock) {
        InputSystem& input = *app.input;
        const int c = input.GetActionState("crouch"), s = input.GetActionState("slow_move");
        if (IsHeld(c) && IsHeld(s)) {
            moveMode = MOVE_STEALTH;
        } else if (IsHeld(c)) {
            moveMode = MOVE_CROUCH;
        } else if (IsHeld(s)) {
            moveMode = MOVE_SLOW;
        } else {
            moveMode = MOVE_NORMAL;
        }
        // modeChanged makes LandingThud stop the horizontal speed once on the ground, and
        // rollRequest is picked up by LandingRoll.
        if ((IsChange(c) || IsChange(s)) && diveAngle == 0) {
            modeChanged = true;
            if (!(groundTimer > 0)) rollRequest = true;  // in the air: roll on landing
        }
    }
    if (moveMode < MOVE_NORMAL) moveMode = MOVE_NORMAL;
    if (moveMode > MOVE_STEALTH) moveMode = MOVE_STEALTH;
    SetModelFlag(MODEL_SLOW, moveMode == MOVE_SLOW);
    SetModelFlag(MODEL_CROUCH, moveMode == MOVE_CROUCH || moveMode == MOVE_STEALTH);
    SetModelFlag(MODEL_STEALTH, moveMode == MOVE_STEALTH);
}

void Player::GrabLadder(Tick&) {
    if (dead) return;
    InputSystem& input = *app.input;
    const float fs = FacingSign();
    const phys::b2Vec2 v = Velocity();
    bool toward = Sign(v.x) == fs;
    if (!toward) toward = input.GetActionState(facing ? "move_right" : "move_left") != KEY_UP;
    if (!toward) return;

    const int sensor = facing + 2;
    phys::b2Shape* bySensor = ProbeSensor(sensor, collision::GROUP_LADDER, true, static_cast<int16_t>(0xFFFD), true);
    const phys::b2Vec2 hand = Ragdoll()->parts[ragdoll::PART_INDEX_FRONT_FOREARM]->GetPosition();
    phys::b2Segment reach;
    reach.p1 = hand;
    // One unit long, so the fraction found is also the distance from the hand.
    reach.p2 = hand + phys::b2Vec2(fs, 0.0f);
    float fraction = 0;
    phys::b2Vec2 normal;
    phys::b2Shape* byHand = FirstShapeHitBySegment(shapeList.get(), shapeCount, &fraction, &normal,
                                                   collision::GROUP_LADDER, true, 0xFFFD, reach);
    // The hand's reach counts only during a dive; otherwise the ladder must be at the sensor.
    if (!(bySensor || (byHand && diveAngle != 0)) || action != ACTION_NONE || actionCooldown > 0) return;

    phys::b2Shape* ladder = bySensor ? bySensor : byHand;
    const float hitX = bySensor ? sensors[sensor].hitPoint.x : reach.p1.x + fraction * fs;
    // The body hangs 0.8 back from the ladder: facing left with the hit at 4.75, the grab x is
    // 5.55.
    const phys::b2Vec2 grab(hitX - 0.8f * fs, body->GetPosition().y);
    actionTarget = ActionTransform{};
    actionTarget.position = ladder->GetBody()->GetLocalPoint(grab);
    actionTargetShape = ladder;
    action = ACTION_LADDER;
}

void Player::Move(Tick& t) {
    // Counted down before the early return, so it also runs out under a control lock.
    if (moveTimer > 0) moveTimer -= t.dt;
    t.moving = false;
    t.topSpeed = 0;
    if (dead || controlLock) return;
    InputSystem& input = *app.input;
    float a = groundTimer > 0 ? 80.0f : 16.0f;
    float top = player::TopSpeed(moveMode, holding);
    phys::b2Vec2 v = Velocity();
    if (diveAngle != 0) {
        // In a dive the keys keep a fifth of their pull, 16 on the ground and 3.2 in the air. The
        // top speed drops only for a body that is nearly still.
        a *= 0.2f;
        if (std::fabs(v.x) < 0.35f) top *= 0.2f;
    }
    const bool left = IsHeld(input.GetActionState("move_left"));
    const bool right = IsHeld(input.GetActionState("move_right"));
    // Only withholds further push: a speed already beyond top is not cut back.
    if (left && v.x > -top) {
        v.x = std::fmax(v.x - a * t.dt, -top);
        SetVelocity(v.x, v.y);
        SetFriction(0.0f);
        // Holding an enemy the player walks backward, dragging it.
        if (!(v.x > 0) && action != ACTION_HANG) facing = holding ? 1 : 0;
    }
    if (right && v.x < top) {
        v.x = std::fmin(v.x + a * t.dt, top);
        SetVelocity(v.x, v.y);
        SetFriction(0.0f);
        if (!(v.x < 0) && action != ACTION_HANG) facing = holding ? 0 : 1;
    }
    t.moving = left || right;
    t.topSpeed = top;
    // Outlasts the key by 0.1 s per unit of top speed, so SetWalkSpeed keeps following the real
    // speed while the player slows down.
    if (t.moving) moveTimer = 0.1f * top;
    // Updated throughout the flight, so landing with a movement key held makes no thud.
    if (!(groundTimer > 0)) landingThud = !t.moving;
}

void Player::SetWalkSpeed(Tick& t) {
    const bool walking = groundTimer > 0 && moveTimer > 0 && t.topSpeed > 0;
    // A speed of 3 with a top of 4 gives 0.75, and anything under half the top gives 0.5. The
    // topSpeed test above also prevents a division by zero.
    Rig()->mainSpeed = walking ? std::fmax(0.5f, std::fabs(Velocity().x) / t.topSpeed) : 1.0f;
}

void Player::Brake(Tick& t) {
    const phys::b2Vec2 v = Velocity();
    const phys::b2Vec2 origin = body->GetPosition();
    if (!t.moving) {
        // Off while dragTimer runs, so that only the weak drag below slows the body.
        if (diveAngle == 0 && !(dragTimer > 0) && groundTimer > 0)
            body->ApplyForce(phys::b2Vec2(-10.0f * v.x, 0.0f), origin);
        SetFriction(0.01f);
    }
    // After a roll or a ladder jump a weak drag applies.
    if (dragTimer > 0) body->ApplyForce(phys::b2Vec2(-0.5f * v.x, 0.0f), origin);
}

void Player::Fall(Tick& t) {
    const phys::b2Vec2 v = Velocity();
    // Has to come before the code below, which zeroes fallAmount at the same low speed and would
    // erase the damage.
    if (falling && std::fabs(v.y) < 1) {
        falling = false;
        if (!godMode) {
            // fallAmount is the distance fallen at a speed of 1 or more: 1.2 costs 78 - 50 = 28
            // health.
            health -= std::fmax(0.0f, fallAmount * 65 - 50);
            PlayPainSound();
        }
        damageFlash += fallAmount * 0.5f;
        fallAmount = 0;
    }
    // A fast rise leaves the amount as it is.
    if (v.y >= 1) {
        fallAmount += v.y * t.dt;
    } else if (std::fabs(v.y) < 1) {
        fallAmount = 0;
    }
    if (fallAmount > 1) falling = true;
    if (!(health > 0)) Die();
    if (groundTimer > 0) groundTimer -= t.dt;
}

void Player::GroundProbe(Tick&) {
    // Jump sets groundProbeDelay; without it the probe could zero the upward speed and pull the
    // body back to standing height.
    if (action == ACTION_LADDER || action == ACTION_HANG || diveAngle != 0 || groundProbeDelay > 0) return;
    const phys::b2Vec2 at = body->GetPosition();
    const float offsets[3] = {-0.6f, 0.0f, 0.6f};  // left, centre, right
    phys::b2Shape* hits[3] = {};
    phys::b2Segment casts[3];
    bool any = false, near = false;
    for (int i = 0; i < 3; ++i) {
        // The casts run from 0.9 to 2.4 below the centre. A fraction of 2.0 marks a miss, since
        // real ones end at 1.
        casts[i].p1.Set(at.x + offsets[i], at.y + 0.9f);
        casts[i].p2.Set(at.x + offsets[i], at.y + 2.4f);
        phys::b2Vec2 normal;
        float fraction = 2.0f;
        hits[i] = ClosestShapeHitBySegment(shapeList.get(), shapeCount, &fraction, &normal, casts[i]);
        castFractions[i] = hits[i] ? fraction : 2.0f;
        any = any || hits[i];
        near = near || castFractions[i] <= player::CAST_NEAR;
    }
    if (!any) return;
    const phys::b2Vec2 v = Velocity();
    if ((v.y >= 0 && v.y < 0.01f) || near) {
        const int used = player::ChooseGroundCast(castFractions[0], castFractions[1], castFractions[2]);
        const phys::b2Segment& cast = casts[used];
        // With the centre at y 10 and a fraction of 0.6 this is 10.9 + 0.9 = 11.8.
        const float hitY = cast.p1.y + castFractions[used] * (cast.p2.y - cast.p1.y);
        // The player's weight pushes what it stands on (static blocks ignore the force).
        if (hits[used]) hits[used]->GetBody()->ApplyForce(v, at);
        SetVelocity(v.x, 0.0f);
        body->SetXForm(phys::b2Vec2(at.x, hitY - player::STAND_HEIGHT), body->GetAngle());
    }
    // The player counts as standing for a twelfth of a second after the last near hit, so a jump
    // still works just past an edge.
    if (near && !(actionCooldown > 0)) groundTimer = 1.0f / 12.0f;
}

void Player::LandingRoll(Tick& t) {
    SetModelFlag(MODEL_AIRBORNE, !(groundTimer > 0));
    if (!(groundTimer > 0)) return;
    const phys::b2Vec2 v = Velocity();
    const float fs = FacingSign();
    const bool request = (dragTimer > 0 && Sign(v.x) == fs && std::fabs(v.x) > 1.1f) || rollRequest;
    // Used up on the ground even if no roll follows, so an old request cannot fire later.
    rollRequest = false;
    if (!request || moveMode == MOVE_NORMAL) return;
    if (action == ACTION_SELECT_WEAPON) {
        // A slide: down on the ground without a dive's impulse or slow motion.
        StopMainOneShot();
        diveAngle = fs * 90;
        SetModelFlag(MODEL_LIE, false);
        controlLock = true;
        SetVelocity(fs, v.y);
        // The key change that asked for it must not stop the slide at once (the next step zeroes
        // the speed after a mode change).
        modeChanged = false;
    } else if (t.moving) {
        action = ACTION_ROLL;
        // StartAction and RunAction read this as the direction of the roll.
        actionTarget.position.x = fs;
    }
}

void Player::LandingThud(Tick&) {
    if (!(groundTimer > 0)) return;
    if (landingThud) {
        for (Sound* step : stepSounds)
            if (step) step->Play();
        const phys::b2Vec2 at = body->GetPosition();
        // The fourth argument falls by 100 with each step of moveMode, so it is smallest in
        // MOVE_STEALTH.
        if (perceptionBoard)
            perceptionBoard->Post(PERCEPT_PLAYER_NOISE, at.x * 20, at.y * 20, (4 - moveMode) * 100.0f, 0.5f);
        landingThud = false;
    }
    // A change made in the air waits here until the ground is reached.
    if (modeChanged) {
        SetVelocity(0.0f, Velocity().y);
        modeChanged = false;
    }
}

void Player::DiveOrGetUp(Tick& t) {
    InputSystem& input = *app.input;
    const int dodge = input.GetActionState("shoot_dodge"), down = input.GetActionState("move_down");
    const bool entry = (dodge == KEY_PRESSED && !dead && !holding && action == ACTION_NONE && !(actionCooldown > 0)) ||
                       down == KEY_PRESSED;
    if (!entry) return;
    phys::b2Vec2 v = Velocity();
    const float bodyX = body->GetPosition().x * 20;
    const float cursorX = CursorWorldX();
    // A dive starts only from upright and on the move. t.moving stays false when Move returned
    // early, so a dead or locked player cannot start one.
    if (diveAngle == 0 && bodyAngle.targetValue == 0 && bodyAngle.currentValue == 0 &&
        (groundTimer > 0 || jumpTimer > 0) && t.moving) {
        if (dodge != KEY_UP) {
            StopMainOneShot();
            diveAngle = facing ? 90.0f : -90.0f;
            SetVelocity(Sign(v.x) * t.topSpeed, v.y);
            SetModelFlag(MODEL_LIE, false);
            // In the air the jump's own rise is kept and no second impulse is added.
            if (!(jumpTimer > 0)) ApplyJumpImpulse(player::JUMP_IMPULSE);
        } else if (down != KEY_UP) {
            StopMainOneShot();
            // The opposite sign to the dive above; MODEL_LIE tells the two apart when getting up.
            diveAngle = facing ? -90.0f : 90.0f;
            SetVelocity(Sign(v.x) * t.topSpeed, v.y);
            SetModelFlag(MODEL_LIE, true);
            // With the cursor behind, the player turns to it and jumps.
            const bool behind = facing ? cursorX < bodyX : cursorX > bodyX;
            if (behind) {
                // Angle and facing flip together so that they still match: right with -90 becomes
                // left with 90.
                diveAngle = -diveAngle;
                facing = facing ? 0 : 1;
                if (!(jumpTimer > 0)) ApplyJumpImpulse(player::SMALL_IMPULSE);
            }
        } else {
            return;
        }
        controlLock = true;
        slowMotionTimer = 1.0f;
        return;
    }
    if (diveAngle == 0) return;

    // Lying: a request to get up.
    const float fs = FacingSign();
    if (!ModelFlag(MODEL_LIE)) {
        // The key ahead turns getting up into a roll at any speed; without it the player stays
        // down while faster than 1.2.
        if (input.GetActionState(facing ? "move_right" : "move_left") != KEY_UP) {
            action = ACTION_ROLL;
        } else if (std::fabs(v.x) > 1.2f) {
            return;  // still sliding too fast
        }
    } else {
        // A back roll needs the cursor ahead, a backward slide and the key for that direction;
        // otherwise the player just gets up.
        const bool ahead = facing ? cursorX > bodyX : cursorX < bodyX;
        if (ahead && Sign(v.x) == -fs && input.GetActionState(facing ? "move_left" : "move_right") != KEY_UP)
            action = ACTION_BACK_ROLL;
    }
    slowMotionTimer = 0;
    diveAngle = 0;
    controlLock = false;
    actionCooldown = 1;
    actionTarget.position.x = fs;
}

void Player::GetUpByJump(Tick& t) {
    if (!dead && !holding && app.input->GetActionState("jump") == KEY_PRESSED && diveAngle != 0) {
        diveAngle = 0;
        controlLock = false;
        actionCooldown = 1;
        slowMotionTimer = 0;
    }
    // Cooldowns thus count in sixtieths of a second: the 30 set by AirRoll lasts half a second.
    if (actionCooldown > 0) actionCooldown -= 60 * t.dt;
}

void Player::AirRoll(Tick& t) {
    if (!dead && !controlLock && !holding && app.input->GetActionState("jump") == KEY_PRESSED &&
        !(groundTimer > 0) && bodyAngle.currentValue == 0 && diveAngle == 0 && jumpTimer > 0 &&
        !(actionTimer > 0) && std::fabs(Velocity().x) > 1) {
        actionCooldown = 30;
        model->PlayOnce("airroll", false);
        ApplyJumpImpulse(player::SMALL_IMPULSE);
        // Closes the window tested above, so the same jump gives no second air roll.
        jumpTimer = 0;
        slowMotionTimer = 0.6f;
    }
    if (groundProbeDelay > 0) groundProbeDelay -= t.dt;
}

void Player::Jump(Tick&) {
    if (dead || controlLock || holding || app.input->GetActionState("jump") != KEY_PRESSED || !(groundTimer > 0) ||
        diveAngle != 0 || actionTimer > 0 || groundProbeDelay > 0)
        return;
    groundProbeDelay = 0.01f;
    model->PlayOnce("jump", false);
    ApplyJumpImpulse(player::JUMP_IMPULSE);
    jumpTimer = 0.3f;
    const phys::b2Vec2 v = Velocity();
    // The speed was read after the impulse, so the extra 0.5 upward adds to it.
    SetVelocity(v.x, v.y - 0.5f);
    landingThud = true;
}

void Player::Vault(Tick&) {
    if (dead || controlLock || holding || groundTimer > 0 || !bodyAngle.AtTarget() || diveAngle != 0 ||
        actionCooldown > 0)
        return;
    const int16_t solid = static_cast<int16_t>(0xBFF9);
    phys::b2Shape* low = ProbeSensor(facing, collision::GROUP_NEVER_TOUCH, false, solid, true);
    if (!low || !low->GetBody()->IsStatic()) return;
    // The obstacle must block the first sensor but leave this one free, or there is no room to
    // climb over.
    if (ProbeSensor(facing + 2, collision::GROUP_NEVER_TOUCH, false, solid, true)) return;
    if (action != ACTION_NONE) return;
    action = ACTION_CLIMB;
    // RunClimb watches this shape and lets go if it moves.
    actionTargetShape = ProbeSensor(facing, collision::GROUP_NEVER_TOUCH, false, solid, true);
}
