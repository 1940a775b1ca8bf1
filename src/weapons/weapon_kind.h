#pragma once

// The three kinds of firearm and their values. Two weapons are of the same kind when their
// display names are equal (ammunition merges by it).

#include <cstdint>

enum WeaponType {
    WP_PISTOL = 1,
    WP_SMG = 2,
    WP_SILENCED_PISTOL = 3,
};

struct WeaponKind {
    WeaponType type;
    const char* displayName;
    const char* bodyName;  // the name on the body's user data
    int magazineCapacity;
    int maximumReserve;  // also the bullet pool's slot count
    double fireInterval;  // seconds of cooldown after a shot
    double reloadTime;    // seconds of cooldown after a reload
    bool semiAutomatic;   // one shot per trigger pull
    float bulletLife;     // 1/60 s units
    float spreadBase, spreadDecay, spreadPerShot, spreadMaximum;  // radians, per tick, radians, radians
    float noiseRadius;    // pixels
    float noiseDuration;  // seconds
    const char* shotSound;
    const char* reloadSound;
    const char* texture;
    float halfWidth, halfHeight, centreX;  // the box, metres
    uint16_t looseMask;
    int muzzleParticles;  // 0: no muzzle flash and no tracers
};

extern const WeaponKind PISTOL_KIND;
extern const WeaponKind SMG_KIND;
extern const WeaponKind SILENCED_PISTOL_KIND;
