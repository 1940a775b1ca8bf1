// The calls a bullet pool makes, in its order, on the real physics library.
#include <gtest/gtest.h>

#include "physics/bullet_triangle.h"
#include "physics_test_util.h"

using namespace physics_test;

namespace {

// Body, shape, mass from the shape, velocity, user data, then the bullet's own mass.
b2Body* LaunchBullet(b2World& world, b2Vec2 position, b2Vec2 velocity, void* userData) {
    b2BodyDef bd;
    bd.position = position;
    bd.isBullet = true;
    b2Body* body = world.CreateBody(&bd);
    // Box2D treats a body without mass as static, so the new body stays static until
    // SetMassFromShapes has a shape to weigh.
    EXPECT_TRUE(body->IsStatic()) << "no mass yet";
    b2PolygonDef pd = BulletTriangle();
    body->CreateShape(&pd);
    EXPECT_TRUE(body->SetMassFromShapes());
    EXPECT_TRUE(body->IsDynamic());
    EXPECT_NEAR(body->GetMass(), 0.02f, 1e-6f) << "the triangle's area at density 1";
    body->SetLinearVelocity(velocity);
    body->SetUserData(userData);
    b2MassData md;
    md.mass = 2.0f;
    md.I = 1.0f;
    // This has to follow SetMassFromShapes, which would put the shape's 0.02 back. From here
    // forces act on 2 kg, a hundred times what the triangle weighs.
    EXPECT_TRUE(body->SetMass(&md));
    return body;
}

}  // namespace

TEST(BulletBody, ThePoolsOrderMakesADynamicBodyOfMassTwoAtFiveMetresASecond) {
    TestWorld t(b2Vec2(0.0f, 0.5f));
    int tag = 0;
    b2Body* bullet = LaunchBullet(t.world, b2Vec2(1.0f, 2.0f), b2Vec2(5.0f, 0.0f), &tag);
    EXPECT_TRUE(bullet->IsDynamic());
    EXPECT_FLOAT_EQ(bullet->GetMass(), 2.0f);
    EXPECT_NEAR(bullet->GetInertia(), 1.0f, 1e-5f);
    EXPECT_EQ(bullet->GetLocalCenter().x, 0.0f) << "the centre moved from the triangle's centroid";
    EXPECT_EQ(bullet->GetLinearVelocity().x, 5.0f) << "the velocity survives the mass change";
    EXPECT_EQ(bullet->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(bullet->GetUserData(), &tag);
    EXPECT_TRUE(bullet->IsBullet());
    EXPECT_TRUE(bullet->GetShapeList()->IsSensor());
    // The pool's anti-gravity force before every step keeps it level at 5 m/s.
    for (int i = 0; i < 12; ++i) {
        // The force is -2 * 0.5 = -1 N along y, which gives -0.5 m/s² against gravity's +0.5. It
        // is applied again before each step because a step uses it up. Being vertical and in line
        // with the mass centre, it adds no spin.
        bullet->ApplyForce(-bullet->GetMass() * t.world.GetGravity(), bullet->GetPosition());
        t.world.Step(1.0f / 12.0f, 10, 10);
    }
    // Twelve steps of 1/12 s make one second, so 1 + 5 * 1 = 6.
    EXPECT_NEAR(bullet->GetPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(bullet->GetPosition().y, 2.0f, 1e-6f);
}

TEST(BulletBody, ParkingByFilterDataAloneEndsTheContactAndMakesNoNewOne) {
    TestWorld t(b2Vec2(0.0f, 0.0f));
    b2Body* first = StaticBox(t.world, 0.0f, 0.0f, 1.0f, 1.0f);
    b2Body* second = StaticBox(t.world, 50.0f, 0.0f, 1.0f, 1.0f);
    // The bullet starts at rest inside the first block. It is a sensor and gravity is zero, so
    // nothing pushes it out and the contact lasts until it is parked.
    b2Body* bullet = LaunchBullet(t.world, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f), nullptr);
    b2Shape* shape = bullet->GetShapeList();
    t.world.Step(1.0f / 12.0f, 10, 10);
    const int points = t.recorder.Count('A', first->GetShapeList());
    ASSERT_GE(points, 1);

    b2FilterData filter = shape->GetFilterData();
    // TestWorld installs no contact filter, so Box2D's default one decides: with category 0, the
    // other shape's mask ANDed with it is 0 and the pair is refused.
    filter.categoryBits = 0;
    shape->SetFilterData(filter);  // no Refilter
    // This place lies outside TestWorld's box of -100 to 100, yet the move must be accepted, since
    // the same body is brought back to x 50 below.
    ASSERT_TRUE(bullet->SetXForm(b2Vec2(-1000.0f, -1000.0f), 0.0f));
    t.recorder.events.clear();
    t.world.Step(1.0f / 12.0f, 10, 10);
    // Each contact point that was added has to be matched by one Remove, hence the comparison with
    // the count taken before parking.
    EXPECT_EQ(t.recorder.Count('R', shape), points) << "the old contact ends once it is parked";
    EXPECT_EQ(t.recorder.Count('A'), 0);

    // Laid on another block, the category-0 bullet makes no contact at all.
    ASSERT_TRUE(bullet->SetXForm(b2Vec2(50.0f, 0.0f), 0.0f));
    for (int i = 0; i < 3; ++i) t.world.Step(1.0f / 12.0f, 10, 10);
    EXPECT_EQ(t.recorder.Count('A', second->GetShapeList()), 0);
    // The events were last cleared before the parking step, so this covers that step and the three
    // on the second block.
    EXPECT_EQ(t.recorder.Count('P'), 0);
}
TEST(BulletBody, ForcesAndImpulsesWakeASleepingBody) {
    TestWorld t(b2Vec2(0.0f, 0.5f));
    {  // the anti-gravity force on a bullet that fell asleep
        b2Body* bullet = LaunchBullet(t.world, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f), nullptr);
        bullet->PutToSleep();
        ASSERT_TRUE(bullet->IsSleeping());
        // -1 N on 2 kg is -0.5 m/s², exactly opposite to this world's gravity.
        bullet->ApplyForce(b2Vec2(0.0f, -1.0f), bullet->GetPosition());
        EXPECT_FALSE(bullet->IsSleeping());
        t.world.Step(1.0f / 12.0f, 10, 10);
        EXPECT_NEAR(bullet->GetLinearVelocity().y, 0.0f, 1e-6f) << "the force cancelled gravity";
    }
    {  // the push on a sleeping 1 x 1 m rigid block of density 10
        b2Body* block = DynamicBox(t.world, 10.0f, 0.0f, 0.5f, 0.5f, 10.0f);
        block->PutToSleep();
        ASSERT_TRUE(block->IsSleeping());
        // The block weighs 1 * 1 * 10 = 10 kg, so 2.5 / 10 = 0.25 m/s. An impulse changes the
        // velocity at once, so no step is needed before the check.
        block->ApplyImpulse(b2Vec2(2.5f, 0.0f), block->GetWorldCenter());
        EXPECT_FALSE(block->IsSleeping());
        EXPECT_NEAR(block->GetLinearVelocity().x, 0.25f, 1e-6f);
    }
    {  // a static body ignores both
        b2Body* wall = StaticBox(t.world, 20.0f, 0.0f, 1.0f, 1.0f);
        wall->ApplyImpulse(b2Vec2(2.5f, 0.0f), wall->GetPosition());
        wall->ApplyForce(b2Vec2(2.5f, 0.0f), wall->GetPosition());
        // A force acts only during a step, so without this one the check would prove nothing about
        // ApplyForce.
        t.world.Step(1.0f / 12.0f, 10, 10);
        EXPECT_EQ(wall->GetPosition().x, 20.0f);
        EXPECT_EQ(wall->GetLinearVelocity().x, 0.0f);
    }
}
