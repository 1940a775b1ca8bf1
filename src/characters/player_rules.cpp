// The player's small rules: speeds, footsteps, damage, tint, flash, the ground cast, the wheel,
// the HUD line and the arm correction.
#include <cmath>
#include <cstdio>
#include <string>

#include "characters/player.h"
#include "weapons/weapon.h"

namespace player {

float TopSpeed(int mode, bool holding) {
    if (holding) return 0.175f;
    switch (mode) {
        case MOVE_SLOW: return 0.35f;
        case MOVE_CROUCH: return 0.875f;
        case MOVE_STEALTH: return 0.35f;
        default: return 1.75f;
    }
}

Footsteps FootstepsOf(int mode, bool holding) {
    if (holding || mode == MOVE_SLOW) return {100.0f, 40.0f, 79.0f};
    if (mode == MOVE_CROUCH) return {100.0f, 10.0f, 30.0f};
    if (mode == MOVE_STEALTH) return {0.0f, 10.0f, 30.0f};
    return {300.0f, 10.0f, 30.0f};
}

float DamageFactor(int partBit) {
    switch (partBit) {
        case 1: return 4.0f;   // head
        case 2: return 3.0f;   // torso
        case 4: return 2.0f;   // back arm
        case 8: return 2.0f;   // front arm
        case 16: return 2.0f;  // legs
        case 32: return 1.0f;  // feet
        default: return 0.0f;
    }
}

uint32_t LitChannel(uint32_t light, uint32_t ambient) {
    const float v = light / 255.0f + ambient / 255.0f;
    if (v >= 1.0f) return 255;
    if (v <= 0.0f) return 0;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

uint32_t LitColour(uint32_t light, uint32_t ambient) {
    uint32_t colour = 0;
    for (int shift : {24, 16, 8, 0}) colour |= LitChannel(light >> shift & 0xFF, ambient >> shift & 0xFF) << shift;
    return colour;
}

uint32_t FlashAlpha(float flash) {
    const float alpha = flash * 127.0f;
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= 255.0f) return 255;
    return static_cast<uint32_t>(alpha);
}

int ChooseGroundCast(float left, float centre, float right) {
    if (centre < left || centre < right) return 1;
    if (left < right) return 0;
    return 2;
}

int WrapWanted(int wanted, int count) {
    if (wanted >= count) return -1;
    if (wanted < -1) return count - 1;
    return wanted;
}

std::string WeaponLine(const Weapon* weapon) {
    if (!weapon) return "- hands -";
    char line[160];
    std::snprintf(line, sizeof line, "- %d / %d - %d / %d - %s -", weapon->loaded, weapon->kind.magazineCapacity,
                  weapon->reserve, weapon->kind.maximumReserve, weapon->kind.displayName);
    return line;
}

float ArmAngle(float aim, float distance, phys::b2Vec2 muzzle, bool facingRight) {
    // Only a distance the correction can divide by turns the arm; the shoulder point itself
    // (or a value that is not finite) keeps the plain aim, so nothing undefined reaches the rig.
    if (!(distance > 0.0f) || !std::isfinite(distance) || !std::isfinite(aim)) return aim;
    const float phi = std::fabs(std::atan2(muzzle.y, muzzle.x) + 1.5707964f);
    const float c = std::sqrt(muzzle.x * muzzle.x + muzzle.y * muzzle.y) * std::cos(phi);
    const float e = std::sqrt(std::fmax(0.0f, distance * distance - c * c));
    const float turn = std::acos(std::fmin(1.0f, e / distance));
    return facingRight ? aim + turn : aim - turn;
}

}  // namespace player
