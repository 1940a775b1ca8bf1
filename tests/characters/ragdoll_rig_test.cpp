// Posing a ragdoll: the placement of every part from a pose, refused parts, and aiming.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ragdoll_fixture.h"

using namespace ragdoll;
using phys::b2Vec2;

namespace {

// Poses a ragdoll and reads the result back from its physics bodies. PlaceParts is given a root, a
// pose and a base angle directly, ApplyPose uses the ones stored in the body, and AimFrontArm then
// turns the front arm and the head of a body already posed. No test here steps the world, so what
// is read is the placement alone. Where a joint's two anchors are compared, a gap would mean that
// its parts were placed apart.
constexpr float kPi = 3.14159265f;
// Plays two roles: in the tables it marks a value that is not checked, and in the refusal tests it
// is the bad input itself. It never equals anything, itself included, hence the isnan tests.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST_F(RagdollTest, PlacePartsFollowsThePoseFromTheRoot) {
    auto body = MakeBody();
    struct Expected {
        Part part;
        float x, y, angle;
    };
    Pose zero;
    Pose stepped;  // every angle channel 0.01 x (its index - 1)
    // The channels get 0.01 to 0.12 in this order, which is not the order of the part indices. A
    // part's angle is the sum from the torso down to it, so the front foot gets 0.02 + 0.08 + 0.10
    // + 0.12 = 0.32.
    float* channels[] = {&stepped.head,  &stepped.torso, &stepped.buarm, &stepped.fuarm, &stepped.blarm, &stepped.flarm,
                         &stepped.buleg, &stepped.fuleg, &stepped.blleg, &stepped.flleg, &stepped.bfoot, &stepped.ffoot};
    for (int i = 0; i < 12; ++i) *channels[i] = 0.01f * float(i + 1);
    Pose moved;
    moved.xpos = 20.0f;
    const struct {
        const char* name;
        const Pose* pose;
        std::vector<Expected> parts;  // NaN: not checked
    } rows[] = {
        {"zero pose",
         &zero,
         {{PART_INDEX_TORSO, 1, 2, 0},            {PART_INDEX_HEAD, 1, 1, 0},
          {PART_INDEX_BACK_THIGH, 1, 2.75f, 0},   {PART_INDEX_FRONT_THIGH, 1, 2.75f, 0},
          {PART_INDEX_BACK_SHIN, 1, 3.45f, 0},    {PART_INDEX_FRONT_SHIN, 1, 3.45f, 0},
          {PART_INDEX_BACK_FOOT, 1, 3.95f, 0},    {PART_INDEX_FRONT_FOOT, 1, 3.95f, 0},
          {PART_INDEX_BACK_UPPER_ARM, 1, 1.76667f, 0}, {PART_INDEX_FRONT_UPPER_ARM, 1, 1.76667f, 0},
          {PART_INDEX_BACK_FOREARM, 1, 2.31667f, 0},   {PART_INDEX_FRONT_FOREARM, 1, 2.31667f, 0}}},
        {"angles summed down the limbs",
         &stepped,
         {{PART_INDEX_TORSO, 1, 2, 0.02f},            {PART_INDEX_HEAD, kNaN, kNaN, 0.03f},
          {PART_INDEX_BACK_THIGH, kNaN, kNaN, 0.09f}, {PART_INDEX_FRONT_THIGH, kNaN, kNaN, 0.10f},
          {PART_INDEX_BACK_SHIN, kNaN, kNaN, 0.18f},  {PART_INDEX_FRONT_SHIN, kNaN, kNaN, 0.20f},
          {PART_INDEX_BACK_FOOT, kNaN, kNaN, 0.29f},  {PART_INDEX_FRONT_FOOT, kNaN, kNaN, 0.32f},
          {PART_INDEX_BACK_UPPER_ARM, kNaN, kNaN, 0.05f}, {PART_INDEX_FRONT_UPPER_ARM, kNaN, kNaN, 0.06f},
          {PART_INDEX_BACK_FOREARM, kNaN, kNaN, 0.10f},   {PART_INDEX_FRONT_FOREARM, kNaN, kNaN, 0.12f}}},
        {"xpos 20 is one metre", &moved, {{PART_INDEX_TORSO, 2, 2, 0}, {PART_INDEX_FRONT_FOOT, 2, 3.95f, 0}}},
    };
    for (const auto& row : rows) {
        // One body serves all rows, so each placement has to overwrite the positions and angles
        // left by the row before.
        body->rig->PlaceParts(b2Vec2(1.0f, 2.0f), *row.pose, 0.0f);
        for (const Expected& e : row.parts) {
            const phys::b2Body* part = body->parts[e.part];
            if (!std::isnan(e.x)) {
                EXPECT_NEAR(part->GetPosition().x, e.x, 1e-5f) << row.name << " part " << e.part;
            }
            if (!std::isnan(e.y)) {
                EXPECT_NEAR(part->GetPosition().y, e.y, 1e-5f) << row.name << " part " << e.part;
            }
            EXPECT_NEAR(part->GetAngle(), e.angle, 1e-6f) << row.name << " part " << e.part;
        }
        // Whatever the pose, every joint's two anchors meet.
        for (int j = 0; j < JOINT_COUNT; ++j) {
            // A joint keeps its anchors in the frames of its two bodies and turns them into world
            // points when asked, so they show the new placement without a step.
            EXPECT_NEAR(body->joints[j]->GetAnchor1().x, body->joints[j]->GetAnchor2().x, 1e-5f) << row.name << j;
            EXPECT_NEAR(body->joints[j]->GetAnchor1().y, body->joints[j]->GetAnchor2().y, 1e-5f) << row.name << j;
        }
    }
}

TEST_F(RagdollTest, ApplyPoseWakesStopsAndPlacesOnlyWhileThePoseDrives) {
    auto body = MakeBody();
    for (phys::b2Body* part : body->parts) {
        part->SetLinearVelocity(b2Vec2(1.0f, 2.0f));
        part->SetAngularVelocity(3.0f);
        part->PutToSleep();
    }
    // With a zero pose the torso lands on the root point itself and takes the base angle
    // unchanged.
    body->rootPoint.Set(10.0f, 0.0f);
    body->baseAngle = 0.5f;
    body->ApplyPose();
    for (phys::b2Body* part : body->parts) {
        EXPECT_FALSE(part->IsSleeping());
        EXPECT_EQ(part->GetLinearVelocity().x, 0.0f);
        EXPECT_EQ(part->GetAngularVelocity(), 0.0f);
    }
    EXPECT_NEAR(body->parts[PART_INDEX_TORSO]->GetPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->parts[PART_INDEX_TORSO]->GetAngle(), 0.5f, 1e-6f);
    body->poseDrivesParts = 0;
    // The root now lies 20 m from the torso and the head is given a spin. Had ApplyPose still
    // placed or stopped the parts, the torso would leave x = 10 or the spin would fall to 0.
    body->rootPoint.Set(-10.0f, 0.0f);
    body->parts[PART_INDEX_HEAD]->SetAngularVelocity(1.0f);
    body->ApplyPose();
    EXPECT_NEAR(body->parts[PART_INDEX_TORSO]->GetPosition().x, 10.0f, 1e-5f);
    EXPECT_EQ(body->parts[PART_INDEX_HEAD]->GetAngularVelocity(), 1.0f);
}

TEST_F(RagdollTest, ANonFiniteOffsetLeavesThePartPutAndReportsOnce) {
    auto body = MakeBody();
    body->rootPoint.Set(1.0f, 2.0f);
    // A good pose first gives the torso a known place to stay in once its offset is refused.
    body->ApplyPose();
    const b2Vec2 torsoBefore = body->parts[PART_INDEX_TORSO]->GetPosition();
    body->pose.ypos = kNaN;
    body->pose.buleg = 0.4f;
    // A hundred refusals must give one message. The fixture's constructor calls
    // ResetReportedNonFinite, so a report made in an earlier test cannot silence this one.
    for (int tick = 0; tick < 100; ++tick) body->ApplyPose();
    // The torso stays; its children hang from where it stayed.
    EXPECT_EQ(body->parts[PART_INDEX_TORSO]->GetPosition().x, torsoBefore.x);
    EXPECT_EQ(body->parts[PART_INDEX_TORSO]->GetPosition().y, torsoBefore.y);
    EXPECT_NEAR(body->parts[PART_INDEX_BACK_THIGH]->GetAngle(), 0.4f, 1e-6f);
    EXPECT_NEAR(body->joints[JOINT_BACK_HIP]->GetAnchor1().y, body->joints[JOINT_BACK_HIP]->GetAnchor2().y, 1e-5f);
    EXPECT_EQ(messages, std::vector<std::string>{"CRAP 22222"});

    // A non-finite root height shows its own box, also once; a non-finite channel keeps its part
    // and the parts below it hang from there.
    body->pose.ypos = 0.0f;
    // The offset is finite again here, so the second message can only come from the root height.
    body->rootPoint.y = std::numeric_limits<float>::infinity();
    body->ApplyPose();
    body->ApplyPose();
    EXPECT_EQ(messages, (std::vector<std::string>{"CRAP 22222", "CRAP 11111"}));
    body->rootPoint.Set(1.0f, 2.0f);
    body->ApplyPose();
    const b2Vec2 shinBefore = body->parts[PART_INDEX_FRONT_SHIN]->GetPosition();
    // Only the front shin's angle is bad. The front leg's other angles are 0 up to here, so the
    // foot's 0.2 is its own channel alone.
    body->pose.flleg = kNaN;
    body->pose.ffoot = 0.2f;
    body->ApplyPose();
    EXPECT_EQ(body->parts[PART_INDEX_FRONT_SHIN]->GetPosition().y, shinBefore.y);
    EXPECT_NEAR(body->parts[PART_INDEX_FRONT_FOOT]->GetAngle(), 0.2f, 1e-6f);
    EXPECT_NEAR(body->joints[JOINT_FRONT_ANKLE]->GetAnchor1().x, body->joints[JOINT_FRONT_ANKLE]->GetAnchor2().x, 1e-5f);
    // The refused angle added no message of its own.
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(RagdollTest, AimingLaysTheFrontArmAlongTheAimAndTurnsTheHead) {
    auto body = MakeBody();
    body->rootPoint.Set(0.0f, 0.0f);
    const struct {
        const char* name;
        bool right;
        // The bend is split unevenly: the upper arm turns by half of it and the forearm back by
        // 0.9 of it, so 0.1 gives 0.05 and 0.09. Facing left swaps the signs.
        float aim, bend;
        // A part at angle 0 points down, so laying it along an aim takes the aim less a quarter
        // turn: aim 0, straight right, gives -pi/2.
        float upperArm, forearm;  // world angles; NaN: not checked
        // Half of the aim's departure from straight ahead, which is 0 facing right and pi facing
        // left: 0.2 gives 0.1 and pi + 0.6 gives 0.3. An aim of 2.0 is out of the head's reach and
        // its target is 0.
        float target;             // where the head turns toward
    } rows[] = {
        {"straight right", true, 0.0f, 0.0f, -kPi / 2, -kPi / 2, 0.0f},
        {"a bend splits", true, 0.2f, 0.1f, 0.2f + 0.05f - kPi / 2, 0.2f - 0.09f - kPi / 2, 0.1f},
        {"too far down to follow", true, 2.0f, 0.0f, 2.0f - kPi / 2, 2.0f - kPi / 2, 0.0f},
        {"facing left", false, kPi + 0.6f, 0.1f, kPi + 0.6f - 0.05f - kPi / 2, kPi + 0.6f + 0.09f - kPi / 2, 0.3f},
    };
    for (const auto& row : rows) {
        body->SetFacing(row.right);
        body->ApplyPose();
        // The turn carries over from one call to the next, so it is zeroed to measure a single
        // tick from a known start.
        body->rig->headTurn = 0.0f;
        body->rig->AimFrontArm(row.aim, row.bend);
        EXPECT_NEAR(body->parts[PART_INDEX_FRONT_UPPER_ARM]->GetAngle(), row.upperArm, 1e-5f) << row.name;
        EXPECT_NEAR(body->parts[PART_INDEX_FRONT_FOREARM]->GetAngle(), row.forearm, 1e-5f) << row.name;
        // One tick of 1/120 s covers 5 x dt of the way.
        EXPECT_NEAR(body->rig->headTurn, row.target * 5.0f / 120.0f, 1e-6f) << row.name;
        EXPECT_NEAR(body->parts[PART_INDEX_HEAD]->GetAngle(), body->rig->headTurn, 1e-6f) << row.name;
        for (Joint j : {JOINT_NECK, JOINT_FRONT_SHOULDER, JOINT_FRONT_ELBOW}) {
            EXPECT_NEAR(body->joints[j]->GetAnchor1().x, body->joints[j]->GetAnchor2().x, 1e-5f) << row.name << j;
            EXPECT_NEAR(body->joints[j]->GetAnchor1().y, body->joints[j]->GetAnchor2().y, 1e-5f) << row.name << j;
        }
    }
    // Straight right, the arm lies horizontal: the hand end is level with the shoulder.
    body->SetFacing(true);
    body->ApplyPose();
    body->rig->AimFrontArm(0.0f, 0.0f);
    const b2Vec2 shoulder = body->joints[JOINT_FRONT_SHOULDER]->GetAnchor1();
    // The forearm's far end. From the shoulder the arm measures 0.28889 + 0.3 to the elbow and
    // 0.25 + 0.3 beyond it, about 1.14 in all, hence the check for more than 1 below.
    const b2Vec2 hand = body->parts[PART_INDEX_FRONT_FOREARM]->GetWorldPoint(b2Vec2(0.0f, 0.3f));
    EXPECT_NEAR(hand.y, shoulder.y, 1e-5f);
    EXPECT_GT(hand.x, shoulder.x + 1.0f);

    // 0.0125 after one tick toward 0.3; the turn keeps its value; a NaN aim changes nothing.
    body->SetFacing(false);
    body->rig->headTurn = 0.0f;
    body->rig->AimFrontArm(kPi + 0.6f, 0.0f);
    EXPECT_NEAR(body->rig->headTurn, 0.0125f, 1e-6f);
    const float upper = body->parts[PART_INDEX_FRONT_UPPER_ARM]->GetAngle();
    // Compared exactly: a NaN let through would spread into the arm's angle and the kept head
    // turn, and from there into later ticks.
    body->rig->AimFrontArm(kNaN, 0.0f);
    EXPECT_NEAR(body->rig->headTurn, 0.0125f, 1e-6f);
    EXPECT_EQ(body->parts[PART_INDEX_FRONT_UPPER_ARM]->GetAngle(), upper);
}
