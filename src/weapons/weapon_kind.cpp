/*
 * Fills one constant table per firearm kind, purely by position: each value belongs to the
 * WeaponKind field in the same place. A field added to or moved in that struct must change in all
 * three tables alike.
 */
#include "weapons/weapon_kind.h"

#include "physics/collision_table.h"

const WeaponKind PISTOL_KIND = {
    WP_PISTOL, "Pistol", "pistol", 20, 120, 0.17, 1.0, true, 25.0f, 0.0f, 0.05f, 0.6f, 1.0f, 900.0f, 0.2f,
    "sound/weapons/pistol_shoot.wav", "sound/weapons/pistol_reload.wav", "player/weapontex.bmp",
    0.3f, 0.2f, 0.295f, collision::MASK_LOOSE_PISTOL, 25,
};

const WeaponKind SMG_KIND = {
    WP_SMG, "SMG", "smg", 30, 210, 0.08, 1.0, false, 30.0f, 0.2f, 0.04f, 0.45f, 0.75f, 500.0f, 0.5f,
    "sound/weapons/uzi_shoot.wav", "sound/weapons/uzi_reload.wav", "player/weapontex3.bmp",
    0.3f, 0.2f, 0.295f, collision::MASK_LOOSE_WEAPON, 30,
};

// The box is longer than the pistol's: centre 0.595 with half width 0.6 spans -0.005 to 1.195 m,
// against -0.005 to 0.595 m there.
const WeaponKind SILENCED_PISTOL_KIND = {
    WP_SILENCED_PISTOL, "Silenced pistol", "pistol", 20, 120, 0.17, 1.0, true, 25.0f, 0.0f, 0.05f, 0.8f, 1.0f,
    100.0f, 0.5f, "sound/weapons/pistol_s_shoot.wav", "sound/weapons/pistol_reload.wav",
    "player/weapon_silenced.bmp", 0.6f, 0.2f, 0.595f, collision::MASK_LOOSE_WEAPON, 0,
};
