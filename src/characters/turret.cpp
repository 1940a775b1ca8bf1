/*
 * Runs a gun that never moves: the constructor builds its box body and loads its textures, and
 * each Update steps the bullets, then counts the cooldown down, then tries a shot. Fire scatters
 * the aim, tests the line to the target and takes a bullet from the pool. The state left by these
 * steps picks the texture that Render draws. Physics works in metres and drawing in pixels, at 20
 * pixels to a metre.
 */
#include "characters/turret.h"

#include <cmath>

#include "app/application.h"
#include "core/random.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "physics/segment_tests.h"
#include "render/float_rect.h"
#include "render/renderer.h"
#include "weapons/bullet_manager.h"

namespace {

RenderResource* LoadNow(Renderer& renderer, const char* path) {
    RenderResource* texture = renderer.LoadTexture(path);
    renderer.CreateResource(texture);
    return texture;
}

}  // namespace

Turret::Turret(Application& app, float x, float y) : Entity(app), application(app) {
    pool = new BulletManager(app, this, turret::POOL_SIZE);
    bodyRecord = new BodyUserData{"Turret", nullptr, this, BODY_TURRET};

    phys::b2BodyDef def;
    def.position.Set(x * 0.05f, y * 0.05f);
    def.userData = bodyRecord;
    body = app.physics->world->CreateBody(&def);
    phys::b2PolygonDef box;
    // Half extents in metres: 0.8 x 20 = 16 pixels, so this must change together with HALF_SIZE or
    // the picture and the solid box part.
    box.SetAsBox(0.8f, 0.8f);
    box.friction = 1.0f;
    box.filter = collision::FILTER_TURRET;
    body->CreateShape(&box);

    Renderer& renderer = *app.renderer;
    idleTexture = LoadNow(renderer, turret::IDLE_TEXTURE);
    firingTexture = LoadNow(renderer, turret::FIRING_TEXTURE);
    deadTexture = LoadNow(renderer, turret::DEAD_TEXTURE);
}

Turret::~Turret() {
    // The body goes first because its user data points at bodyRecord.
    app.physics->world->DestroyBody(body);
    body = nullptr;
    delete bodyRecord;
    bodyRecord = nullptr;
    delete pool;
    pool = nullptr;
    Renderer& renderer = *app.renderer;
    renderer.ReleaseResource(idleTexture);
    renderer.ReleaseResource(firingTexture);
    renderer.ReleaseResource(deadTexture);
}

void Turret::Update() {
    // Stepped before the dead check, so bullets already in flight go on after the turret is
    // destroyed.
    pool->Update();
    if (state == TURRET_DEAD) return;
    // After a shot sets 60, the next 60 updates only count down and the 61st may fire. The first
    // of them also puts the state back to idle, so the firing look lasts one tick.
    if (cooldown > 0) {
        --cooldown;
        state = TURRET_IDLE;
        return;
    }
    if (target) Fire();
}

void Turret::Fire() {
    // Set before the line test, so an attempt that ends there also waits out the full cooldown.
    cooldown = turret::FIRE_COOLDOWN;
    const phys::b2Vec2 at = body->GetPosition();
    const phys::b2Vec2 to = target->GetPosition();
    // The scatter is added in metres at the target's end, so the same spread bends the aim more at
    // short range. With spread 1 each axis shifts by -1.00 to 0.99.
    phys::b2Vec2 aim(RandomRange(-spread, spread) + to.x - at.x, RandomRange(-spread, spread) + to.y - at.y);
    const float length = std::sqrt(aim.x * aim.x + aim.y * aim.y);
    if (length > 0.0f) aim = (1.0f / length) * aim;
    phys::b2Segment line;
    line.p1 = at;
    line.p2 = to;
    if (!FirstBodyHitBySegment(app.physics->world.get(), collision::GROUP_NEVER_TOUCH, collision::MASK_ALL, line))
        return;
    pool->Fire(turret::BULLET_LIFE, at.x * 20.0f, at.y * 20.0f, aim.x * 100.0f, aim.y * 100.0f);
    state = TURRET_FIRING;
}

RenderResource* Turret::CurrentTexture() const {
    switch (state) {
        case TURRET_FIRING:
            return firingTexture;
        case TURRET_DEAD:
            return deadTexture;
        default:
            return idleTexture;
    }
}

void Turret::Render() {
    const phys::b2Vec2 p = 20.0f * body->GetPosition();
    const FloatRect rect{p.x - turret::HALF_SIZE, p.x + turret::HALF_SIZE, p.y - turret::HALF_SIZE,
                         p.y + turret::HALF_SIZE};
    app.renderer->DrawTexturedRect(CurrentTexture(), &rect);
    pool->Render();
}
