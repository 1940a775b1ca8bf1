// The order of one player update, and its steps that are neither movement nor weapons: the input
// snapshot, the collision group, the camera focus and aim, the body angle and slow motion, the body
// kept on a dead player's ragdoll, the body transform and ragdoll root, and the footsteps.
#include <cmath>

#include "app/application.h"
#include "audio/sound.h"
#include "audio/sound_system.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "input/input_system.h"
#include "physics/collision_table.h"
#include "render/renderer.h"
#include "weapons/inventory.h"
#include "world/perception_board.h"

void Player::Update() {
    InputSystem& input = *app.input;
    Tick t;
    t.dt = static_cast<float>(app.tickDt);

    // 1. Timers and the input read once for the whole update.
    if (dragTimer > 0) dragTimer -= t.dt;
    if (jumpTimer > 0) jumpTimer -= t.dt;
    t.attack = input.GetActionState("attack");
    t.holster = input.GetActionState("holster");
    cursorX = input.cursorX;
    cursorY = input.cursorY;

    // 2. Every probe of this tick tests the shapes of this one query.
    ResetSensors();
    QueryNearbyShapes(player::QUERY_HALF, player::QUERY_HALF);

    UpdateMoveMode(t);
    ProbeLedge();
    GrabLadder(t);
    Move(t);
    SetWalkSpeed(t);
    Brake(t);
    Fall(t);
    GroundProbe(t);
    LandingRoll(t);
    LandingThud(t);
    DiveOrGetUp(t);
    GetUpByJump(t);
    AirRoll(t);
    Jump(t);
    Vault(t);
    UpdateGroup();
    CameraAndAim(t);
    model->Update();
    SlowMotion(t);

    if (dead) {
        // 22. The main body follows the fallen ragdoll's torso.
        phys::b2Body* torso = Ragdoll()->parts[ragdoll::PART_INDEX_TORSO];
        body->SetXForm(torso->GetPosition(), 0.0f);
        body->SetAngularVelocity(0.0f);
        SetVelocity(0.0f, 0.0f);
    } else {
        BuildActionMenu();
        HandleActionMenu();
        AimArm(t);
        WeaponKeys(t);
        PlaceBody(t);
    }

    Footstep(t);
    inventory->Update();
    if (damageFlash > 0) damageFlash -= t.dt;
    if (!dead && !godMode) TakeBulletDamage();
    if (letGoTimer > 0) letGoTimer -= t.dt;
    UpdateAction();
}

void Player::UpdateGroup() {
    SetGroup(holding ? collision::GROUP_HELD : collision::GROUP_PLAYER);
}

void Player::CameraAndAim(Tick& t) {
    const phys::b2Vec2 at = body->GetPosition();
    const phys::b2Vec2 v = Velocity();
    const float velocity[2] = {v.x, v.y};
    for (int i = 0; i < 2; ++i) {
        if (smoothedVelocity[i] != velocity[i]) smoothedVelocity[i] += (velocity[i] - smoothedVelocity[i]) * t.dt * 10;
        if (std::fabs(smoothedVelocity[i]) < 0.1f) smoothedVelocity[i] = 0.0f;
    }
    float w = 0, h = 0;
    app.renderer->GetWorldViewSize(w, h);
    // The camera leads along the motion and toward the cursor by half its distance from the centre.
    cameraFocus[0] = at.x * 20 + smoothedVelocity[0] * 10 + (cursorX - w / 2) * 0.5f;
    cameraFocus[1] = at.y * 20 + smoothedVelocity[1] * 10 + (cursorY - h / 2) * 0.5f;

    // The cursor where the camera will show it, centred on the new focus.
    t.cursorWorldX = cursorX + cameraFocus[0] - w / 2;
    t.cursorWorldY = cursorY + cameraFocus[1] - h / 2;
    AimFromShoulder(t);
}

void Player::AimFromShoulder(Tick& t) {
    t.shoulder = Ragdoll()->joints[ragdoll::JOINT_FRONT_SHOULDER]->GetAnchor1();
    const float fs = FacingSign();
    const float dx = t.cursorWorldX - t.shoulder.x * 20, dy = t.cursorWorldY - t.shoulder.y * 20;
    t.aimAngle = std::atan2(fs * dy, fs * dx) + (facing ? 0.0f : 3.1415927f);
}

void Player::SlowMotion(Tick& t) {
    bodyAngle.targetValue = diveAngle * 0.017453292f;
    bodyAngle.Step(5 * t.dt);
    timeScaleRamp.targetValue = slowMotionTimer > 0 ? player::SLOW_TIME_SCALE : 1.0f;
    // The value before this tick's step: the game follows the ramp one tick late.
    app.timeScale = timeScaleRamp.currentValue;
    app.sound->SetFrequencyScale(timeScaleRamp.currentValue);
    if (slowMotionTimer > 0) slowMotionTimer -= t.dt;
    timeScaleRamp.Step(player::RAMP_RATE * t.dt);
}

void Player::PlaceBody(Tick& t) {
    // The body has fixed rotation: this is the only thing that turns it.
    body->SetXForm(body->GetPosition(), bodyAngle.currentValue);
    RagdollBody& ragdoll = *Ragdoll();
    ragdoll.rootPoint = body->GetPosition() + ragdoll.rootOffset;
    const phys::b2Vec2 v = Velocity();
    // A diving player's ragdoll tilts with its vertical speed.
    const float lean = diveAngle != 0 ? v.y * 0.2f * (diveAngle > 0 ? 1.0f : -1.0f) : 0.0f;
    ragdollBase.targetValue = body->GetAngle() + lean;
    ragdollBase.Step(10 * t.dt);
    ragdoll.baseAngle = ragdollBase.currentValue;
    ragdoll.SetFacing(facing != 0);
    SetModelFlag(MODEL_MOVING, std::fabs(v.x) > (holding ? 0.05f : 0.25f));
    SetModelFlag(MODEL_CRAWL, diveAngle != 0);

    // The finishing blow on a held enemy.
    if (app.input->GetActionState("attack") == KEY_PRESSED && holding && wantedWeapon == -1) {
        model->PlayOnce("grb_k1", false);
        if (grabPartner) grabPartner->OnReleased(1);
    }
}

void Player::Footstep(Tick& t) {
    if (stepDelay > 0) stepDelay -= t.dt;
    const player::Footsteps steps = player::FootstepsOf(moveMode, holding);
    for (Sound* step : stepSounds) {
        if (!step) continue;
        step->ownVolume = steps.volume / 300.0f;
        app.sound->ApplyVolume(step);
    }
    if (dead || !model->IsWalkingOnFoot() || stepDelay > 0) return;
    const RagdollBody& ragdoll = *Ragdoll();
    const bool right = ragdoll.FacingRight();
    const phys::b2Body* backShin = ragdoll.parts[ragdoll::PART_INDEX_BACK_SHIN];
    const phys::b2Body* frontShin = ragdoll.parts[ragdoll::PART_INDEX_FRONT_SHIN];
    // The left foot is the back one while facing right.
    const phys::b2Body* shins[2] = {right ? backShin : frontShin, right ? frontShin : backShin};
    const float frames[2] = {steps.firstFrame, steps.secondFrame};
    for (int i = 0; i < 2; ++i) {
        if (!Rig()->PassedFrame(frames[i])) continue;
        const phys::b2Vec2 at = shins[i]->GetPosition();
        if (stepSounds[i]) {
            stepSounds[i]->SetPosition(at.x * 20, at.y * 20);
            stepSounds[i]->Play();
        }
        if (perceptionBoard) perceptionBoard->Post(PERCEPT_PLAYER_NOISE, at.x * 20, at.y * 20, steps.volume, 1.0f);
    }
}
