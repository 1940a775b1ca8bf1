// The weapon base: ammunition, cooldown, spread, the shot and the placement on the holder.

#include "weapons/weapon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/application.h"
#include "audio/sound_system.h"
#include "core/random.h"
#include "physics/box2d_world.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "render/renderer.h"
#include "weapons/bullet_manager.h"
#include "weapons/pistol.h"
#include "weapons/shot_events.h"
#include "world/block.h"
#include "world/entity_manager.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;

// capacity x (m - 1), worked out wide before the cap: m comes from a level file.
int InitialReserve(const WeaponKind& kind, int magazines) {
    const int64_t extra = static_cast<int64_t>(std::max(magazines, 1)) - 1;
    return static_cast<int>(std::min<int64_t>(kind.magazineCapacity * extra, kind.maximumReserve));
}

}  // namespace

Weapon::Weapon(Application& app, const WeaponKind& kind_, int magazines) : Entity(app), kind(kind_) {
    type = ENTITY_WEAPON;
    updateOrder = 100;
    board = FindPerceptionBoard(app);
    loaded = kind.magazineCapacity;
    reserve = InitialReserve(kind, magazines);

    app.sound->CreateSound(kind.shotSound, false, shotSound, true, SOUNDCAT_SOUND);
    app.sound->CreateSound(kind.reloadSound, false, reloadSound, true, SOUNDCAT_SOUND);
    texture = app.renderer->LoadTexture(kind.texture);
    pool = std::make_unique<BulletManager>(app, nullptr, kind.maximumReserve);

    userData = std::make_unique<BodyUserData>();
    userData->name = kind.bodyName;
    userData->owner = this;
    userData->kind = BODY_WEAPON;
    phys::b2BodyDef def;
    def.position.Set(kStartX, kStartY);
    def.allowSleep = false;
    def.userData = userData.get();
    body = app.physics->world->CreateBody(&def);
    phys::b2PolygonDef box;
    box.SetAsBox(kind.halfWidth, kind.halfHeight, phys::b2Vec2(kind.centreX, 0.0f), 0.0f);
    box.friction = 0.5f;
    box.restitution = 0.1f;
    box.density = 1.0f;
    box.filter = collision::Filter(collision::CATEGORY_LOOSE_WEAPON, kind.looseMask, collision::GROUP_NONE);
    box.userData = HitEffectToUserData(HIT_NONE);
    body->CreateShape(&box);
    body->SetMassFromShapes();
}

Weapon::~Weapon() {
    app.sound->DeleteSound(shotSound);
    app.sound->DeleteSound(reloadSound);
    app.renderer->ReleaseResource(texture);
    pool.reset();
    app.physics->world->DestroyBody(body);
}

phys::b2PolygonShape* Weapon::Shape() const { return static_cast<phys::b2PolygonShape*>(body->GetShapeList()); }

phys::b2Vec2 Weapon::PixelPosition() const { return PIXELS_PER_METRE * body->GetPosition(); }

void Weapon::Update() {
    if (trigger) {
        Fire();
        if (kind.semiAutomatic) trigger = false;
    }
    if (cooldown > 0) cooldown -= app.tickDt;
    // Per tick and scaled by the time scale, not by the tick's length.
    spread = std::max(0.0f, spread - static_cast<float>(app.timeScale) * kind.spreadDecay);
    pool->Update();
    UpdateEffects();
}

phys::b2Vec2 Weapon::MuzzlePoint() const {
    const phys::b2Vec2 offset(kMuzzleX, facingLeft ? -kMuzzleY : kMuzzleY);
    return PIXELS_PER_METRE * body->GetWorldPoint(offset);
}

float Weapon::ShotAngle(float r) const { return body->GetAngle() + (facingLeft ? r : -r); }

void Weapon::Fire() {
    if (loaded <= 0 || cooldown > 0) return;
    const phys::b2Vec2 position = PixelPosition();
    shotSound->SetPosition(position.x, position.y);
    shotSound->Play();
    PostShot(board, playerShot, position.x, position.y, kind.noiseRadius, kind.noiseDuration);

    // From minus the base only: with base 0 the pistols stray to one side.
    const float r = RandomRange(-kind.spreadBase, kind.spreadBase + kind.spreadDecay * spread);
    const float a = ShotAngle(r);
    const phys::b2Vec2 muzzle = MuzzlePoint();
    // With every slot in flight the round is spent without a bullet, and without a flash at
    // some other bullet's place.
    if (pool->Fire(kind.bulletLife, muzzle.x, muzzle.y, std::cos(a), std::sin(a))) EmitShotEffects();

    spread = std::min(spread + kind.spreadPerShot, kind.spreadMaximum);
    --loaded;
    cooldown = kind.fireInterval;
}

void Weapon::Reload() {
    if (loaded >= kind.magazineCapacity || reserve <= 0 || cooldown > 0) return;
    const phys::b2Vec2 position = PixelPosition();
    reloadSound->SetPosition(position.x, position.y);
    reloadSound->Play();
    const int n = std::min(kind.magazineCapacity - loaded, reserve);
    reserve -= n;
    loaded += n;
    cooldown = kind.reloadTime;
}

void Weapon::Place(const phys::b2Vec2& position, float angle, bool left) {
    body->SetXForm(position, angle);
    body->SetLinearVelocity(phys::b2Vec2(0.0f, 0.0f));
    if (left == facingLeft) return;
    phys::b2PolygonShape* shape = Shape();
    const phys::b2Vec2* v = shape->GetVertices();
    const phys::b2Vec2 turned[4] = {v[2], v[3], v[0], v[1]};
    shape->ResetVertices(turned, 4, false);
    facingLeft = left;
}

void Weapon::RenderSprite() {
    const phys::b2Vec2 p = body->GetPosition();
    const phys::b2Vec2* v = Shape()->GetVertices();
    // From the current vertex list: after a facing change it runs right to left and bottom to
    // top, which with the mirror flag shows the sprite flipped top to bottom in the body frame.
    const FloatRect rect{(p.x + v[0].x) * PIXELS_PER_METRE, (p.x + v[1].x) * PIXELS_PER_METRE,
                         (p.y + v[0].y) * PIXELS_PER_METRE, (p.y + v[2].y) * PIXELS_PER_METRE};
    app.renderer->DrawRotatedTexturedRect(texture, &rect, body->GetAngle() * RADIANS_TO_DEGREES, facingLeft,
                                          p.x * PIXELS_PER_METRE, p.y * PIXELS_PER_METRE);
    pool->Render();
    RenderEffects();
}

void Weapon::Render() {
    if (!pool->userData->owner) RenderSprite();
}

std::unique_ptr<Weapon> MakeWeapon(Application& app, int type, int magazines) {
    switch (type) {
    case WP_PISTOL: return std::make_unique<Pistol>(app, magazines);
    case WP_SMG: return std::make_unique<Smg>(app, magazines);
    case WP_SILENCED_PISTOL: return std::make_unique<SilencedPistol>(app, magazines);
    default: return nullptr;
    }
}
