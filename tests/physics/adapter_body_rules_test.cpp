// Rules of the adapter that the characters, the ragdoll and the bullets stand on: pushes wake a
// sleeping body, polygons keep their oriented box, damping changes on a live body, one owner rule
// for the filter and the queries, and re-filtering keeps a touching contact.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/body_user_data.h"
#include "physics/game_contact_filter.h"
#include "physics/physics_world.h"
#include "physics_test_util.h"

using namespace physics_test;

namespace {

// A rigid block as the level makes it: density 10, defined asleep, resting on a floor.
b2Body* SleepingBlockOnFloor(TestWorld& t) {
    StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    b2BodyDef bd;
    bd.isSleeping = true;
    bd.position.Set(0.0f, 4.0f);
    b2Body* block = t.world.CreateBody(&bd);
    b2PolygonDef pd;
    pd.SetAsBox(0.5f, 0.5f);
    pd.density = 10.0f;
    block->CreateShape(&pd);
    block->SetMassFromShapes();
    return block;
}

}  // namespace

TEST(AdapterBodies, PushesWakeASleepingBodyAndMoveItInTheNextStep) {
    const struct {
        const char* name;
        void (*push)(b2Body*);
    } pushes[] = {
        {"impulse", [](b2Body* b) { b->ApplyImpulse(b2Vec2(20.0f, 0.0f), b->GetWorldCenter()); }},
        {"force", [](b2Body* b) { b->ApplyForce(b2Vec2(2000.0f, 0.0f), b->GetWorldCenter()); }},
        {"torque", [](b2Body* b) { b->ApplyTorque(500.0f); }},
    };
    for (const auto& p : pushes) {
        TestWorld t;
        b2Body* block = SleepingBlockOnFloor(t);
        t.world.Step(1.0f / 60.0f, 10, 10);
        ASSERT_TRUE(block->IsSleeping()) << p.name;
        const b2XForm before = block->GetXForm();
        p.push(block);
        EXPECT_FALSE(block->IsSleeping()) << p.name;
        t.world.Step(1.0f / 60.0f, 10, 10);
        const b2XForm after = block->GetXForm();
        const bool moved = after.position.x != before.position.x || after.position.y != before.position.y ||
                           block->GetAngle() != 0.0f;
        EXPECT_TRUE(moved) << p.name;
    }
}

TEST(AdapterBodies, DampingChangesOnALiveBody) {
    TestWorld t(b2Vec2(0.0f, 0.0f));
    b2Body* damped = DynamicBox(t.world, 0.0f, 0.0f, 0.5f, 0.5f);
    b2Body* free = DynamicBox(t.world, 10.0f, 0.0f, 0.5f, 0.5f);
    for (b2Body* b : {damped, free}) {
        b->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
        b->SetAngularVelocity(3.0f);
    }
    ASSERT_TRUE(damped->SetLinearDamping(2.0f));
    ASSERT_TRUE(damped->SetAngularDamping(5.0f));
    EXPECT_EQ(damped->GetLinearDamping(), 2.0f);
    EXPECT_EQ(damped->GetAngularDamping(), 5.0f);
    for (int i = 0; i < 30; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_NEAR(free->GetLinearVelocity().x, 4.0f, 1e-4f);
    EXPECT_LT(damped->GetLinearVelocity().x, 4.0f * 0.5f);
    EXPECT_LT(damped->GetAngularVelocity(), 3.0f * 0.2f);
    // Refused values change nothing.
    for (float bad : {-1.0f, NAN, INFINITY}) {
        EXPECT_FALSE(damped->SetLinearDamping(bad));
        EXPECT_FALSE(damped->SetAngularDamping(bad));
    }
    EXPECT_EQ(damped->GetLinearDamping(), 2.0f);
    EXPECT_EQ(damped->GetAngularDamping(), 5.0f);
}

TEST(PolygonShape, OrientedBoxTable) {
    const float c = std::cos(0.5f), s = std::sin(0.5f), r10 = std::sqrt(10.0f);
    struct Row {
        const char* name;
        std::vector<b2Vec2> outline;
        b2Vec2 axis, center, extents;
    };
    auto turned = [&](float x, float y) { return b2Vec2(1.0f + c * x - s * y, 1.0f + s * x + c * y); };
    const std::vector<Row> rows = {
        // Every edge gives the same area: the first edge's box stands.
        {"axis-aligned box from its top-left corner",
         {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}, {1, 0}, {0, 0}, {2, 1}},
        {"the same box from its bottom-left corner keeps the first, short edge",
         {{-2, 1}, {-2, -1}, {2, -1}, {2, 1}}, {0, -1}, {0, 0}, {1, 2}},
        {"a box turned by 0.5 rad about (1, 1)",
         {turned(-2, -1), turned(2, -1), turned(2, 1), turned(-2, 1)}, {c, s}, {1, 1}, {2, 1}},
        // Areas 3, 1.4, 1.0: each later edge is below 0.95 of the best so far.
        {"an obtuse triangle takes its longest edge",
         {{0, 0}, {1, 0}, {3, 1}}, {-3 / r10, -1 / r10}, {1.55f, 0.35f}, {r10 / 2, 0.5f / r10}},
        {"an outline without edges keeps its first vertex",
         {{1, 2}, {1, 2}, {1, 2}}, {1, 0}, {1, 2}, {0, 0}},
    };
    for (const Row& row : rows) {
        TestWorld t;
        b2BodyDef bd;
        b2Body* body = t.world.CreateBody(&bd);
        b2PolygonDef pd;
        pd.vertexCount = static_cast<int32>(row.outline.size());
        for (size_t i = 0; i < row.outline.size(); ++i) pd.vertices[i] = row.outline[i];
        // A square first: the box must also follow a vertex replacement.
        b2PolygonDef square;
        square.SetAsBox(0.5f, 0.5f);
        auto* shape = static_cast<b2PolygonShape*>(body->CreateShape(&square));
        ASSERT_NE(shape, nullptr) << row.name;
        ASSERT_TRUE(shape->ResetVertices(pd.vertices, pd.vertexCount, false)) << row.name;
        const b2OBB& box = shape->GetOBB();
        EXPECT_NEAR(box.R.col1.x, row.axis.x, 1e-5f) << row.name;
        EXPECT_NEAR(box.R.col1.y, row.axis.y, 1e-5f) << row.name;
        EXPECT_NEAR(box.R.col2.x, -row.axis.y, 1e-5f) << row.name;
        EXPECT_NEAR(box.R.col2.y, row.axis.x, 1e-5f) << row.name;
        EXPECT_NEAR(box.center.x, row.center.x, 1e-5f) << row.name;
        EXPECT_NEAR(box.center.y, row.center.y, 1e-5f) << row.name;
        EXPECT_NEAR(box.extents.x, row.extents.x, 1e-5f) << row.name;
        EXPECT_NEAR(box.extents.y, row.extents.y, 1e-5f) << row.name;
        // Created directly from the outline, the shape has the same box.
        if (row.outline.size() >= 3 && row.extents.x > 0) {
            auto* made = static_cast<b2PolygonShape*>(body->CreateShape(&pd));
            ASSERT_NE(made, nullptr) << row.name;
            EXPECT_NEAR(made->GetOBB().extents.x, row.extents.x, 1e-5f) << row.name;
            EXPECT_NEAR(made->GetOBB().center.y, row.center.y, 1e-5f) << row.name;
        }
    }
}

// The contact filter and the queries' foreign-contact test agree on who shares an owner.
TEST(OwnerRule, TheFilterAndTheQueriesShareOneRule) {
    Entity* ownerA = reinterpret_cast<Entity*>(0x1000);
    Entity* ownerB = reinterpret_cast<Entity*>(0x2000);
    BodyUserData a1, a2, b, none1, none2;
    a1.owner = a2.owner = ownerA;
    b.owner = ownerB;
    const struct {
        const char* name;
        BodyUserData* one;
        BodyUserData* two;
        bool sameOwner;
    } rows[] = {
        {"one owner", &a1, &a2, true},
        {"two owners", &a1, &b, false},
        {"two records without an owner", &none1, &none2, false},
        {"a record and a body without one", &a1, nullptr, false},
        {"no records", nullptr, nullptr, false},
    };
    PhysicsWorld physics(-4096, -4096, 4096, 4096);
    b2Shape* s1 = StaticBox(*physics.world, 0, 0, 1, 1)->GetShapeList();
    b2Shape* s2 = StaticBox(*physics.world, 5, 0, 1, 1)->GetShapeList();
    GameContactFilter filter;
    for (const auto& row : rows) {
        s1->GetBody()->SetUserData(row.one);
        s2->GetBody()->SetUserData(row.two);
        ContactRecord record;
        record.shape1 = s1;
        record.shape2 = s2;
        EXPECT_EQ(filter.ShouldCollide(s1, s2), !row.sameOwner) << row.name;
        EXPECT_EQ(IsForeignContact(record), !row.sameOwner) << row.name;
    }
}

// Characters re-filter their shapes every tick; a touching contact must go on as persisted, never
// end and come back as new.
TEST(Refilter, ReFilteringARestingContactEveryStepReportsNoFreshAdds) {
    TestWorld t;
    StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    b2Body* box = DynamicBox(t.world, 0.0f, 4.0f, 0.5f, 0.5f);
    box->AllowSleeping(false);
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('P') > 0; }));
    t.recorder.events.clear();
    b2Shape* shape = box->GetShapeList();
    for (int i = 0; i < 60; ++i) {
        b2FilterData filter = shape->GetFilterData();
        filter.groupIndex = i % 2 ? 36 : 0;  // what a character's grab changes, still colliding
        shape->SetFilterData(filter);
        ASSERT_TRUE(t.world.Refilter(shape));
        t.world.Step(1.0f / 60.0f, 10, 10);
    }
    EXPECT_EQ(t.recorder.Count('A'), 0);
    EXPECT_EQ(t.recorder.Count('R'), 0);
    EXPECT_GE(t.recorder.Count('P'), 60);
}
