// The ragdoll body on the real physics library: construction, masses, facing, filters and the
// contact tests, and a dead body falling onto a floor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/bullet_triangle.h"
#include "physics/game_contact_filter.h"
#include "physics/physics_test_util.h"
#include "ragdoll_fixture.h"

using namespace ragdoll;
using phys::b2Vec2;

namespace {

// The joint tables are in degrees, while the physics library keeps joint limits in radians.
constexpr float kRad = 3.14159265f / 180.0f;

// Returns a copy in the body's own coordinates, so an outline taken before a turn can be compared
// with the one after it. The cast is unchecked: the shape must be a polygon.
std::vector<b2Vec2> Vertices(const phys::b2Shape* shape) {
    const auto* polygon = static_cast<const phys::b2PolygonShape*>(shape);
    return std::vector<b2Vec2>(polygon->GetVertices(), polygon->GetVertices() + polygon->GetVertexCount());
}

}  // namespace

// Builds the body at the standard scale 3.2 (k = 1) and at double scale (k = 2), and expects
// lengths to grow with k while angles, damping and material stay the same. The head, for example,
// sits 1.3 above the origin at k = 1 and 2.6 above it at k = 2.
TEST_F(RagdollTest, BuildsTwelvePartsAndElevenJointsAtEitherScale) {
    for (float scale : {3.2f, 6.4f}) {
        SCOPED_TRACE(scale);
        const float k = scale / 3.2f;
        // Counts are compared with these starting values, since the world may hold bodies of its
        // own before the ragdoll is made.
        const int bodiesBefore = world().GetBodyCount();
        const int jointsBefore = world().GetJointCount();
        {
            // The body lives only in this inner block, so the counts after it show that its
            // destructor takes the parts and joints out of the world again.
            auto body = MakeBody(b2Vec2(5.0f, 7.0f), scale);
            EXPECT_EQ(world().GetBodyCount(), bodiesBefore + 12);
            EXPECT_EQ(world().GetJointCount(), jointsBefore + 11);
            for (int i = 0; i < PART_COUNT; ++i) {
                const phys::b2Body* part = body->parts[i];
                EXPECT_NEAR(part->GetPosition().x, 5.0f, 1e-5f) << i;
                EXPECT_NEAR(part->GetPosition().y, 7.0f + k * PART_SHAPES[i].position.y, 1e-5f) << i;
                EXPECT_EQ(part->GetAngle(), 0.0f);
                EXPECT_TRUE(part->IsDynamic() && !part->IsSleeping() && !part->IsBullet() && !part->IsFixedRotation());
                EXPECT_FLOAT_EQ(part->GetLinearDamping(), 0.05f);
                EXPECT_FLOAT_EQ(part->GetAngularDamping(), 0.25f);
                const phys::b2Shape* shape = part->GetShapeList();
                // An assertion that stops the test, because the checks below look only at the
                // first shape in the list.
                ASSERT_EQ(shape->GetNext(), nullptr) << "one shape";
                EXPECT_FLOAT_EQ(shape->GetFriction(), 0.1f);
                EXPECT_FLOAT_EQ(shape->GetRestitution(), 0.3f);
                EXPECT_FLOAT_EQ(shape->GetDensity(), 1.0f);
                EXPECT_FALSE(shape->IsSensor());
                EXPECT_EQ(HitEffectFromUserData(shape->GetUserData()), HIT_BLOOD);
                const std::vector<b2Vec2> v = Vertices(shape);
                ASSERT_EQ(int(v.size()), PART_SHAPES[i].vertexCount) << i;
                for (size_t n = 0; n < v.size(); ++n) {
                    EXPECT_FLOAT_EQ(v[n].x, k * PART_SHAPES[i].outline[n].x) << i << " vertex " << n;
                    EXPECT_FLOAT_EQ(v[n].y, k * PART_SHAPES[i].outline[n].y) << i << " vertex " << n;
                }
                const phys::b2FilterData f = shape->GetFilterData();
                EXPECT_EQ(f.categoryBits, 0x0001);
                EXPECT_EQ(f.maskBits, 0xFFFF);
                // In the library's filter rule two shapes that share a negative group never
                // collide, whatever their category and mask. This keeps the overlapping parts of
                // one figure from pushing each other apart.
                EXPECT_EQ(f.groupIndex, -2);
            }
            // The standard scale's edge cases, and the doubled ones.
            EXPECT_NEAR(body->parts[PART_INDEX_HEAD]->GetPosition().y, 7.0f - 1.3f * k, 1e-5f);
            // Y grows downwards: the foot is at 8.65 at the standard scale, below the origin at 7,
            // and the head at 5.7, above it.
            EXPECT_NEAR(body->parts[PART_INDEX_FRONT_FOOT]->GetPosition().y, 7.0f + 1.65f * k, 1e-5f);
            EXPECT_NEAR(body->rootPoint.x, 5.0f, 1e-6f);
            EXPECT_NEAR(body->rootPoint.y, 7.0f - 0.3f * k, 1e-5f);
            EXPECT_NEAR(Vertices(ShapeOf(*body, PART_INDEX_HEAD))[2].x, 0.3f * k, 1e-6f) << "head half-width";
            EXPECT_NEAR(body->joints[JOINT_NECK]->GetAnchor1().y, 7.0f - 1.0f * k, 1e-5f) << "neck anchor";
            EXPECT_NEAR(body->rootOffset.y, -0.6f * k, 1e-6f);
            EXPECT_FLOAT_EQ(body->metresPerCharacterPixel, 0.05f * k);
            EXPECT_NEAR(body->torsoQuad[0].y, -1.04737f * k, 1e-5f);
            EXPECT_NEAR(body->footQuad[0].y, -0.3f * k, 1e-6f);
            // The first body of a joint is the parent part and the second the child. Swapping them
            // would turn the sign of the joint angle, and the limits would then bend the wrong
            // way.
            for (int j = 0; j < JOINT_COUNT; ++j) {
                const JointShape& s = JOINT_SHAPES[j];
                phys::b2RevoluteJoint* joint = body->joints[j];
                EXPECT_EQ(joint->GetBody1(), body->parts[s.parent]) << j;
                EXPECT_EQ(joint->GetBody2(), body->parts[s.child]) << j;
                EXPECT_NEAR(joint->GetLocalAnchor1().x, 0.0f, 1e-6f);
                EXPECT_NEAR(joint->GetLocalAnchor1().y, k * s.parentAnchor, 1e-5f) << j;
                EXPECT_NEAR(joint->GetLocalAnchor2().y, k * s.childAnchor, 1e-5f) << j;
                EXPECT_TRUE(joint->IsLimitEnabled());
                EXPECT_FALSE(joint->IsMotorEnabled());
                EXPECT_NEAR(joint->GetLowerLimit(), s.lowerDegrees * kRad, 1e-6f) << j;
                EXPECT_NEAR(joint->GetUpperLimit(), s.upperDegrees * kRad, 1e-6f) << j;
                // The parts are built at angle 0, so a zero joint angle means that the limits
                // count from this straight pose.
                EXPECT_NEAR(joint->GetJointAngle(), 0.0f, 1e-6f) << "reference angle 0";
            }
        }
        // Bodies and joints are both counted: the library destroys the joints of a body along with
        // it, but a part left behind would show here.
        EXPECT_EQ(world().GetBodyCount(), bodiesBefore);
        EXPECT_EQ(world().GetJointCount(), jointsBefore);
    }
}

// Twelve parts share five names: the six leg parts use one, and back and front arms have one each
// for upper arm and forearm. Contact code that finds a part's record gets from there to the
// character through parent and owner.
TEST_F(RagdollTest, PartsCarryTheFiveRecordsOfTheirCharacter) {
    auto body = MakeBody();
    const char* expected[PART_COUNT] = {"HEAD", "TORSO", "LEG",  "LEG",  "LEG",  "LEG",
                                        "LEG",  "LEG",   "BARM", "FARM", "BARM", "FARM"};
    for (int i = 0; i < PART_COUNT; ++i) {
        const auto* record = static_cast<const BodyUserData*>(body->parts[i]->GetUserData());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, expected[i]) << i;
        EXPECT_EQ(record->kind, BODY_PART);
        EXPECT_EQ(record->parent, &mainRecord);
        EXPECT_EQ(record->owner, &owner);
    }
    // The animation editor's figure has no character: its records name nobody.
    RagdollBody editor(app(), b2Vec2(0.0f, 0.0f), 3.2f, "player/player_default_tex.png", RagdollBody::kEditorGroup,
                       nullptr);
    // Code that follows parent or owner from a part's record must therefore be ready for null.
    const auto* record = static_cast<const BodyUserData*>(editor.parts[PART_INDEX_TORSO]->GetUserData());
    EXPECT_EQ(record->parent, nullptr);
    EXPECT_EQ(record->owner, nullptr);
    EXPECT_EQ(ShapeOf(editor, PART_INDEX_TORSO)->GetFilterData().groupIndex, -123);
}

// The density of 1 would give each part a mass equal to its area, but the body is expected to
// carry twice that, and 25 times the inertia. Both are set apart from the shape, so a call that
// recomputes mass from the shapes would lose them.
TEST_F(RagdollTest, MassIsTwiceTheShapesAndInertiaTwentyFiveTimesAboutTheCentre) {
    auto body = MakeBody();
    for (int i = 0; i < PART_COUNT; ++i) {
        std::vector<b2Vec2> outline;
        for (int n = 0; n < PART_SHAPES[i].vertexCount; ++n)
            outline.emplace_back(PART_SHAPES[i].outline[n].x, PART_SHAPES[i].outline[n].y);
        // The outline is read from the table without scaling, so the comparison holds only for a
        // body of the standard scale. At double scale the area alone would be four times as large.
        const physics_test::PolygonProperties p = physics_test::Properties(outline);
        const phys::b2Body* part = body->parts[i];
        EXPECT_NEAR(part->GetMass(), 2.0f * p.area, 1e-5f) << i;
        EXPECT_NEAR(part->GetLocalCenter().x, p.centroid.x, 1e-5f) << i;
        EXPECT_NEAR(part->GetLocalCenter().y, p.centroid.y, 1e-5f) << i;
        EXPECT_NEAR(part->GetInertia(), 25.0f * p.centerInertia, 1e-4f) << i;
    }
    // The library turns the off-centre head about its centre of mass with that inertia (not 25
    // times an inertia about the body origin).
    std::vector<b2Vec2> octagon;
    for (int n = 0; n < 8; ++n) octagon.emplace_back(PART_SHAPES[0].outline[n].x, PART_SHAPES[0].outline[n].y);
    const float centerInertia = physics_test::Properties(octagon).centerInertia;
    phys::b2Body* head = body->parts[PART_INDEX_HEAD];
    const float before = head->GetAngularVelocity();
    const b2Vec2 impulse(0.05f, 0.0f);
    // ApplyImpulse takes a world point, so the local point 0.2 above the head's origin is
    // converted first.
    const b2Vec2 point = head->GetWorldPoint(b2Vec2(0.0f, -0.2f));
    head->ApplyImpulse(impulse, point);
    // The change in spin is the cross product of the lever arm and the impulse, divided by the
    // inertia. The arm starts at the centre of mass; measured from the body origin it would have
    // another length and give another spin.
    const float expected = phys::b2Cross(point - head->GetWorldCenter(), impulse) / (25.0f * centerInertia);
    EXPECT_NEAR(head->GetAngularVelocity() - before, expected, 1e-4f);
}

// Takes the right-facing values first, turns the body left and checks it against written-out
// numbers, then turns it back and checks it against the values taken.
TEST_F(RagdollTest, TurningLeftMirrorsFeetOutlineLimitsAndTextureOnce) {
    auto body = MakeBody();
    const std::vector<b2Vec2> rightFeet = Vertices(ShapeOf(*body, PART_INDEX_BACK_FOOT));
    Vector2 rightQuad[4];
    std::copy(body->footQuad, body->footQuad + 4, rightQuad);
    float rightLimits[JOINT_COUNT][2];
    for (int j = 0; j < JOINT_COUNT; ++j) {
        rightLimits[j][0] = body->joints[j]->GetLowerLimit();
        rightLimits[j][1] = body->joints[j]->GetUpperLimit();
    }
    EXPECT_EQ(body->currentUv, body->rightUv.get());

    body->SetFacing(false);
    // If turning flipped whatever is there instead of looking at the current facing, this second
    // call would undo the first and the left-facing checks below would fail.
    body->SetFacing(false);  // the same facing again changes nothing
    EXPECT_EQ(body->facing, 0);
    EXPECT_EQ(body->currentUv, body->mirroredUv.get());
    // The foot reaches 0.45 towards the toes and 0.15 towards the heel. Negating x alone would
    // also reverse the order of the corners, and the library needs polygons to run
    // counter-clockwise, so the expected corners keep that order.
    const float leftFoot[4][2] = {{-0.45f, -0.1f}, {0.15f, -0.1f}, {0.15f, 0.1f}, {-0.45f, 0.1f}};
    for (int foot : {PART_INDEX_BACK_FOOT, PART_INDEX_FRONT_FOOT}) {
        const std::vector<b2Vec2> v = Vertices(ShapeOf(*body, foot));
        for (int n = 0; n < 4; ++n) {
            EXPECT_NEAR(v[n].x, leftFoot[n][0], 1e-6f) << foot << " corner " << n;
            EXPECT_NEAR(v[n].y, leftFoot[n][1], 1e-6f) << foot << " corner " << n;
        }
    }
    // The drawn quad starts at y -0.3 and the collision outline at -0.1, so the picture is taller
    // than the shape. The two are separate data and must be mirrored together.
    const float leftQuad[4][2] = {{-0.45f, -0.3f}, {0.15f, -0.3f}, {0.15f, 0.1f}, {-0.45f, 0.1f}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_NEAR(body->footQuad[n].x, leftQuad[n][0], 1e-6f);
        EXPECT_NEAR(body->footQuad[n].y, leftQuad[n][1], 1e-6f);
    }
    // JOINT_SHAPES holds the limits of the right-facing body, so the left-facing ones are spelled
    // out here.
    const struct {
        Joint joint;
        float lower, upper;  // degrees, facing left
    } limits[] = {{JOINT_NECK, -65, 15},           {JOINT_BACK_HIP, -20, 50},       {JOINT_FRONT_HIP, -20, 50},
                  {JOINT_BACK_KNEE, -150, 20},     {JOINT_FRONT_KNEE, -150, 20},    {JOINT_BACK_ANKLE, -5, 5},
                  {JOINT_FRONT_ANKLE, -5, 5},      {JOINT_BACK_SHOULDER, -60, 135}, {JOINT_FRONT_SHOULDER, -60, 135},
                  {JOINT_BACK_ELBOW, 10, 50},      {JOINT_FRONT_ELBOW, 10, 50}};
    for (const auto& row : limits) {
        EXPECT_NEAR(Degrees(body->joints[row.joint]->GetLowerLimit()), row.lower, 1e-4f) << row.joint;
        EXPECT_NEAR(Degrees(body->joints[row.joint]->GetUpperLimit()), row.upper, 1e-4f) << row.joint;
    }

    body->SetFacing(true);  // back again, bit for bit
    EXPECT_EQ(body->facing, 1);
    EXPECT_EQ(body->currentUv, body->rightUv.get());
    for (int foot : {PART_INDEX_BACK_FOOT, PART_INDEX_FRONT_FOOT}) {
        const std::vector<b2Vec2> v = Vertices(ShapeOf(*body, foot));
        for (int n = 0; n < 4; ++n) {
            // Compared exactly, not nearly: a rounding error left by each turn would add up in a
            // character that turns often.
            EXPECT_EQ(v[n].x, rightFeet[n].x);
            EXPECT_EQ(v[n].y, rightFeet[n].y);
        }
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(body->footQuad[n].x, rightQuad[n].x);
        EXPECT_EQ(body->footQuad[n].y, rightQuad[n].y);
    }
    for (int j = 0; j < JOINT_COUNT; ++j) {
        EXPECT_EQ(body->joints[j]->GetLowerLimit(), rightLimits[j][0]) << j;
        EXPECT_EQ(body->joints[j]->GetUpperLimit(), rightLimits[j][1]) << j;
    }
}

// The rows run on one body, so each expects what the earlier rows left behind plus its own change,
// and their order matters. The mask row still has category 0x8000 from the first. Switching
// collision back on gives category 0x0004, not the 0x8000 from before it was switched off, so a
// caller that wants another category must set it again.
TEST_F(RagdollTest, FilterSettersChangeAllTwelveShapes) {
    auto body = MakeBody();
    const struct {
        const char* name;
        void (*apply)(RagdollBody&);
        uint16_t category, mask;
        int16_t group;
    } rows[] = {
        {"category", [](RagdollBody& b) { b.SetPartCategory(0x8000); }, 0x8000, 0xFFFF, -2},
        {"mask", [](RagdollBody& b) { b.SetPartMask(0x4000); }, 0x8000, 0x4000, -2},
        {"ragdoll group", [](RagdollBody& b) { b.SetRagdollGroup(); }, 0x8000, 0x4000, -123},
        {"collision off", [](RagdollBody& b) { b.EnablePartCollision(false); }, 0x0000, 0x4000, -123},
        {"collision on", [](RagdollBody& b) { b.EnablePartCollision(true); }, 0x0004, 0x4000, -123},
    };
    for (const auto& row : rows) {
        row.apply(*body);
        for (int i = 0; i < PART_COUNT; ++i) {
            const phys::b2FilterData f = ShapeOf(*body, i)->GetFilterData();
            EXPECT_EQ(f.categoryBits, row.category) << row.name << " part " << i;
            EXPECT_EQ(f.maskBits, row.mask) << row.name << " part " << i;
            EXPECT_EQ(f.groupIndex, row.group) << row.name << " part " << i;
        }
    }
}

// The library filters a pair when it first forms and keeps it until the shape is filtered anew, so
// changing the filter data alone would leave old contacts running. The test makes a contact,
// closes the mask and expects the contact to end in the next step.
TEST_F(RagdollTest, AFilterChangeReachesTheContactsThePartsAlreadyHave) {
    auto body = MakeBody(b2Vec2(0.0f, 0.0f));
    // The block spans y -0.4 to -0.2, inside the torso, so the two overlap from the first step.
    phys::b2Shape* block = Block(b2Vec2(0.0f, -0.3f), 0.1f, 0.1f, collision::FILTER_RIGID_BLOCK)->GetShapeList();
    phys::b2Shape* torso = ShapeOf(*body, PART_INDEX_TORSO);
    // Counts the records of one state that join the torso and the block. Other parts may touch the
    // block too and are left out.
    auto count = [&](int state) {
        int n = 0;
        for (int i = 0; i < physics().contactCount; ++i) {
            const ContactRecord& r = physics().contacts()[i];
            n += r.state == state && r.Touches(torso) && r.Touches(block);
        }
        return n;
    };
    // The pose is applied before each step, so the torso is held over the block and its contact
    // ends because of the filter, not because the solver pushed the two apart.
    body->ApplyPose();
    StepWorld();
    EXPECT_GT(count(CONTACT_ADDED), 0) << "parts as built touch a block inside them";
    physics().ClearContacts();
    // A mask of 0 matches no category, so the parts may collide with nothing from here on.
    body->SetPartMask(0);
    body->ApplyPose();
    StepWorld();
    EXPECT_GT(count(CONTACT_REMOVED), 0) << "the existing contact ends at once";
    physics().ClearContacts();
    body->ApplyPose();
    StepWorld();
    // Persisted records are counted as well, since a contact that lived on would be reported as
    // persisted and not as added.
    EXPECT_EQ(count(CONTACT_ADDED) + count(CONTACT_PERSISTED), 0);
    physics().ClearContacts();
}

// Records are written into the buffer by hand and the world is not stepped, so each row controls
// exactly what the two queries see. TouchingPart accepts contacts with the character's own main
// body, while HitPart passes over them.
TEST_F(RagdollTest, ContactTestsNameTheFirstPartInTheirOrder) {
    auto body = MakeBody();
    // Both bodies stand far from the ragdoll and serve only as the second shape in a record.
    phys::b2Shape* other = Block(b2Vec2(-20.0f, 0.0f), 1.0f, 1.0f)->GetShapeList();
    phys::b2Shape* own = MainBody(b2Vec2(-30.0f, 0.0f))->GetShapeList();
    auto shape = [&](int part) { return ShapeOf(*body, part); };
    struct Rec {
        int state;
        int part;
        bool ownBody;  // the other shape is the character's own main body
    };
    // The order of the parts decides, not the order of the records: in the first row the forearm
    // is at index 0 and the head at index 1, yet both queries report the head and its record. Only
    // added contacts count, so a part that stays in touch is reported once and not every tick.
    const struct {
        const char* name;
        std::vector<Rec> records;
        uint8_t touching, hit;
        int touchingIndex, hitIndex;  // of the record reported; -1 none
    } rows[] = {
        {"head beats the back forearm", {{CONTACT_ADDED, PART_INDEX_BACK_FOREARM, false}, {CONTACT_ADDED, PART_INDEX_HEAD, false}},
         PART_HEAD, PART_HEAD, 1, 1},
        {"front shin", {{CONTACT_ADDED, PART_INDEX_FRONT_SHIN, false}}, PART_LEGS, PART_LEGS, 0, 0},
        {"feet", {{CONTACT_ADDED, PART_INDEX_FRONT_FOOT, false}}, PART_FEET, PART_FEET, 0, 0},
        {"front arm", {{CONTACT_ADDED, PART_INDEX_FRONT_FOREARM, false}}, PART_FRONT_ARM, PART_FRONT_ARM, 0, 0},
        {"own torso on own main body", {{CONTACT_ADDED, PART_INDEX_TORSO, true}}, PART_TORSO, 0, 0, -1},
        {"own body passed over for a hit on the shin",
         {{CONTACT_ADDED, PART_INDEX_TORSO, true}, {CONTACT_ADDED, PART_INDEX_BACK_SHIN, false}}, PART_TORSO,
         PART_LEGS, 0, 1},
        {"persisted", {{CONTACT_PERSISTED, PART_INDEX_HEAD, false}}, 0, 0, -1, -1},
        {"removed", {{CONTACT_REMOVED, PART_INDEX_HEAD, false}}, 0, 0, -1, -1},
        {"nothing", {}, 0, 0, -1, -1},
    };
    for (const auto& row : rows) {
        // The expected indices count from the start of the buffer, so the records of the row
        // before must be gone.
        physics().ClearContacts();
        for (const Rec& r : row.records) Record(r.state, shape(r.part), r.ownBody ? own : other);
        ContactRecord* out[1] = {};
        EXPECT_EQ(body->TouchingPart(out), row.touching) << row.name;
        EXPECT_EQ(out[0], row.touchingIndex < 0 ? nullptr : &physics().contacts()[row.touchingIndex]) << row.name;
        // Without this reset the pointer from TouchingPart could pass for one written by HitPart.
        out[0] = nullptr;
        EXPECT_EQ(body->HitPart(out), row.hit) << row.name;
        EXPECT_EQ(out[0], row.hitIndex < 0 ? nullptr : &physics().contacts()[row.hitIndex]) << row.name;
    }

    // A consumed record counts no more; a full buffer drops the part's record.
    physics().ClearContacts();
    Record(CONTACT_ADDED, shape(PART_INDEX_HEAD), other);
    physics().contacts()[0].state = CONTACT_CONSUMED;
    ContactRecord* out[1] = {};
    EXPECT_EQ(body->TouchingPart(out), 0);
    EXPECT_EQ(body->HitPart(out), 0);
    physics().ClearContacts();
    // These records fill the buffer to its limit without naming a part. The head's record then
    // finds no room, so a hit in a crowded frame can go unreported.
    for (int i = 0; i < PhysicsWorld::kMaxContacts; ++i) Record(CONTACT_ADDED, other, own);
    Record(CONTACT_ADDED, shape(PART_INDEX_HEAD), other);
    EXPECT_EQ(body->TouchingPart(out), 0);
    EXPECT_EQ(body->HitPart(out), 0);

    // The predicate with a context sees its caller's state.
    physics().ClearContacts();
    Record(CONTACT_ADDED, shape(PART_INDEX_HEAD), other);
    Record(CONTACT_ADDED, shape(PART_INDEX_TORSO), own);
    // A lambda without captures converts to a plain function pointer, so the wanted shape has to
    // travel through the void pointer and be cast back.
    auto touchesWanted = [](const ContactRecord& r, void* wanted) { return r.Touches(static_cast<phys::b2Shape*>(wanted)); };
    // The caller's predicate takes the place of the default one, which would have passed over the
    // own main body. That is why the torso is found here although its record touches own.
    EXPECT_EQ(body->HitPart(out, touchesWanted, own), PART_TORSO);
    EXPECT_EQ(out[0], &physics().contacts()[1]);
    EXPECT_EQ(body->HitPart(out, touchesWanted, other), PART_HEAD);
    physics().ClearContacts();
}

// Flies a bullet at y -0.4 through a living body whose legs stand in a level block. The bullet
// must be reported on the torso alone, and the filter must keep the parts and the block from
// making any record.
TEST_F(RagdollTest, ABulletCrossingLivePartsHitsTheTorsoAndBlocksPassThroughThem) {
    GameContactFilter filter;
    // The world keeps only a pointer to this local filter, so it is taken out again at the end of
    // the test, before the filter goes out of scope.
    world().SetContactFilter(&filter);
    auto body = MakeBody(b2Vec2(0.0f, 0.0f));
    body->SetPartCategory(collision::CATEGORY_LIVING_ENEMY_PART);
    body->SetPartMask(collision::MASK_LIVING_PART);
    // Arms raised out of the bullet's way; a level block through the legs.
    body->pose.buarm = body->pose.fuarm = 3.0f;
    // The block covers x -2 to 2 and y 0.7 to 1.3: it overlaps the legs but stays well below the
    // bullet's path.
    phys::b2Shape* block = Block(b2Vec2(0.0f, 1.0f), 2.0f, 0.3f)->GetShapeList();
    phys::b2BodyDef bulletDef;
    bulletDef.position.Set(-2.0f, -0.4f);
    phys::b2Body* bullet = world().CreateBody(&bulletDef);
    bodies.push_back(bullet);
    phys::b2PolygonDef bulletShape = BulletTriangle();  // the bullet pools' triangle
    phys::b2Shape* sensor = bullet->CreateShape(&bulletShape);
    bullet->SetMassFromShapes();
    bullet->SetLinearVelocity(b2Vec2(5.0f, 0.0f));

    int torsoAdds = 0, otherPartAdds = 0, blockPartRecords = 0;
    int firstAddTick = -1;  // the tick of the first torso record: the one a bullet pool acts on
    uint8_t hit = 0;
    for (int tick = 0; tick < 12; ++tick) {
        body->ApplyPose();
        // Set again each tick, so gravity and contacts cannot bend the path or slow the bullet
        // before it is across.
        bullet->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
        StepWorld();
        ContactRecord* out[1] = {};
        // Read after the step and before the buffer is emptied, and kept from the first tick that
        // reports a part, since later ticks may report none.
        if (!hit) hit = body->HitPart(out);
        for (int r = 0; r < physics().contactCount; ++r) {
            const ContactRecord& c = physics().contacts()[r];
            for (int i = 0; i < PART_COUNT; ++i) {
                if (!c.Touches(ShapeOf(*body, i))) continue;
                // Counted before the test on the state, so a persisted or removed contact between
                // a part and the block would be noticed too.
                if (c.Touches(block)) ++blockPartRecords;
                if (c.state != CONTACT_ADDED || !c.Touches(sensor)) continue;
                if (i == PART_INDEX_TORSO) {
                    if (firstAddTick < 0) firstAddTick = tick;
                    // Only the tick of the first touch is counted. The contact may be added again
                    // while the bullet passes through, and such later records do not matter here.
                    if (tick == firstAddTick) {
                        ++torsoAdds;
                        // The pose holds the torso nearly still, so the speed in the record is
                        // close to the bullet's own 5, with some room for the motion of the part.
                        EXPECT_NEAR(c.velocity.Length(), 5.0f, 0.3f);
                    }
                } else {
                    ++otherPartAdds;
                }
            }
        }
        physics().ClearContacts();
    }
    // The zero counts below would mean little if the bullet had stopped short, so its arrival on
    // the far side is checked first.
    EXPECT_GT(bullet->GetPosition().x, 1.0f) << "the bullet crossed the body";
    EXPECT_EQ(torsoAdds, 1) << "in the tick the bullet first touched";
    EXPECT_EQ(otherPartAdds, 0);
    EXPECT_EQ(hit, PART_TORSO);
    EXPECT_EQ(blockPartRecords, 0);
    world().SetContactFilter(nullptr);
}

// Lets a body go limp above a floor, once for each facing because turning changes the joint
// limits, and checks after 600 ticks that it lies still, on the floor and with its joints within
// their limits.
TEST_F(RagdollTest, ADeadBodyComesToRestOnTheFloorWithinItsLimits) {
    GameContactFilter filter;
    world().SetContactFilter(&filter);
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        // The second body falls 20 to the right, clear of the first floor, which reaches only to x
        // 6.
        auto body = MakeBody(b2Vec2(right ? 0.0f : 20.0f, 0.0f));
        body->SetFacing(right);
        // From here on the physics moves the parts. If the pose still drove them, ApplyPose would
        // pull the body back into its stance every tick and it could not fall.
        body->poseDrivesParts = 0;
        body->SetPartCategory(collision::CATEGORY_DEAD_PART);
        body->SetPartMask(collision::MASK_DEAD_PART);
        // The ragdoll group is negative as well, so the parts of the dead body still do not
        // collide with each other.
        body->SetRagdollGroup();
        // A shove, so it falls over rather than standing.
        body->parts[PART_INDEX_TORSO]->SetLinearVelocity(b2Vec2(right ? 1.5f : -1.5f, 0.0f));
        // A centre at y 2.5 with a half height of 0.5 puts the top at 2.0. The soles start at 1.75
        // (foot at 1.65, outline down to 0.1 below it), so the body drops 0.25 before it lands.
        phys::b2Body* floor = Block(b2Vec2(body->rootPoint.x, 2.5f), 6.0f, 0.5f);
        const float floorTop = 2.0f;
        for (int tick = 0; tick < 600; ++tick) {
            body->ApplyPose();  // does nothing: the pose no longer drives the parts
            StepWorld();
            // The buffer has a fixed size and this loop does not read it, so it is emptied each
            // tick rather than left to fill.
            physics().ClearContacts();
        }
        for (int i = 0; i < PART_COUNT; ++i) {
            const phys::b2Body* part = body->parts[i];
            // The vertices are local to the part, so its transform takes them into the world
            // before they are compared with the floor.
            const phys::b2XForm xf = part->GetXForm();
            EXPECT_TRUE(std::isfinite(xf.position.x) && std::isfinite(xf.position.y)) << i;
            for (const b2Vec2& v : Vertices(part->GetShapeList()))
                EXPECT_LT(phys::b2Mul(xf, v).y, floorTop + 0.03f) << "part " << i << " sank into the floor";
            // Small speeds are accepted instead of exactly zero, as the solver may leave a little
            // motion in a resting heap.
            EXPECT_LT(part->GetLinearVelocity().Length(), 0.05f) << i;
            EXPECT_LT(std::fabs(part->GetAngularVelocity()), 0.05f) << i;
        }
        EXPECT_LT(body->parts[PART_INDEX_TORSO]->GetPosition().y, floorTop);
        // Standing, the root point is about 2.05 above the soles (from y -0.3 to 1.75). A torso
        // less than 1 above the floor has therefore fallen over.
        EXPECT_GT(body->parts[PART_INDEX_TORSO]->GetPosition().y, floorTop - 1.0f) << "it lies down";
        for (int j = 0; j < JOINT_COUNT; ++j) {
            const phys::b2RevoluteJoint* joint = body->joints[j];
            // The solver corrects joint limits bit by bit over the steps, so a resting joint may
            // lie slightly past one. 0.05 radians is just under 3 degrees.
            EXPECT_GT(joint->GetJointAngle(), joint->GetLowerLimit() - 0.05f) << j;
            EXPECT_LT(joint->GetJointAngle(), joint->GetUpperLimit() + 0.05f) << j;
        }
        (void)floor;
    }
    // Taken out only after both rounds, since the second body needs the same filter.
    world().SetContactFilter(nullptr);
}
