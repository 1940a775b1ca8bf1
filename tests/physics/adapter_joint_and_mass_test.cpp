// Jointed bodies on the real library: local anchors, limits, the mass calls with an off-centre
// centre of mass, waking, and freeing a chain of joints body by body.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "physics_test_util.h"

using namespace physics_test;

namespace {

// Builds a dynamic body of density 1, so its mass equals the outline's area. The outline must be
// convex, wound as the library expects, and no longer than pd.vertices.
b2Body* PolygonBody(b2World& world, b2Vec2 position, const std::vector<b2Vec2>& outline) {
    b2BodyDef bd;
    bd.position = position;
    b2Body* body = world.CreateBody(&bd);
    b2PolygonDef pd;
    pd.vertexCount = int(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) pd.vertices[i] = outline[i];
    pd.density = 1.0f;
    EXPECT_NE(body->CreateShape(&pd), nullptr);
    EXPECT_TRUE(body->SetMassFromShapes());
    return body;
}

// An octagon whose centre of mass lies well off the body origin.
const std::vector<b2Vec2> kOffCentre = {b2Vec2(0, -0.24f),      b2Vec2(0.225f, -0.225f), b2Vec2(0.3f, 0),
                                        b2Vec2(0.225f, 0.225f), b2Vec2(0, 0.4f),         b2Vec2(-0.225f, 0.225f),
                                        b2Vec2(-0.3f, 0),       b2Vec2(-0.225f, -0.225f)};

// The listener records each joint by its address. That works because the test creates all its
// joints before destroying any, so an address cannot be reused by a later joint.
class JointCounter : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        EXPECT_TRUE(seen.insert(joint).second) << "a joint said goodbye twice";
    }
    std::set<b2Joint*> seen;
};

}  // namespace

// The bodies start unrotated, so each local anchor is a plain difference: 2.8 - 2 = 0.8 in the
// parent and 2.8 - 3.15 = -0.35 in the child.
TEST(AdapterJoints, LocalAnchorsAreTheWorldAnchorInEachBodyAndStayWhileTheBodiesMove) {
    TestWorld t;
    b2Body* parent = DynamicBox(t.world, 1.0f, 2.0f, 0.25f, 0.5f);
    b2Body* child = DynamicBox(t.world, 1.0f, 3.15f, 0.2f, 0.4f);
    b2RevoluteJointDef jd;
    jd.Initialize(parent, child, b2Vec2(1.0f, 2.8f));
    EXPECT_EQ(jd.referenceAngle, 0.0f);
    jd.enableLimit = true;
    jd.lowerAngle = -0.35f;
    jd.upperAngle = 0.35f;
    auto* joint = static_cast<b2RevoluteJoint*>(t.world.CreateJoint(&jd));
    ASSERT_NE(joint, nullptr);
    EXPECT_NEAR(joint->GetLocalAnchor1().x, 0.0f, 1e-6f);
    EXPECT_NEAR(joint->GetLocalAnchor1().y, 0.8f, 1e-6f);
    EXPECT_NEAR(joint->GetLocalAnchor2().x, 0.0f, 1e-6f);
    EXPECT_NEAR(joint->GetLocalAnchor2().y, -0.35f, 1e-6f);

    // Swung hard against its limits, the joint keeps its local anchors, its world anchors follow
    // the bodies, and the angle stays near the limits.
    parent->SetAngularVelocity(3.0f);
    // The spins are opposed, giving a relative speed of -9 rad/s that drives the joint towards its
    // lower limit. That is why the lowest angle is the one checked for having come near a limit.
    child->SetAngularVelocity(-6.0f);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        t.world.Step(1.0f / 60.0f, 10, 10);
        lowest = std::min(lowest, joint->GetJointAngle());
        highest = std::max(highest, joint->GetJointAngle());
    }
    // The solver may overshoot a limit slightly under load, so 0.05 rad is allowed on either side.
    EXPECT_GT(lowest, -0.35f - 0.05f);
    EXPECT_LT(highest, 0.35f + 0.05f);
    EXPECT_LT(lowest, -0.2f);  // it did reach a limit
    EXPECT_NEAR(joint->GetLocalAnchor1().y, 0.8f, 1e-6f);
    EXPECT_NEAR(joint->GetLocalAnchor2().y, -0.35f, 1e-6f);
    const b2Vec2 a1 = parent->GetWorldPoint(joint->GetLocalAnchor1());
    EXPECT_NEAR(joint->GetAnchor1().x, a1.x, 1e-5f);
    EXPECT_NEAR(joint->GetAnchor1().y, a1.y, 1e-5f);
    const b2Vec2 a2 = child->GetWorldPoint(joint->GetLocalAnchor2());
    EXPECT_NEAR(joint->GetAnchor2().x, a2.x, 1e-5f);
    EXPECT_NEAR(joint->GetAnchor2().y, a2.y, 1e-5f);

    // Limits given upside down are refused and the old ones kept.
    EXPECT_FALSE(joint->SetLimits(0.5f, -0.5f));
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), -0.35f);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), 0.35f);
}

TEST(AdapterJoints, DestroyingATreeOfBodiesOneByOneFreesEveryJointOnce) {
    TestWorld t;
    JointCounter counter;
    t.world.SetDestructionListener(&counter);
    // A ragdoll-like tree: body 1 is the root, the others hang from it or from each other.
    const int parentOf[12] = {1, -1, 1, 1, 2, 3, 4, 5, 1, 1, 8, 9};
    std::vector<b2Body*> bodies;
    // All bodies are made before any joint, because a parent can have a higher index than its
    // child: body 0 hangs from body 1.
    for (int i = 0; i < 12; ++i) bodies.push_back(DynamicBox(t.world, float(i), 0.0f, 0.2f, 0.2f));
    std::vector<b2Joint*> joints;
    for (int i = 0; i < 12; ++i) {
        if (parentOf[i] < 0) continue;
        b2RevoluteJointDef jd;
        jd.Initialize(bodies[parentOf[i]], bodies[i], bodies[i]->GetPosition());
        joints.push_back(t.world.CreateJoint(&jd));
        ASSERT_NE(joints.back(), nullptr);
    }
    // Every body but the root has one joint to its parent, so twelve bodies give eleven joints.
    ASSERT_EQ(t.world.GetJointCount(), 11);
    for (int i = 0; i < 5; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    std::vector<bool> alive(12, true);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(t.world.DestroyBody(bodies[i]));
        alive[i] = false;
        int expected = 0;
        // A joint survives only while both its bodies do. Destroying body 0 leaves 10 joints;
        // destroying the root, body 1, also ends those of bodies 2, 3, 8 and 9 and leaves 6. The
        // test for a parent comes first so that the root's -1 is never used as an index.
        for (int k = 0; k < 12; ++k) expected += parentOf[k] >= 0 && alive[k] && alive[parentOf[k]];
        EXPECT_EQ(t.world.GetJointCount(), expected) << "after body " << i;
        int listed = 0;
        // The list is walked as well, so a joint still linked after the count dropped would be
        // noticed.
        for (b2Joint* j = t.world.GetJointList(); j; j = j->GetNext()) ++listed;
        EXPECT_EQ(listed, expected) << "after body " << i;
    }
    // The set holds eleven different joints and the listener rejects repeats, so each joint was
    // announced exactly once.
    EXPECT_EQ(counter.seen.size(), 11u);
    // The counter is declared after the world and so is destroyed before it; the world must not
    // keep a pointer to it.
    t.world.SetDestructionListener(nullptr);
}

TEST(AdapterMass, ScaledMassKeepsTheCentreAndTheImpulseTurnsAboutIt) {
    TestWorld t(b2Vec2(0.0f, 0.0f));
    // The expected values are computed from the outline alone, independently of the body. At
    // density 1 the area is also the mass.
    const PolygonProperties expected = Properties(kOffCentre);
    ASSERT_GT(expected.centroid.y, 0.02f);  // the case is only worth something off centre
    b2Body* body = PolygonBody(t.world, b2Vec2(3.0f, 4.0f), kOffCentre);
    EXPECT_NEAR(body->GetMass(), expected.area, 1e-5f);
    EXPECT_NEAR(body->GetLocalCenter().x, expected.centroid.x, 1e-5f);
    EXPECT_NEAR(body->GetLocalCenter().y, expected.centroid.y, 1e-5f);
    EXPECT_NEAR(body->GetInertia(), expected.centerInertia, 1e-5f);

    b2MassData md;
    md.mass = 2.0f * body->GetMass();
    // SetMass takes the whole mass data, so the centre is passed again along with the scaled
    // values. Mass and inertia get different factors, 2 and 25, so that mixing them up would show.
    md.center = body->GetLocalCenter();
    md.I = 25.0f * body->GetInertia();
    ASSERT_TRUE(body->SetMass(&md));
    EXPECT_NEAR(body->GetMass(), 2.0f * expected.area, 1e-5f);
    EXPECT_NEAR(body->GetLocalCenter().y, expected.centroid.y, 1e-5f);
    EXPECT_NEAR(body->GetInertia(), 25.0f * expected.centerInertia, 1e-4f);

    // The library turns the body about its centre with exactly that inertia.
    const b2Vec2 impulse(0.02f, -0.01f);
    const b2Vec2 point = body->GetWorldPoint(b2Vec2(0.3f, 0.0f));
    body->ApplyImpulse(impulse, point);
    // The arm runs from the centre of mass. The outline is symmetric in x, so the torque is 0.3 *
    // -0.01 + 0.02 * centroid.y. Measured from the body origin the second term would vanish, which
    // the off-centre outline makes visible.
    const b2Vec2 r = point - body->GetWorldCenter();
    EXPECT_NEAR(body->GetAngularVelocity(), b2Cross(r, impulse) / (25.0f * expected.centerInertia), 1e-4f);
    EXPECT_NEAR(body->GetLinearVelocity().x, impulse.x / (2.0f * expected.area), 1e-5f);
    EXPECT_NEAR(body->GetLinearVelocity().y, impulse.y / (2.0f * expected.area), 1e-5f);
}

TEST(AdapterBodies, RefusedTransformMovesNothing) {
    TestWorld t;
    b2Body* body = DynamicBox(t.world, 2.0f, 3.0f, 0.5f, 0.5f);
    // The accepted pose differs from the one at creation, and its values are exact in binary, so
    // the checks below can compare without a tolerance.
    ASSERT_TRUE(body->SetXForm(b2Vec2(2.5f, 3.5f), 0.25f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each row has one bad value, and its finite coordinates differ from the current pose. A
    // transform applied in part before being refused would therefore show.
    const struct {
        b2Vec2 position;
        float angle;
    } refused[] = {{b2Vec2(nan, 1.0f), 0.0f}, {b2Vec2(1.0f, nan), 0.0f}, {b2Vec2(1.0f, 1.0f), nan},
                   {b2Vec2(inf, 1.0f), 0.0f}, {b2Vec2(1.0f, 1.0f), -inf}};
    for (const auto& row : refused) {
        EXPECT_FALSE(body->SetXForm(row.position, row.angle));
        EXPECT_EQ(body->GetPosition().x, 2.5f);
        EXPECT_EQ(body->GetPosition().y, 3.5f);
        EXPECT_EQ(body->GetAngle(), 0.25f);
    }
}

TEST(AdapterBodies, WakeUpRestartsTheSleepTimer) {
    TestWorld t;
    StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    // The two boxes start on the block's top face, three metres apart from side to side, so waking
    // one does not disturb the other through a contact.
    b2Body* kept = DynamicBox(t.world, -2.0f, 4.0f, 0.5f, 0.5f);
    b2Body* left = DynamicBox(t.world, 2.0f, 4.0f, 0.5f, 0.5f);
    // Woken every step, the resting box never sleeps while the untouched one does.
    for (int i = 0; i < 300; ++i) {
        // The call comes before each step, so the time at rest never adds up to the half second
        // Box2D needs for sleep, although the loop runs for five seconds.
        kept->WakeUp();
        t.world.Step(1.0f / 60.0f, 10, 10);
        EXPECT_FALSE(kept->IsSleeping()) << "step " << i;
    }
    EXPECT_TRUE(left->IsSleeping());
    // Left alone it falls asleep after the library's half second, not at once.
    t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_FALSE(kept->IsSleeping());
    // Half a second is about 30 steps at this rate, so a limit of 120 leaves ample room.
    EXPECT_TRUE(t.StepUntil([&] { return kept->IsSleeping(); }, 120));
    left->WakeUp();
    EXPECT_FALSE(left->IsSleeping());
}
