// Input the physics library would abort on (its assertions are compiled in) is refused instead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "physics_test_util.h"

using namespace physics_test;

namespace {

// Hands the physics adapter numbers, definitions, objects and calls that must be turned down, and
// checks that each refusal comes back as null, false or 0 while the process runs on. Bad values go
// through one table, which also wants an error text for each; separate tests cover shapes that
// cannot give mass, changes from inside a contact callback and objects of another world. The last
// test goes the other way: malformed outlines that are accepted, which a long run must survive.
// Several tests step the world again at the end to show that a refusal left it usable.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity passes a test such as x > 0 that NaN fails, while NaN slips past a test such as x < 0,
// so the table has cases for both.
const float kInf = std::numeric_limits<float>::infinity();

// Runs the world's calls inside a contact callback, where every change must be refused.
class MeddlingListener : public b2ContactListener {
public:
    void Add(const b2ContactPoint* point) override {
        if (!meddle) return;
        ran = true;
        b2World* world = point->shape1->GetBody()->GetWorld();
        b2Body* body = point->shape2->GetBody();
        b2BodyDef bd;
        // Null or false counts as a refusal. The chain stops at the first call that is accepted,
        // and a later contact point overwrites the result.
        refusedAll = world->CreateBody(&bd) == nullptr && !world->DestroyBody(body) &&
                     !body->SetXForm(b2Vec2(0.0f, 0.0f), 0.0f) && !body->SetMassFromShapes() &&
                     !world->Step(0.01f, 1, 1) && !world->Refilter(point->shape1) &&
                     !body->DestroyShape(point->shape2);
        // This box and the square below are valid, so only the running step can be the reason to
        // refuse them.
        b2PolygonDef pd;
        pd.SetAsBox(1.0f, 1.0f);
        refusedAll = refusedAll && body->CreateShape(&pd) == nullptr;
        const b2Vec2 square[4] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1)};
        if (point->shape2->GetType() == e_polygonShape)
            refusedAll = refusedAll && !static_cast<b2PolygonShape*>(point->shape2)->ResetVertices(square, 4, false);
    }
    bool meddle = true;
    bool ran = false;
    bool refusedAll = false;
};

}  // namespace

TEST(AdapterBadInput, EveryRefusalReturnsAndTheProcessLives) {
    TestWorld t;
    b2BodyDef bd;
    b2Body* body = t.world.CreateBody(&bd);
    struct Case {
        const char* name;
        std::function<bool()> refused;
    };
    // Starts from a valid box of 4 corners, then overrides the count and one coordinate. The count
    // is only claimed: 2 is below the 3 a polygon needs and 9 above Box2D's limit of 8.
    auto polygon = [&](int count, float x) {
        b2PolygonDef pd;
        pd.SetAsBox(1.0f, 1.0f);
        pd.vertexCount = count;
        pd.vertices[0].x = x;
        pd.density = 1.0f;
        return body->CreateShape(&pd) == nullptr;
    };
    auto circle = [&](float radius, float density) {
        b2CircleDef cd;
        cd.radius = radius;
        cd.density = density;
        return body->CreateShape(&cd) == nullptr;
    };
    // A mass of 1 at distance 1000 adds 1 * 1000 * 1000 = 1,000,000 to the inertia about the
    // origin; floats there are 0.0625 apart, so a given 1e-6 is lost in the sum.
    auto mass = [&](float m, b2Vec2 center, float inertia) {
        b2MassData md;
        md.mass = m;
        md.center = center;
        md.I = inertia;
        return !body->SetMass(&md);
    };
    auto bodyDef = [&](b2Vec2 position, float angle, float damping) {
        b2BodyDef def;
        def.position = position;
        def.angle = angle;
        def.linearDamping = damping;
        return t.world.CreateBody(&def) == nullptr;
    };
    // The cases share one world and one body, so a call accepted by mistake could also change what
    // later cases work on.
    const std::vector<Case> cases = {
        {"polygon of 2 vertices", [&] { return polygon(2, 1.0f); }},
        {"polygon of 9 vertices", [&] { return polygon(9, 1.0f); }},
        {"polygon with a NaN vertex", [&] { return polygon(4, kNaN); }},
        {"polygon with an infinite vertex", [&] { return polygon(4, kInf); }},
        {"circle of radius 0", [&] { return circle(0.0f, 1.0f); }},
        {"circle of negative radius", [&] { return circle(-1.0f, 1.0f); }},
        {"circle of NaN radius", [&] { return circle(kNaN, 1.0f); }},
        {"negative density", [&] { return circle(1.0f, -1.0f); }},
        {"NaN density", [&] { return circle(1.0f, kNaN); }},
        {"no shape definition", [&] { return body->CreateShape(nullptr) == nullptr; }},
        {"negative mass", [&] { return mass(-1.0f, b2Vec2(0, 0), 1.0f); }},
        {"NaN mass", [&] { return mass(kNaN, b2Vec2(0, 0), 1.0f); }},
        {"NaN centre", [&] { return mass(1.0f, b2Vec2(kNaN, 0), 1.0f); }},
        {"negative inertia", [&] { return mass(1.0f, b2Vec2(0, 0), -1.0f); }},
        {"inertia lost far from the origin", [&] { return mass(1.0f, b2Vec2(1000.0f, 0), 1e-6f); }},
        {"NaN transform", [&] { return !body->SetXForm(b2Vec2(kNaN, 0), 0.0f); }},
        {"infinite angle", [&] { return !body->SetXForm(b2Vec2(0, 0), kInf); }},
        {"body at NaN", [&] { return bodyDef(b2Vec2(kNaN, 0), 0.0f, 0.0f); }},
        {"body with NaN angle", [&] { return bodyDef(b2Vec2(0, 0), kNaN, 0.0f); }},
        {"body with negative damping", [&] { return bodyDef(b2Vec2(0, 0), 0.0f, -1.0f); }},
        {"no body definition", [&] { return t.world.CreateBody(nullptr) == nullptr; }},
        {"NaN time step", [&] { return !t.world.Step(kNaN, 10, 10); }},
        {"negative time step", [&] { return !t.world.Step(-1.0f, 10, 10); }},
        {"negative iterations", [&] { return !t.world.Step(0.01f, -1, 10); }},
        {"NaN query box", [&] {
             b2AABB box;
             box.lowerBound.Set(kNaN, 0);
             b2Shape* out[1];
             // An empty result alone proves little, as the body has no shapes; the error text
             // checked in the loop shows the refusal.
             return t.world.Query(box, out, 1) == 0;
         }},
        {"null body destroyed", [&] { return !t.world.DestroyBody(nullptr); }},
        {"joint of a body with itself", [&] {
             b2RevoluteJointDef jd;
             jd.body1 = jd.body2 = body;
             return t.world.CreateJoint(&jd) == nullptr;
         }},
        {"joint with lower limit above upper", [&] {
             b2RevoluteJointDef jd;
             jd.Initialize(body, t.world.GetGroundBody(), b2Vec2(0, 0));
             jd.lowerAngle = 1.0f;
             jd.upperAngle = -1.0f;
             return t.world.CreateJoint(&jd) == nullptr;
         }},
    };
    for (const Case& c : cases) {
        // Cleared first, so the text read after the call belongs to this case and not to an
        // earlier one.
        ClearPhysicsError();
        EXPECT_TRUE(c.refused()) << c.name;
        EXPECT_STRNE(LastPhysicsError(), "") << c.name;
    }
}

TEST(AdapterBadInput, ShapeWithoutAreaCannotGiveMass) {
    TestWorld t;
    b2BodyDef bd;
    b2Body* body = t.world.CreateBody(&bd);
    // The corners lie on one line, so the area is 0 and density 1 gives a mass of 1 * 0 = 0.
    b2PolygonDef flat;
    flat.vertexCount = 3;
    flat.vertices[0].Set(0.0f, 0.0f);
    flat.vertices[1].Set(1.0f, 0.0f);
    flat.vertices[2].Set(2.0f, 0.0f);
    flat.density = 1.0f;
    ASSERT_NE(body->CreateShape(&flat), nullptr);  // a level may hold one; it only may not weigh
    EXPECT_FALSE(body->SetMassFromShapes());
    EXPECT_TRUE(body->IsStatic());
    // Without density the same outline gives no mass and no complaint.
    body->GetShapeList()->SetDensity(0.0f);
    EXPECT_TRUE(body->SetMassFromShapes());
    EXPECT_TRUE(body->IsStatic());
    // A clockwise box has negative area: refused too.
    b2BodyDef bd2;
    b2Body* other = t.world.CreateBody(&bd2);
    b2PolygonDef cw;
    cw.vertexCount = 4;
    // The cross products of neighbouring corners sum to 0 - 1 - 1 + 0 = -2; half of that is an
    // area of -1.
    cw.vertices[0].Set(0.0f, 0.0f);
    cw.vertices[1].Set(0.0f, 1.0f);
    cw.vertices[2].Set(1.0f, 1.0f);
    cw.vertices[3].Set(1.0f, 0.0f);
    cw.density = 1.0f;
    other->CreateShape(&cw);
    EXPECT_FALSE(other->SetMassFromShapes());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(t.world.Step(1.0f / 60.0f, 10, 10));
}

TEST(AdapterBadInput, CallbacksCannotChangeTheWorld) {
    TestWorld t;
    MeddlingListener meddler;
    t.world.SetContactListener(&meddler);
    StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    DynamicBox(t.world, 0.0f, 3.0f, 0.5f, 0.5f);
    // The box's lower edge starts at 3.5 and the floor's top is at 4.5 with y pointing down, so it
    // falls one unit before the callback runs.
    ASSERT_TRUE(t.StepUntil([&] { return meddler.ran; }));
    EXPECT_TRUE(meddler.refusedAll);
    EXPECT_FALSE(t.world.IsLocked());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(t.world.Step(1.0f / 60.0f, 10, 10));
}

TEST(AdapterBadInput, ForeignObjectsAreRefused) {
    TestWorld a, b;
    b2Body* bodyA = StaticBox(a.world, 0.0f, 0.0f, 1.0f, 1.0f);
    b2Body* bodyB = StaticBox(b.world, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(a.world.DestroyBody(bodyB));
    EXPECT_FALSE(bodyA->DestroyShape(bodyB->GetShapeList()));
    EXPECT_FALSE(a.world.Refilter(bodyB->GetShapeList()));
    b2RevoluteJointDef jd;
    jd.Initialize(bodyA, bodyB, b2Vec2(0, 0));
    EXPECT_EQ(a.world.CreateJoint(&jd), nullptr);
    // The ground body and bodyA: the refused calls left the count as it was.
    EXPECT_EQ(a.world.GetBodyCount(), 2);
}

TEST(AdapterBadInput, DegenerateOutlinesNeverStopTheWorld) {
    // Outlines the checks let through without validation: wrong order, concave, flat, a point.
    const std::vector<std::vector<b2Vec2>> outlines = {
        {b2Vec2(0, 0), b2Vec2(0, 1), b2Vec2(1, 1), b2Vec2(1, 0)},
        {b2Vec2(0, 0), b2Vec2(2, 0), b2Vec2(1, 0.2f), b2Vec2(2, 2), b2Vec2(0, 2)},
        {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 0)},
        {b2Vec2(0.5f, 0.5f), b2Vec2(0.5f, 0.5f), b2Vec2(0.5f, 0.5f)},
        {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 0), b2Vec2(0, 1)},
    };
    TestWorld t;
    float x = 0.0f;
    for (const auto& outline : outlines) {
        for (int kind = 0; kind < 3; ++kind) {  // static, dynamic, dynamic bullet
            b2BodyDef bd;
            bd.position.Set(x, kind == 0 ? 3.0f : 0.0f);
            bd.isBullet = kind == 2;
            b2Body* body = t.world.CreateBody(&bd);
            b2PolygonDef pd;
            pd.vertexCount = static_cast<int>(outline.size());
            for (size_t i = 0; i < outline.size(); ++i) pd.vertices[i] = outline[i];
            // x grows by 0.7 per body, so the bullets are made at 1.4, 3.5, 5.6, 7.7 and 9.8, and
            // the last three become sensors.
            pd.isSensor = kind == 2 && x > 4.0f;
            ASSERT_NE(body->CreateShape(&pd), nullptr);
            if (kind > 0) {
                // Mass is set by hand, because these outlines can have zero or negative area,
                // which SetMassFromShapes refuses.
                b2MassData md;
                md.mass = 1.0f;
                md.I = 1.0f;
                ASSERT_TRUE(body->SetMass(&md));
                body->SetLinearVelocity(b2Vec2(kind == 2 ? 30.0f : 0.0f, 20.0f));
            }
            x += 0.7f;
        }
    }
    StaticBox(t.world, 0.0f, 6.0f, 40.0f, 0.5f);
    // A step of 1/12 s is five times 1/60: at speed 20 a body covers about 1.7 units in one, so it
    // can land deep inside another.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(t.world.Step(1.0f / 12.0f, 10, 10));
}
