// The pistol's and the submachine gun's muzzle flash and tracers.

#include "weapons/pistol.h"

#include "app/application.h"
#include "render/particle_emitter.h"
#include "render/tracer_buffer.h"
#include "weapons/bullet_manager.h"
#include "world/block.h"

namespace {

constexpr double TRACER_SECONDS = 0.1;
// The tracer runs this many times the launch velocity (m/s) in pixels: 50 pixels along the shot.
constexpr float TRACER_LENGTH = 10.0f;
constexpr float FLASH_DRIFT = 0.25f;  // of the launch velocity

}  // namespace

Pistol::Pistol(Application& app, const WeaponKind& kind, int magazines) : Weapon(app, kind, magazines) {
    muzzle = std::make_unique<ParticleEmitter>(*app.renderer);
    muzzle->SetMaxParticles(kind.muzzleParticles);
    muzzle->SetTexture("other/fx/mflash.png");
    muzzle->color = 0xFFFFFFD7u;
    muzzle->lifetime = 0.1;
    muzzle->birthSize = 10.0f;
    muzzle->deathSize = 4.0f;
    // Idle until the first shot: a count of 0 would flash once at (0, 0).
    muzzle->emissionCount = -1;
    muzzle->interval = 0.0;
    muzzle->spread = 0.1f;
    muzzle->oneShot = true;
    tracers = std::make_unique<TracerBuffer>(*app.renderer);
    tracers->Init();
}

Pistol::~Pistol() = default;

void Pistol::EmitShotEffects() {
    const BulletSlot& slot = pool->LastFired();
    const phys::b2Vec2 start = PIXELS_PER_METRE * slot.body->GetPosition();
    muzzle->emissionCount = 3;
    muzzle->x = start.x;
    muzzle->y = start.y;
    muzzle->velocityX = slot.launchVelocity.x * FLASH_DRIFT;
    muzzle->velocityY = slot.launchVelocity.y * FLASH_DRIFT;
    const phys::b2Vec2 end = start + TRACER_LENGTH * slot.launchVelocity;
    tracers->Add(start.x, start.y, end.x, end.y, TRACER_SECONDS, app.gameClock + app.ScaledTimeSinceFrameStart());
}

void Pistol::UpdateEffects() {
    muzzle->Update(app.tickDt);
    tracers->Update(app.gameClock);
}

void Pistol::RenderEffects() {
    muzzle->Render();
    tracers->Render();
}
