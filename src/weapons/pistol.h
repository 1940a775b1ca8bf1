#pragma once

// The three kinds. The pistol and the submachine gun show a muzzle flash and a tracer line at
// each shot; they share every operation and differ only in their values. The silenced pistol
// shows nothing.

#include <memory>

#include "weapons/weapon.h"

class ParticleEmitter;
class TracerBuffer;

class Pistol : public Weapon {
public:
    Pistol(Application& app, int magazines) : Pistol(app, PISTOL_KIND, magazines) {}
    ~Pistol() override;

    void RenderEffects() override;
    void UpdateEffects() override;
    void EmitShotEffects() override;

    std::unique_ptr<ParticleEmitter> muzzle;
    std::unique_ptr<TracerBuffer> tracers;

protected:
    Pistol(Application& app, const WeaponKind& kind, int magazines);
};

class Smg : public Pistol {
public:
    Smg(Application& app, int magazines) : Pistol(app, SMG_KIND, magazines) {}
};

class SilencedPistol : public Weapon {
public:
    SilencedPistol(Application& app, int magazines) : Weapon(app, SILENCED_PISTOL_KIND, magazines) {}
};
