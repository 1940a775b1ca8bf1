#include "physics/raw_box2d_scene.h"

#include <box2d/box2d.h>

struct RawSceneImpl {
    b2World world{b2Vec2(0.0f, 0.5f)};
};

RawBox2dScene::RawBox2dScene(int copies) : impl_(std::make_unique<RawSceneImpl>()) {
    b2World& world = impl_->world;
    for (int copy = 0; copy < copies; ++copy) {
    const float shift = static_cast<float>(copy) * BenchLayout::kCopyWidth;
    for (int i = 0; i < BenchLayout::kBlocks; ++i) {
        float x, y;
        BenchLayout::Block(i, &x, &y);
        b2BodyDef bd;
        bd.position.Set(x + shift, y);
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(1.0f, 0.25f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 1.0f;
        body->CreateFixture(&fd);
    }
    for (int i = 0; i < BenchLayout::kBoxes; ++i) {
        float x, y;
        BenchLayout::Box(i, &x, &y);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(x + shift, y);
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(0.25f, 0.25f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.0f;
        fd.friction = 0.5f;
        body->CreateFixture(&fd);
    }
    for (int i = 0; i < BenchLayout::kBullets; ++i) {
        float x, y;
        BenchLayout::Bullet(i, &x, &y);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(x + shift, y);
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
        body->SetMassData(&md);
    }
    }
}

RawBox2dScene::~RawBox2dScene() = default;

void RawBox2dScene::Step(float timeStep, int velocityIterations, int positionIterations) {
    impl_->world.Step(timeStep, velocityIterations, positionIterations);
}

int RawBox2dScene::BodyCount() const { return impl_->world.GetBodyCount(); }
