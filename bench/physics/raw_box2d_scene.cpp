/*
 * Fills a Box2D world with the shared layout and steps it: the constructor hands
 * BenchLayout::Build two callbacks that create one body per block, box or bullet, and Step then
 * advances that world.
 */
#include "physics/raw_box2d_scene.h"

#include <box2d/box2d.h>

struct RawSceneImpl {
    b2World world{b2Vec2(0.0f, 0.5f)};
};

namespace {

// A body at (x, y) with one box fixture; density 0 leaves it static.
void AddBox(b2World& world, float x, float y, float halfWidth, float halfHeight, float density, float friction) {
    b2BodyDef bd;
    if (density > 0.0f) bd.type = b2_dynamicBody;
    bd.position.Set(x, y);
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = density;
    fd.friction = friction;
    // Box2D clones the shape, so the local may go; mass is density times area, 0.25 for a 0.5 x
    // 0.5 m box at density 1.
    body->CreateFixture(&fd);
}

// A sensor triangle flying right at 5 m/s.
void AddBullet(b2World& world, float x, float y) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(x, y);
    bd.bullet = true;
    bd.gravityScale = 1.0f;
    bd.linearVelocity.Set(5.0f, 0.0f);
    b2Body* body = world.CreateBody(&bd);
    b2Vec2 v[3] = {b2Vec2(-0.1f, -0.1f), b2Vec2(0.1f, 0.0f), b2Vec2(-0.1f, 0.1f)};
    b2PolygonShape shape;
    shape.Set(v, 3);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = true;
    fd.filter.categoryBits = 0x4000;
    fd.filter.maskBits = 0xFFFD;
    body->CreateFixture(&fd);
    b2MassData md{2.0f, b2Vec2(0.0f, 0.0f), 1.0f};
    // The fixture keeps the default density 0 and adds no mass, so mass 2 and inertia 1 are set
    // here.
    body->SetMassData(&md);
}

}  // namespace

RawBox2dScene::RawBox2dScene(int copies) : impl_(std::make_unique<RawSceneImpl>()) {
    b2World& world = impl_->world;
    BenchLayout::Build(
        copies, [&](float x, float y, float hw, float hh, float density, float friction) {
            AddBox(world, x, y, hw, hh, density, friction);
        },
        [&](float x, float y) { AddBullet(world, x, y); });
}

// Defaulted where RawSceneImpl is complete, as unique_ptr needs the full type to delete it.
RawBox2dScene::~RawBox2dScene() = default;

void RawBox2dScene::Step(float timeStep, int velocityIterations, int positionIterations) {
    impl_->world.Step(timeStep, velocityIterations, positionIterations);
}

// Each copy adds 200 + 300 + 50 = 550 bodies, so four copies give 2200.
int RawBox2dScene::BodyCount() const { return impl_->world.GetBodyCount(); }
