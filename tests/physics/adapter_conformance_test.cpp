// The adapter's contract on the real physics library.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_util.h"

using namespace physics_test;

namespace {

// This is the centre of mass of the shape's body, not of the shape itself. The normal checks dot
// against the difference of two such centres, so only the sign matters.
b2Vec2 Center(const b2Shape* shape) { return shape->GetBody()->GetWorldCenter(); }

}  // namespace

// The block's top face is at 5 - 0.5 = 4.5 and the box's underside starts at 3.5, so the box falls
// one metre before the first Add. The recorder is cleared between phases so that each count covers
// one phase only.
TEST(Adapter, BoxLandingRestingAndLiftedGivesAddPersistRemove) {
    TestWorld t;
    b2Body* block = StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    b2Body* box = DynamicBox(t.world, 0.0f, 3.0f, 0.5f, 0.5f);
    ASSERT_TRUE(box->IsDynamic());
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('A') > 0; }));
    EXPECT_EQ(t.recorder.Count('R'), 0);
    const Event* add = t.recorder.First('A');
    // Two polygons may be named in either order, so the block is accepted on either side.
    EXPECT_TRUE(add->point.shape1 == block->GetShapeList() || add->point.shape2 == block->GetShapeList());
    EXPECT_NEAR(add->point.position.y, 4.5f, 0.1f);  // on the block's top face
    // The normal points from shape1 to shape2.
    EXPECT_GT(b2Dot(add->point.normal, Center(add->point.shape2) - Center(add->point.shape1)), 0.0f);
    EXPECT_NEAR(add->point.normal.Length(), 1.0f, 1e-4f);
    // Only the size is checked, because the sign of the relative velocity depends on which shape
    // is named first.
    EXPECT_GT(std::fabs(add->point.velocity.y), 0.1f);  // falling when it touched

    t.recorder.events.clear();
    for (int i = 0; i < 30; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_GT(t.recorder.Count('P'), 0);
    EXPECT_EQ(t.recorder.Count('R'), 0);

    t.recorder.events.clear();
    // The box has rested for half a second and could be close to sleep, so it is woken before
    // being moved. At y = 0 its underside is at 0.5, four metres clear of the block, so the old
    // contact cannot survive the step.
    box->WakeUp();
    ASSERT_TRUE(box->SetXForm(b2Vec2(0.0f, 0.0f), 0.0f));
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_EQ(t.recorder.Count('R'), 2);  // both points of the resting face
    EXPECT_EQ(t.recorder.Count('A'), 0);
}

TEST(Adapter, CircleOnPolygonNamesThePolygonFirst) {
    // Both creation orders are tried, so the naming of the polygon first is shown to depend on the
    // shape types and not on which body is older.
    for (bool circleFirst : {true, false}) {
        TestWorld t;
        b2Body* ball = nullptr;
        auto makeBall = [&] {
            b2BodyDef bd;
            bd.position.Set(0.0f, 3.0f);
            ball = t.world.CreateBody(&bd);
            b2CircleDef cd;
            cd.radius = 0.5f;
            cd.density = 1.0f;
            ball->CreateShape(&cd);
            // Creating a shape with a density leaves the body without mass; this call is what
            // makes the ball dynamic and lets it fall.
            ball->SetMassFromShapes();
        };
        if (circleFirst) makeBall();
        StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
        if (!circleFirst) makeBall();
        ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('A') > 0; }));
        // A circle meets a flat face at one point, unlike the box's resting face, which gives two.
        EXPECT_EQ(t.recorder.Count('A'), 1) << circleFirst;
        const Event* add = t.recorder.First('A');
        EXPECT_EQ(add->point.shape1->GetType(), e_polygonShape) << circleFirst;
        EXPECT_EQ(add->point.shape2->GetType(), e_circleShape) << circleFirst;
        EXPECT_NEAR(add->point.normal.y, -1.0f, 1e-3f);  // up from the block to the ball (y down)
        EXPECT_NEAR(add->point.position.y, 4.5f, 0.1f);
    }
}

TEST(Adapter, SensorBulletCrossingABlockReportsItsHit) {
    TestWorld t(b2Vec2(0.0f, 0.0f));
    b2Body* block = StaticBox(t.world, 3.0f, 0.0f, 0.5f, 2.0f);
    b2BodyDef bd;
    bd.isBullet = true;
    b2Body* bullet = t.world.CreateBody(&bd);
    b2PolygonDef pd;
    pd.vertexCount = 3;
    pd.vertices[0].Set(-0.1f, -0.1f);
    pd.vertices[1].Set(0.1f, 0.0f);
    pd.vertices[2].Set(-0.1f, 0.1f);
    pd.density = 1.0f;
    pd.isSensor = true;
    b2Shape* bulletShape = bullet->CreateShape(&pd);
    b2MassData md;
    // The mass is given outright instead of being taken from the shape. The triangle's area is
    // 0.02, so its density of 1 would give only 0.02.
    md.mass = 2.0f;
    md.I = 1.0f;
    ASSERT_TRUE(bullet->SetMass(&md));
    bullet->SetLinearVelocity(b2Vec2(5.0f, 0.0f));

    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('A') > 0; }, 100, 1.0f / 12.0f));
    const Event* add = t.recorder.First('A');
    const b2ContactPoint& p = add->point;
    ASSERT_TRUE(p.shape1 == bulletShape || p.shape2 == bulletShape);
    EXPECT_TRUE(p.shape1 == block->GetShapeList() || p.shape2 == block->GetShapeList());
    // On the block, its left face or inside it.
    EXPECT_GE(p.position.x, 2.4f);
    // Together with the lower bound this is the block's 2.5 to 3.5 with 0.1 of slack on each side.
    EXPECT_LE(p.position.x, 3.6f);
    EXPECT_NEAR(p.position.y, 0.0f, 0.2f);
    // Velocity of shape2's body minus shape1's: the bullet's 5 m/s, signed by its place.
    const float sign = p.shape2 == bulletShape ? 1.0f : -1.0f;
    EXPECT_NEAR(p.velocity.x, 5.0f * sign, 0.01f);
    EXPECT_NEAR(p.velocity.y, 0.0f, 0.01f);
    EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-4f);
    EXPECT_GT(b2Dot(p.normal, Center(p.shape2) - Center(p.shape1)), 0.0f);

    // The Remove comes once the bullet has left the far side, so its origin must by then be past
    // the block's centre at x = 3.
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('R') > 0; }, 100, 1.0f / 12.0f));
    EXPECT_GT(bullet->GetPosition().x, 3.0f);
    // The count filtered by the bullet's shape equals the unfiltered one, so no Remove was
    // recorded for another pair.
    EXPECT_EQ(t.recorder.Count('R', bulletShape), t.recorder.Count('R'));
}

TEST(Adapter, DestroyBodyRemovesEveryTouchingPoint) {
    TestWorld t;
    StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    b2Body* box = DynamicBox(t.world, 0.0f, 3.0f, 0.5f, 0.5f);
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('P') > 0; }));
    // The shape is fetched while the body still exists; after DestroyBody it can only be used to
    // match recorded events.
    b2Shape* shape = box->GetShapeList();
    t.recorder.events.clear();
    // No step follows, so the two Removes, one for each corner of the resting face, must come from
    // the DestroyBody call itself.
    ASSERT_TRUE(t.world.DestroyBody(box));
    EXPECT_EQ(t.recorder.Count('R'), 2);
    EXPECT_EQ(t.recorder.Count('R', shape), 2);
}

// Each block uses its own body in one shared world, spaced along x so that the bodies do not
// touch.
TEST(Adapter, MassComesOnlyFromTheMassCalls) {
    TestWorld t;
    {  // a dense shape keeps the mass the definition gave
        b2BodyDef bd;
        bd.massData.mass = 3.0f;
        bd.massData.I = 2.0f;
        b2Body* body = t.world.CreateBody(&bd);
        ASSERT_TRUE(body->IsDynamic());
        b2PolygonDef pd;
        pd.SetAsBox(1.0f, 1.0f);
        // A 2 x 2 box of density 5 would weigh 20, so a mass still at 3 shows that CreateShape did
        // not recompute it. Destroying the only shape must not change it either.
        pd.density = 5.0f;
        ASSERT_NE(body->CreateShape(&pd), nullptr);
        EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
        EXPECT_NEAR(body->GetInertia(), 2.0f, 1e-5f);
        ASSERT_TRUE(body->DestroyShape(body->GetShapeList()));
        EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
    }
    {  // density 0 everywhere: static, and it stays put
        b2Body* body = StaticBox(t.world, 10.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_TRUE(body->SetMassFromShapes());
        EXPECT_TRUE(body->IsStatic());
        EXPECT_EQ(body->GetMass(), 0.0f);
        // A body with mass would fall under the default gravity during these steps; the static one
        // must keep y at exactly 0.
        for (int i = 0; i < 10; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
        EXPECT_EQ(body->GetPosition().y, 0.0f);
    }
    {  // SetMass and GetInertia speak of the centre of mass
        b2Body* body = StaticBox(t.world, 20.0f, 0.0f, 1.0f, 1.0f);
        b2MassData md;
        md.mass = 1.5f;
        md.center.Set(0.3f, -0.2f);
        // This inertia is about the centre of mass. About the body origin it would be 0.7 + 1.5 *
        // (0.09 + 0.04) = 0.895, so reading back 0.7 shows that no shift was added or lost.
        md.I = 0.7f;
        ASSERT_TRUE(body->SetMass(&md));
        EXPECT_TRUE(body->IsDynamic());
        EXPECT_FLOAT_EQ(body->GetMass(), 1.5f);
        EXPECT_NEAR(body->GetInertia(), 0.7f, 1e-5f);
        EXPECT_NEAR(body->GetLocalCenter().x, 0.3f, 1e-6f);
        EXPECT_NEAR(body->GetLocalCenter().y, -0.2f, 1e-6f);
        // Mass 0 alone makes the body static again, even though md still carries an inertia of
        // 0.7.
        md.mass = 0.0f;
        ASSERT_TRUE(body->SetMass(&md));
        EXPECT_TRUE(body->IsStatic());
    }
    {  // SetMassFromShapes: an off-centre 1 x 0.5 m box of density 2
        b2BodyDef bd;
        b2Body* body = t.world.CreateBody(&bd);
        b2PolygonDef pd;
        pd.SetAsBox(0.5f, 0.25f, b2Vec2(1.0f, 0.0f), 0.0f);
        pd.density = 2.0f;
        body->CreateShape(&pd);
        // The shape's density has no effect until SetMassFromShapes is called, so the body is
        // still static here.
        EXPECT_TRUE(body->IsStatic());
        ASSERT_TRUE(body->SetMassFromShapes());
        EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
        EXPECT_NEAR(body->GetLocalCenter().x, 1.0f, 1e-6f);
        // A solid box has inertia m * (w * w + h * h) / 12 about its centre, here 1.25 / 12, or
        // about 0.104. Measured about the body origin it would be larger by 1, because the centre
        // lies one metre away.
        EXPECT_NEAR(body->GetInertia(), (1.0f + 0.25f) / 12.0f, 1e-5f);
    }
}

// The body is created asleep and without mass, then turns dynamic. That change must not wake it,
// or it would start to fall before anything touched it.
TEST(Adapter, RigidBodyDefinedAsleepStaysAsleepWhenItGetsMass) {
    TestWorld t;
    b2BodyDef bd;
    bd.isSleeping = true;
    bd.position.Set(0.0f, 0.0f);
    b2Body* body = t.world.CreateBody(&bd);
    b2PolygonDef pd;
    pd.SetAsBox(0.5f, 0.5f);
    pd.density = 10.0f;
    body->CreateShape(&pd);
    ASSERT_TRUE(body->SetMassFromShapes());
    EXPECT_TRUE(body->IsDynamic());
    EXPECT_TRUE(body->IsSleeping());
    t.world.Step(1.0f / 60.0f, 10, 10);
    // A sleeping body is not integrated at all, so the comparison can be exact. After WakeUp a
    // single step is enough to move it down.
    EXPECT_EQ(body->GetPosition().y, 0.0f);
    body->WakeUp();
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_GT(body->GetPosition().y, 0.0f);
}

// The block's half width and the ball's radius are both 1, so the same numbers hold for both
// shapes in the loop. The world is never stepped.
TEST(Adapter, SegmentStartingInsideHitsAtZeroAndKeepsTheNormal) {
    TestWorld t;
    b2Body* block = StaticBox(t.world, 0.0f, 0.0f, 1.0f, 1.0f);
    b2BodyDef bd;
    bd.position.Set(5.0f, 0.0f);
    b2Body* ballBody = t.world.CreateBody(&bd);
    b2CircleDef cd;
    cd.radius = 1.0f;
    ballBody->CreateShape(&cd);
    for (b2Body* body : {block, ballBody}) {
        b2Shape* shape = body->GetShapeList();
        b2Segment inside;
        inside.p1 = body->GetPosition();
        inside.p2 = body->GetPosition() + b2Vec2(3.0f, 0.0f);
        float lambda = 0.5f;
        // The values 0.5 and (7, 7) are markers: a start inside must overwrite lambda with 0 and
        // leave the normal as the caller set it.
        b2Vec2 normal(7.0f, 7.0f);
        EXPECT_EQ(shape->TestSegment(body->GetXForm(), &lambda, &normal, inside, 1.0f), e_startsInsideCollide);
        EXPECT_EQ(lambda, 0.0f);
        EXPECT_EQ(normal, b2Vec2(7.0f, 7.0f));
        // From the left: the hit at the near face with the outward normal.
        b2Segment across;
        across.p1 = body->GetPosition() + b2Vec2(-3.0f, 0.0f);
        across.p2 = body->GetPosition() + b2Vec2(3.0f, 0.0f);
        EXPECT_EQ(shape->TestSegment(body->GetXForm(), &lambda, &normal, across, 1.0f), e_hitCollide);
        // The segment is 6 long and starts 3 left of the centre, so it reaches the near side after
        // 2, a fraction of 1/3.
        EXPECT_NEAR(lambda, 2.0f / 6.0f, 1e-5f);
        EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
        // With the limit at 0.3 only the first 1.8 of the segment counts, which ends before the
        // surface at 2.
        EXPECT_EQ(shape->TestSegment(body->GetXForm(), &lambda, &normal, across, 0.3f), e_missCollide);
    }
}

TEST(Adapter, ListsAreNewestFirstAndPolygonsKeepTheirVertexOrder) {
    TestWorld t;
    b2Body* ground = t.world.GetGroundBody();
    b2Body* first = StaticBox(t.world, 0.0f, 0.0f, 1.0f, 1.0f);
    b2Body* second = StaticBox(t.world, 5.0f, 0.0f, 1.0f, 1.0f);
    // New bodies go to the head of the list, so the ground body, made with the world, comes last.
    EXPECT_EQ(t.world.GetBodyList(), second);
    EXPECT_EQ(second->GetNext(), first);
    EXPECT_EQ(first->GetNext(), ground);
    EXPECT_EQ(ground->GetNext(), nullptr);
    EXPECT_EQ(ground->GetShapeList(), nullptr);

    b2CircleDef cd;
    cd.radius = 0.8f;
    b2Shape* circle = first->CreateShape(&cd);
    b2PolygonDef pd;
    pd.vertexCount = 4;
    pd.vertices[0].Set(0.8f, -1.6f);  // starts at a corner the library would not choose
    pd.vertices[1].Set(0.2f, 0.8f);
    pd.vertices[2].Set(-0.2f, 0.8f);
    pd.vertices[3].Set(-0.8f, -1.6f);
    b2Shape* trapezoid = first->CreateShape(&pd);
    EXPECT_EQ(first->GetShapeList(), trapezoid);
    EXPECT_EQ(trapezoid->GetNext(), circle);
    const auto* polygon = static_cast<const b2PolygonShape*>(trapezoid);
    ASSERT_EQ(polygon->GetVertexCount(), 4);
    // The comparison is exact and index by index, so a rotated start corner would fail even though
    // it describes the same outline.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(polygon->GetVertices()[i], pd.vertices[i]) << i;
}

TEST(Adapter, FrictionChangeActsAtTheNextStep) {
    TestWorld t;
    StaticBox(t.world, 0.0f, 5.0f, 50.0f, 0.5f, 1.0f);
    // The box starts with its underside at 4.5, already on the block. Box2D mixes two frictions as
    // a geometric mean, so a zero on the box cancels whatever the block has.
    b2Body* box = DynamicBox(t.world, 0.0f, 4.0f, 0.5f, 0.5f, 1.0f, 0.0f);
    box->AllowSleeping(false);
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('P') > 4; }));
    box->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_NEAR(box->GetLinearVelocity().x, 2.0f, 1e-3f);  // no friction yet
    // The contact already exists and has persisted for several steps, so the new value has to
    // reach it as well as contacts made later.
    box->GetShapeList()->SetFriction(1.0f);
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_LT(box->GetLinearVelocity().x, 1.9f);
}

TEST(Adapter, RefilterIntoGroupMinusTwoEndsTheContactWithRemoves) {
    TestWorld t;
    b2Body* block = StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    b2Body* box = DynamicBox(t.world, 0.0f, 4.0f, 0.5f, 0.5f);
    box->AllowSleeping(false);
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('P') > 0; }));
    t.recorder.events.clear();
    for (b2Body* body : {block, box}) {
        b2Shape* shape = body->GetShapeList();
        b2FilterData filter = shape->GetFilterData();
        // In Box2D, shapes sharing a negative group never collide. The group takes effect only
        // when both shapes carry it, after the loop's second pass.
        filter.groupIndex = -2;
        shape->SetFilterData(filter);
        ASSERT_TRUE(t.world.Refilter(shape));
    }
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_EQ(t.recorder.Count('R'), 2);
    EXPECT_EQ(t.recorder.Count('A'), 0);
    t.recorder.events.clear();
    // While it falls, the box still overlaps the block, which spans 4.5 to 5.5. An empty recorder
    // therefore shows that overlap alone makes no new contact.
    for (int i = 0; i < 20; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_TRUE(t.recorder.events.empty());
    EXPECT_GT(box->GetPosition().y, 4.5f);  // fell through
}

TEST(Adapter, QueryUsesTightBounds) {
    TestWorld t;
    StaticBox(t.world, 0.5f, 0.5f, 0.5f, 0.5f);  // [0, 1] x [0, 1]
    b2Shape* found[4] = {};
    b2AABB box;
    box.lowerBound.Set(1.05f, 0.0f);  // inside the library's fattened bounds, outside the shape
    box.upperBound.Set(2.0f, 1.0f);
    EXPECT_EQ(t.world.Query(box, found, 4), 0);
    // The left edge now reaches 0.05 into the block, whose right side is at x = 1.
    box.lowerBound.Set(0.95f, 0.0f);
    EXPECT_EQ(t.world.Query(box, found, 4), 1);
    StaticBox(t.world, 1.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(t.world.Query(box, found, 4), 2);
    // Two shapes match, but the capacity of 1 limits the result, so the return value counts what
    // was stored and not everything that overlaps.
    EXPECT_EQ(t.world.Query(box, found, 1), 1);
}

TEST(Adapter, ResetVerticesMovesTheBroadPhaseBoundsOfAStaticBlock) {
    TestWorld t;
    b2Body* block = StaticBox(t.world, 0.0f, 0.0f, 0.5f, 0.5f);
    auto* polygon = static_cast<b2PolygonShape*>(block->GetShapeList());
    // The vertices are local to the body, which sits unrotated at the origin, so they are world
    // coordinates too. The block's old outline ended at x = 0.5, far from the query box around
    // 4.5.
    const b2Vec2 far[4] = {b2Vec2(4.0f, -0.5f), b2Vec2(5.0f, -0.5f), b2Vec2(5.0f, 0.5f), b2Vec2(4.0f, 0.5f)};
    ASSERT_TRUE(polygon->ResetVertices(far, 4, true));
    b2Shape* found[2] = {};
    b2AABB box;
    box.lowerBound.Set(4.4f, -0.1f);
    box.upperBound.Set(4.6f, 0.1f);
    EXPECT_EQ(t.world.Query(box, found, 2), 1);
    // A box dropped there lands on the new outline.
    b2Body* dropped = DynamicBox(t.world, 4.5f, -2.0f, 0.2f, 0.2f);
    for (int i = 0; i < 120; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    // Resting on the new top face at -0.5, a box of half height 0.2 has its centre at -0.7. Had it
    // missed the block, two seconds of falling would have taken it well below 0.
    EXPECT_LT(dropped->GetPosition().y, -0.6f);
}

TEST(Adapter, RevoluteJointHoldsTheAnchorAndMirrorsLimits) {
    TestWorld t;
    b2Body* a = DynamicBox(t.world, 0.0f, 0.0f, 0.5f, 0.5f);
    b2Body* b = DynamicBox(t.world, 1.0f, 0.0f, 0.5f, 0.5f);
    b2RevoluteJointDef jd;
    jd.Initialize(a, b, b2Vec2(0.5f, 0.0f));
    jd.enableLimit = true;
    jd.lowerAngle = -0.5f;
    jd.upperAngle = 0.2f;
    auto* joint = static_cast<b2RevoluteJoint*>(t.world.CreateJoint(&jd));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(t.world.GetJointList(), joint);
    for (int i = 0; i < 60; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_LT(b2Distance(joint->GetAnchor1(), joint->GetAnchor2()), 0.02f);
    // Both limits are read before the call changes them: -0.5 and 0.2 become -0.2 and 0.5, and the
    // lower one stays below the upper.
    EXPECT_TRUE(joint->SetLimits(-joint->GetUpperLimit(), -joint->GetLowerLimit()));
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), -0.2f);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), 0.5f);
    // Destroying one body takes the joint with it, so from here the joint pointer is dead and only
    // the world is asked.
    ASSERT_TRUE(t.world.DestroyBody(a));
    EXPECT_EQ(t.world.GetJointList(), nullptr);
    EXPECT_EQ(t.world.GetJointCount(), 0);
}

TEST(Adapter, TriggerZoneReportsPersistWhileABodyStaysInside) {
    TestWorld t;
    b2BodyDef zoneDef;
    zoneDef.position.Set(0.0f, 4.0f);
    b2Body* zoneBody = t.world.CreateBody(&zoneDef);
    b2PolygonDef zoneShape;
    zoneShape.SetAsBox(2.0f, 1.0f);
    zoneShape.isSensor = true;
    b2Shape* zone = zoneBody->CreateShape(&zoneShape);
    // The block's top is at 5, which is also the zone's lower edge. The resting box therefore
    // spans 4 to 5, wholly inside the zone's 3 to 5.
    StaticBox(t.world, 0.0f, 5.5f, 5.0f, 0.5f);
    b2Body* box = DynamicBox(t.world, 0.0f, 0.0f, 0.5f, 0.5f);
    // The box must stay awake, because the test expects at least one Persist in each of ten steps
    // while nothing moves.
    box->AllowSleeping(false);
    ASSERT_TRUE(t.StepUntil([&] { return t.recorder.Count('A', zone) > 0; }));
    for (int i = 0; i < 120; ++i) t.world.Step(1.0f / 60.0f, 10, 10);  // falls in and rests on the block
    t.recorder.events.clear();
    for (int i = 0; i < 10; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_GE(t.recorder.Count('P', zone), 10);
    EXPECT_EQ(t.recorder.Count('R', zone), 0);
    ASSERT_TRUE(box->SetXForm(b2Vec2(20.0f, 0.0f), 0.0f));
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_GT(t.recorder.Count('R', zone), 0);
}
