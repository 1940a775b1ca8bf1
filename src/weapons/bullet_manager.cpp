// The bullet pool: launch, flight, first contact, parking.

#include "weapons/bullet_manager.h"

#include <cmath>

#include "app/application.h"
#include "physics/box2d_world.h"
#include "physics/bullet_triangle.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "weapons/hit_effects.h"
#include "world/block.h"
#include "world/entity_manager.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
// Parked bullets wait here, each slot at its own point so that they never touch one another.
constexpr float PARKING_X = -1000.0f, PARKING_Y = -1000.0f;

}  // namespace

BulletManager::BulletManager(Application& app, Entity* owner, int slotCount) : Entity(app) {
    slots.resize(static_cast<size_t>(std::max(slotCount, 0)));
    world = app.physics->world.get();
    texture = app.renderer->LoadTexture("other/bullet.png");
    if (EntityManager* manager = EntityManager::Published(app))
        hitEffects = static_cast<HitEffects*>(manager->FindByType(ENTITY_HIT_EFFECTS));

    userData = std::make_unique<BodyUserData>();
    userData->name = "bullet";
    userData->owner = owner;
    userData->kind = BODY_BULLET;

    shapeDef = BulletTriangle();
    shapeDef.friction = 1.0f;
    shapeDef.restitution = 0.0f;
    shapeDef.userData = HitEffectToUserData(HIT_NONE);

    bodyDef.userData = userData.get();
    bodyDef.allowSleep = true;
    bodyDef.isSleeping = false;
    bodyDef.isBullet = true;
}

BulletManager::~BulletManager() {
    for (BulletSlot& slot : slots)
        if (slot.live && slot.body) world->DestroyBody(slot.body);
    app.renderer->ReleaseResource(texture);
}

int BulletManager::LiveCount() const {
    int n = 0;
    for (const BulletSlot& slot : slots) n += slot.live;
    return n;
}

phys::b2Body* BulletManager::Fire(float life, float x, float y, float dx, float dy) {
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f) || !std::isfinite(length)) return nullptr;
    dx /= length;
    dy /= length;
    int index = -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].live) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) return nullptr;
    BulletSlot& slot = slots[static_cast<size_t>(index)];

    bodyDef.position.Set(x * METRES_PER_PIXEL, y * METRES_PER_PIXEL);
    bodyDef.angle = std::atan2(dy, dx);
    // Static while it has no mass; the shape's density makes it dynamic, then it is given the
    // mass every bullet has, about its own origin.
    phys::b2Body* body = world->CreateBody(&bodyDef);
    if (!body) return nullptr;
    body->CreateShape(&shapeDef);
    body->SetMassFromShapes();
    body->SetLinearVelocity(phys::b2Vec2(dx * METRES_PER_PIXEL * 100.0f, dy * METRES_PER_PIXEL * 100.0f));
    body->SetUserData(userData.get());
    phys::b2MassData mass;
    mass.mass = kMass;
    mass.center.SetZero();
    mass.I = 1.0f;
    body->SetMass(&mass);

    lastFired = index;
    slot.pool = this;
    slot.body = body;
    slot.launchVelocity = body->GetLinearVelocity();
    slot.life = life;
    slot.live = true;
    return body;
}

void BulletManager::Update() {
    PhysicsWorld& physics = *app.physics;
    const phys::b2Vec2 gravity = world->GetGravity();
    for (size_t i = 0; i < slots.size(); ++i) {
        BulletSlot& slot = slots[i];
        if (!slot.live) continue;
        if (slot.life > 0) {
            slot.life -= static_cast<float>(60.0 * app.tickDt);
            phys::b2Body* body = slot.body;
            body->ApplyForce(-body->GetMass() * gravity, body->GetPosition());
            const phys::b2Shape* shape = body->GetShapeList();
            // A parked bullet has had its hit: its record stays in the buffer for the rest of the
            // frame, and must not hit again in the frame's later ticks.
            const bool parked = shape->GetFilterData().categoryBits == collision::CATEGORY_PARKED_BULLET;
            for (int r = 0; !parked && r < physics.contactCount; ++r) {
                const ContactRecord& record = physics.contacts()[r];
                if (record.state == CONTACT_ADDED && record.Touches(shape)) {
                    Hit(static_cast<int>(i), slot, record);
                    break;
                }
            }
        }
        if (slot.life <= 0) {
            world->DestroyBody(slot.body);
            slot.body = nullptr;
            slot.live = false;
        }
    }
}

void BulletManager::Hit(int index, BulletSlot& slot, const ContactRecord& record) {
    phys::b2Body* body = slot.body;
    phys::b2Shape* shape = body->GetShapeList();
    const bool bulletFirst = record.shape1 == shape;
    phys::b2Shape* touched = bulletFirst ? record.shape2 : record.shape1;
    touched->GetBody()->ApplyImpulse(kImpulseFactor * slot.launchVelocity, record.position);

    // The shape makes no new contacts from now on; its existing one ends once it is parked.
    phys::b2FilterData filter = shape->GetFilterData();
    filter.categoryBits = collision::CATEGORY_PARKED_BULLET;
    shape->SetFilterData(filter);
    body->SetXForm(phys::b2Vec2(PARKING_X - static_cast<float>(index), PARKING_Y), 0.0f);
    slot.life = 1;

    const int effect = HitEffectFromUserData(touched->GetUserData());
    if (effect == HIT_NONE || !hitEffects) return;
    // The record's velocity is shape 2's relative to shape 1's, in an order the library picks;
    // the effect wants the bullet's motion relative to what it hit, so the particles leave
    // against it.
    const phys::b2Vec2 relative = bulletFirst ? -record.velocity : record.velocity;
    const float speed = relative.Length();
    phys::b2Vec2 direction;
    if (speed > 0.0f) direction = (0.5f / speed) * relative;
    hitEffects->Spawn(effect, record.position.x * PIXELS_PER_METRE, record.position.y * PIXELS_PER_METRE,
                      direction.x, direction.y, static_cast<int>(speed));
}

void BulletManager::Render() {
    GlDevice& device = *app.renderer->GetDevice();
    const uint32_t lighting = device.GetRenderState(D3DRS_LIGHTING);
    device.SetRenderState(D3DRS_LIGHTING, 0);
    for (const BulletSlot& slot : slots) {
        if (!slot.live) continue;
        const phys::b2Vec2 p = slot.body->GetPosition();
        const float x = p.x * PIXELS_PER_METRE, y = p.y * PIXELS_PER_METRE;
        const FloatRect rect{x - kSpriteHalfSize, x + kSpriteHalfSize, y - kSpriteHalfSize, y + kSpriteHalfSize};
        app.renderer->DrawRotatedTexturedRect(texture, &rect, slot.body->GetAngle() * RADIANS_TO_DEGREES, false, x, y);
    }
    device.SetRenderState(D3DRS_LIGHTING, lighting);
}
