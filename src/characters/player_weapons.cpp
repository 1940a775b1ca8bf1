// The player's arm aim, weapon keys and the damage bullets deal it.
#include <cmath>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/ragdoll_rig.h"
#include "characters/skeleton.h"
#include "input/input_system.h"
#include "physics/body_user_data.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"

void Player::AimArm(Tick& t) {
    RagdollBody& ragdoll = *Ragdoll();
    Weapon* weapon = inventory->CurrentWeapon();
    if (weapon && !weaponLock && action != ACTION_CYCLE_NEXT && action != ACTION_CYCLE_PREV &&
        action != ACTION_SELECT_WEAPON) {
        // The shoulder where this tick's pose put it: the world step may have pushed the torso
        // (an arm aimed beyond the shoulder's limit), and the pose has placed it back since.
        AimFromShoulder(t);
        const float dx = t.cursorWorldX - t.shoulder.x * 20, dy = t.cursorWorldY - t.shoulder.y * 20;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const phys::b2Vec2 muzzle(Weapon::kMuzzleX * 20, Weapon::kMuzzleY * 20);
        const float arm = player::ArmAngle(t.aimAngle, distance, muzzle, facing != 0);
        ragdoll.rig->AimFrontArm(arm, weapon->spread);

        // The aimed arm takes part in the skeleton's cross-fade like the animated parts.
        Pose aimed = ragdoll.pose;
        const bool left = !ragdoll.FacingRight();
        if (left) MirrorPose(aimed);
        aimed.fuarm = arm;
        aimed.flarm = 0.0f;
        LerpPose(aimed, ragdoll.pose, Rig()->blendSource, Rig()->blendWeight);
        if (left) ragdoll.MirrorPose();
    }
    const phys::b2Body* forearm = ragdoll.parts[ragdoll::PART_INDEX_FRONT_FOREARM];
    inventory->PlaceAll(forearm->GetPosition(), forearm->GetAngle() + 1.5707964f, !ragdoll.FacingRight());
}

void Player::WeaponKeys(Tick& t) {
    InputSystem& input = *app.input;
    const bool onLadder = action == ACTION_LADDER;
    const bool weaponInHand = inventory->CurrentWeapon() != nullptr;

    // The wheel.
    const bool next = input.GetActionState("wp_next") == KEY_PRESSED;
    const bool prev = input.GetActionState("wp_prev") == KEY_PRESSED;
    if ((next || prev) && !weaponLock &&
        (!actionStarted || action == ACTION_LADDER || action == ACTION_CLIMB || action == ACTION_HANG)) {
        wantedWeapon += (next ? 1 : 0) - (prev ? 1 : 0);
        wantedWeapon = player::WrapWanted(wantedWeapon, inventory->WeaponCount());
        if (weaponInHand) {
            if (onLadder) {
                inventory->Select(wantedWeapon);
            } else {
                action = ACTION_SELECT_WEAPON;
            }
            weaponReady = wantedWeapon == -1 ? 0.0f : 5.0f;
        }
    }
    // A weapon in the hand that is not meant to be there goes back.
    if (!weaponLock && !(weaponReady > 0) && inventory->CurrentWeapon()) {
        if (onLadder) {
            inventory->Select(-1);
        } else {
            action = ACTION_HOLSTER;
        }
    }
    if (t.attack == KEY_PRESSED && !weaponLock && (action == ACTION_NONE || onLadder)) {
        if (weaponReady > 0) {
            inventory->PullTrigger();
            weaponReady = 5.0f;
        } else if (wantedWeapon != -1) {
            // Bare hands with a weapon chosen: the first press draws it.
            if (onLadder) {
                inventory->Select(wantedWeapon);
            } else {
                action = ACTION_SELECT_WEAPON;
            }
            weaponReady = 5.0f;
        } else if (action == ACTION_NONE && diveAngle == 0) {
            action = ACTION_PUNCH;
        }
    }
    if (t.attack == KEY_RELEASED) inventory->ReleaseTrigger();
    if (t.holster == KEY_PRESSED && (action == ACTION_NONE || onLadder)) {
        if (onLadder) {
            inventory->Select(-1);
        } else {
            action = ACTION_HOLSTER;
        }
        weaponReady = 0.0f;
    }
    if (input.GetActionState("reload") != KEY_UP && !holding) inventory->ReloadCurrent();
    if (input.GetActionState("wp_drop") == KEY_PRESSED && !holding) {
        inventory->DropCurrent();
        weaponReady = 0.0f;
        wantedWeapon = player::WrapWanted(wantedWeapon, inventory->WeaponCount());
    }
}

void Player::TakeBulletDamage() {
    ContactRecord* hit[1] = {nullptr};
    const uint8_t part = Ragdoll()->HitPart(hit, AppliedContacts::AcceptNew, &appliedHits);
    if (!part || !hit[0]) return;
    const auto* first = static_cast<const BodyUserData*>(hit[0]->shape1->GetBody()->GetUserData());
    const bool partFirst = first && first->owner == this;
    const phys::b2Shape* partShape = partFirst ? hit[0]->shape1 : hit[0]->shape2;
    // A hit is taken once, however many ticks its frame runs and however many records the shot
    // made; the records themselves stay as they are.
    appliedHits.MarkApplied(*hit[0], partFirst ? hit[0]->shape2 : hit[0]->shape1);
    const phys::b2Vec2 push = VelocityOnto(*hit[0], partShape);
    const float amount = std::sqrt(push.x * push.x + push.y * push.y) * 0.4f;
    body->ApplyImpulse(0.25f * push, hit[0]->position);
    damageFlash += amount * 0.1f;
    PlayPainSound();
    health -= amount * player::DamageFactor(part);
}
