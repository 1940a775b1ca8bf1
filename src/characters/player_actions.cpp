// The player's timed actions: rolls and weapon changes run here. Climbing, hanging, ladders,
// punches, grabs and pick-ups, the ledge probe and the action menu belong to the enemies and
// actions work still to come: until then such an action ends as soon as it starts, as one whose
// target has gone, the probe finds no ledge and the menu stays empty.
#include "app/application.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "weapons/inventory.h"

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
            actionStarted = false;
            return;
        }
        RunAction();
    }
    if (actionTimer > 0) actionTimer -= dt;
}

// The blend source the weapon change cross-fades from: the current pose with the front arm as
// its part body lies.
void Player::ResetBlendSource() {
    RagdollBody& ragdoll = *Ragdoll();
    Pose source = ragdoll.pose;
    if (!ragdoll.FacingRight()) MirrorPose(source);
    source.fuarm = ragdoll.parts[ragdoll::PART_INDEX_FRONT_UPPER_ARM]->GetAngle();
    source.flarm = 0.0f;
    Rig()->blendSource = source;
    Rig()->blendWeight = 1.0f;
}

void Player::StartWeaponChange() {
    if (action == ACTION_HOLSTER && !inventory->CurrentWeapon()) {
        action = ACTION_NONE;
        return;
    }
    ResetBlendSource();
    model->PlayOnce("weaponchange", true);
    actionTimer = 0.4f;
}

void Player::StartAction() {
    lastStartedAction = action;
    switch (action) {
        case ACTION_CYCLE_NEXT:
        case ACTION_CYCLE_PREV:
        case ACTION_SELECT_WEAPON:
        case ACTION_HOLSTER:
            StartWeaponChange();
            return;
        case ACTION_ROLL:
        case ACTION_BACK_ROLL:
            actionTimer = 0.65f;
            dragTimer = 0.75f;
            model->PlayOnce(action == ACTION_ROLL ? "roll" : "airroll", false);
            facing = actionTarget.position.x == 1.0f ? 1 : 0;
            controlLock = true;
            return;
        default:
            // Not built yet: the action ends at once.
            action = ACTION_NONE;
            actionStarted = false;
            return;
    }
}

void Player::RunAction() {
    switch (action) {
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
            ResetBlendSource();
            return;
        case ACTION_ROLL:
        case ACTION_BACK_ROLL: {
            const float d = action == ACTION_ROLL ? 1.0f : -1.0f;
            const float vy = Velocity().y;
            if (actionTimer > 0) {
                SetVelocity(1.2f * d * actionTarget.position.x, vy);
            } else {
                controlLock = false;
                action = ACTION_NONE;
                SetVelocity(0.5f * d * actionTarget.position.x, vy);
            }
            return;
        }
        default:
            action = ACTION_NONE;
            return;
    }
}

void Player::ProbeLedge() {}

void Player::BuildActionMenu() { actionItems.clear(); }

void Player::HandleActionMenu() {}

void Player::DrawActionMenu() {}
