// The contact buffer of the physics world and its queries.
#include <gtest/gtest.h>

#include <vector>

#include "physics/body_user_data.h"
#include "physics/physics_world.h"
#include "physics_test_util.h"

using namespace physics_test;

namespace {

// A physics world with three shapes to name in synthetic records.
struct BufferFixture {
    // The three bodies are static and these fixtures are never stepped, so the buffer holds
    // nothing but what Record puts there.
    BufferFixture() : physics(-4096, -4096, 4096, 4096) {
        a = StaticBox(*physics.world, 0, 0, 1, 1)->GetShapeList();
        b = StaticBox(*physics.world, 5, 0, 1, 1)->GetShapeList();
        s = StaticBox(*physics.world, 10, 0, 1, 1)->GetShapeList();
    }
    // Calls the world's contact handlers directly, as a step would, so a test chooses the order,
    // shapes and speeds itself. The other contact states have no handler here and record nothing.
    // The remaining fields of the point are left unset.
    void Record(int state, b2Shape* shape1, b2Shape* shape2, b2Vec2 velocity = b2Vec2(0, 0),
                b2Vec2 normal = b2Vec2(0, -1)) {
        b2ContactPoint p;
        p.shape1 = shape1;
        p.shape2 = shape2;
        p.velocity = velocity;
        p.normal = normal;
        if (state == CONTACT_ADDED) physics.OnContactAdded(p);
        if (state == CONTACT_PERSISTED) physics.OnContactPersisted(p);
        if (state == CONTACT_REMOVED) physics.OnContactRemoved(p);
    }
    PhysicsWorld physics;
    b2Shape* a;
    b2Shape* b;
    b2Shape* s;
};

}  // namespace

TEST(ContactBuffer, The2049thRecordIsDroppedUntilTheClear) {
    BufferFixture f;
    // The filling records name a and b but not s, so a later search for s can only find the extra
    // record.
    for (int i = 0; i < PhysicsWorld::kMaxContacts; ++i) f.Record(CONTACT_PERSISTED, f.a, f.b);
    EXPECT_EQ(f.physics.contactCount, 2048);
    f.Record(CONTACT_ADDED, f.a, f.s);
    EXPECT_EQ(f.physics.contactCount, 2048);
    ContactRecord* out[1];
    // The predicate accepts everything, so 0 means that the record was not stored, not even over
    // an older one.
    EXPECT_EQ(f.physics.FindContactIf(f.s, out, [](const ContactRecord&) { return true; }), 0);
    f.physics.ClearContacts();
    EXPECT_EQ(f.physics.contactCount, 0);
    // After the clear, writing starts again at index 0.
    f.Record(CONTACT_ADDED, f.a, f.s);
    EXPECT_EQ(f.physics.contactCount, 1);
    EXPECT_EQ(f.physics.contacts()[0].shape2, f.s);
    EXPECT_EQ(f.physics.contacts()[0].state, CONTACT_ADDED);
}

// Each row fills a fresh buffer, collects on S and then checks the returned count, the states left
// behind and a second collection. Added records naming S on either side are collected. A Remove
// that comes later in the buffer marks a matching collected record as consumed but keeps its own
// state.
TEST(ContactBuffer, CollectContactsTable) {
    struct Rec {
        int state;
        char shape1, shape2;
    };
    struct Row {
        const char* name;
        std::vector<Rec> records;
        int maximum;
        // A cancelled record still counts: the first row returns 2 although one of its two records
        // ends up consumed.
        int expectedCount;
        std::vector<int> expectedStates;  // of the buffer's records, in order
        // Consumed records are passed over, so this is lower than expectedCount where a Remove
        // cancelled something, and higher where the maximum cut the first collection short.
        int laterMatches;                 // records a second collection on S then finds
    };
    const int A = CONTACT_ADDED, P = CONTACT_PERSISTED, R = CONTACT_REMOVED, C = CONTACT_CONSUMED;
    const std::vector<Row> rows = {
        {"a removed record cancels the first collected record it names",
         {{A, 'B', 'S'}, {A, 'A', 'S'}, {R, 'B', 'S'}}, 10, 2, {C, A, R}, 1},
        {"maximum 1 never cancels", {{A, 'B', 'S'}, {A, 'A', 'S'}, {R, 'B', 'S'}}, 1, 1, {A, A, R}, 2},
        {"a removed record before any collection cancels nothing", {{R, 'B', 'S'}, {A, 'B', 'S'}}, 10, 1, {R, A}, 1},
        {"the removed record's shape2 matches a collected shape1", {{A, 'S', 'B'}, {R, 'B', 'S'}}, 10, 1, {C, R}, 0},
        {"persisted and other shapes' records are not collected", {{P, 'B', 'S'}, {A, 'A', 'B'}, {A, 'S', 'A'}}, 10,
         1, {P, A, A}, 1},
        {"only the first matching collected record is cancelled",
         {{A, 'B', 'S'}, {A, 'B', 'S'}, {R, 'S', 'B'}}, 10, 2, {C, A, R}, 1},
    };
    for (const Row& row : rows) {
        BufferFixture f;
        // Letters other than A and B stand for s.
        auto shape = [&](char c) { return c == 'A' ? f.a : c == 'B' ? f.b : f.s; };
        for (const Rec& r : row.records) f.Record(r.state, shape(r.shape1), shape(r.shape2));
        ContactRecord* out[10] = {};
        EXPECT_EQ(f.physics.CollectContacts(f.s, out, row.maximum), row.expectedCount) << row.name;
        for (size_t i = 0; i < row.expectedStates.size(); ++i)
            EXPECT_EQ(f.physics.contacts()[i].state, row.expectedStates[i]) << row.name << ", record " << i;
        ContactRecord* later[10] = {};
        // This comes after the state checks because a collection can change states itself. In the
        // maximum 1 row, this second pass has room for both added records, so the Remove now
        // cancels the first.
        EXPECT_EQ(f.physics.CollectContacts(f.s, later, 10), row.laterMatches) << row.name;
    }
}

TEST(ContactBuffer, FindContactIfMatchesOnlyAddedRecords) {
    BufferFixture f;
    f.Record(CONTACT_PERSISTED, f.a, f.s);
    f.Record(CONTACT_REMOVED, f.a, f.s);
    f.Record(CONTACT_ADDED, f.b, f.s);
    // The state is overwritten by hand, so the buffer now holds one persisted, one removed and one
    // consumed record, all naming s, and none may be found.
    f.physics.contacts()[2].state = CONTACT_CONSUMED;
    ContactRecord* out[1] = {};
    auto any = [](const ContactRecord&) { return true; };
    EXPECT_EQ(f.physics.FindContactIf(f.s, out, any), 0);
    f.Record(CONTACT_ADDED, f.s, f.a);
    f.Record(CONTACT_ADDED, f.b, f.s);
    // Records 3 and 4 both qualify, but out has room for one and the search returns the earlier.
    EXPECT_EQ(f.physics.FindContactIf(f.s, out, any), 1);
    EXPECT_EQ(out[0], &f.physics.contacts()[3]);
    // The predicate decides among the added records; nothing is changed by the search.
    static b2Shape* wanted;
    // The variable is static so that the lambda can read it without a capture.
    wanted = f.b;
    EXPECT_EQ(f.physics.FindContactIf(f.s, out, [](const ContactRecord& r) { return r.shape1 == wanted; }), 1);
    // Record 2 also has b as shape1, but it is consumed, so the search goes on to record 4.
    EXPECT_EQ(out[0], &f.physics.contacts()[4]);
    EXPECT_EQ(f.physics.contacts()[3].state, CONTACT_ADDED);
}

TEST(ContactBuffer, FindContactIfWithAContextAsksItsCallersState) {
    BufferFixture f;
    f.Record(CONTACT_ADDED, f.a, f.s);
    f.Record(CONTACT_PERSISTED, f.b, f.s);
    f.Record(CONTACT_ADDED, f.b, f.s);
    f.Record(CONTACT_ADDED, f.s, f.b);
    struct Asker {
        b2Shape* wanted;
        int calls = 0;
    };
    // The lambda captures nothing; the caller's state reaches it through the context pointer,
    // which must point to an Asker.
    auto namesWanted = [](const ContactRecord& r, void* context) {
        auto* asker = static_cast<Asker*>(context);
        ++asker->calls;
        return r.shape1 == asker->wanted || r.shape2 == asker->wanted;
    };
    const struct {
        b2Shape* wanted;
        int found;
        int index;  // of the record found
        // For b, record 0 is asked and refused, record 1 is persisted and skipped, and record 2 is
        // accepted: two calls. For nullptr, the added records 0, 2 and 3 are all asked in vain:
        // three calls.
        int calls;  // the predicate sees only added records of the shape, and stops at the first yes
    } rows[] = {{f.a, 1, 0, 1}, {f.b, 1, 2, 2}, {f.s, 1, 0, 1}, {nullptr, 0, -1, 3}};
    for (const auto& row : rows) {
        Asker asker{row.wanted};
        ContactRecord* out[1] = {};
        EXPECT_EQ(f.physics.FindContactIf(f.s, out, namesWanted, &asker), row.found);
        // Without a match the output slot is left alone, so it keeps the null it was initialised
        // with.
        EXPECT_EQ(out[0], row.index < 0 ? nullptr : &f.physics.contacts()[row.index]);
        EXPECT_EQ(asker.calls, row.calls);
    }
    for (int i = 0; i < f.physics.contactCount; ++i) EXPECT_NE(f.physics.contacts()[i].state, CONTACT_CONSUMED);
}

TEST(ContactBuffer, HardImpactNeedsMoreThanOneMetrePerSecondAlongTheNormal) {
    BufferFixture f;
    // The dot product is 5 * 0 + (-1) * (-1) = 1, which is not above the limit. The 5 m/s across
    // the normal do not count.
    f.Record(CONTACT_ADDED, f.a, f.s, b2Vec2(5.0f, -1.0f), b2Vec2(0, -1));   // exactly 1
    f.Record(CONTACT_PERSISTED, f.a, f.s, b2Vec2(0, 9.0f), b2Vec2(0, -1));  // not an add
    EXPECT_EQ(f.physics.FindImpactContact(f.s), nullptr);
    // Here the dot product is -1.01, so it is the size that counts, not the sign. The shape also
    // sits on the other side of the record this time.
    f.Record(CONTACT_ADDED, f.s, f.b, b2Vec2(0, 1.01f), b2Vec2(0, -1));
    EXPECT_EQ(f.physics.FindImpactContact(f.s), &f.physics.contacts()[2]);
    EXPECT_FALSE(IsHardImpact(f.physics.contacts()[0]));
    EXPECT_TRUE(IsHardImpact(f.physics.contacts()[2]));
}

TEST(ContactBuffer, ForeignContactComparesOwners) {
    BufferFixture f;
    BodyUserData one, sameOwner, other;
    // These addresses serve as identities to compare; there is no Entity behind them, so they must
    // not be dereferenced.
    Entity* ownerA = reinterpret_cast<Entity*>(0x1000);
    Entity* ownerB = reinterpret_cast<Entity*>(0x2000);
    one.owner = ownerA;
    // A separate record with the same owner shows that owners are compared, not the addresses of
    // the records.
    sameOwner.owner = ownerA;
    other.owner = ownerB;
    f.a->GetBody()->SetUserData(&one);
    f.b->GetBody()->SetUserData(&sameOwner);
    f.s->GetBody()->SetUserData(&other);
    ContactRecord r;
    r.shape1 = f.a;
    r.shape2 = f.b;
    EXPECT_FALSE(IsForeignContact(r));
    r.shape2 = f.s;
    EXPECT_TRUE(IsForeignContact(r));
    // A body without user data has no owner to share, so the contact counts as foreign.
    f.s->GetBody()->SetUserData(nullptr);
    EXPECT_TRUE(IsForeignContact(r));
}

TEST(ContactBuffer, RealContactsAreRecordedAndDieWithTheirBody) {
    PhysicsWorld physics(-4096, -4096, 4096, 4096);
    b2World& world = *physics.world;
    StaticBox(world, 0.0f, 5.0f, 5.0f, 0.5f);
    // The box's edge at y 4 + 0.5 meets the block's edge at 5 - 0.5, so they touch from the first
    // step.
    b2Body* box = DynamicBox(world, 0.0f, 4.0f, 0.5f, 0.5f);
    b2Shape* shape = box->GetShapeList();
    ContactRecord* out[10] = {};
    // Added in one tick, still found in the next tick of the same frame, gone after the clear.
    world.Step(1.0f / 12.0f, 10, 10);
    ASSERT_GE(physics.CollectContacts(shape, out, 10), 1);
    world.Step(1.0f / 12.0f, 10, 10);
    EXPECT_GE(physics.CollectContacts(shape, out, 10), 1);
    physics.ClearContacts();
    world.Step(1.0f / 12.0f, 10, 10);
    EXPECT_EQ(physics.CollectContacts(shape, out, 10), 0);
    EXPECT_GT(physics.contactCount, 0);  // persisted records only
    for (int i = 0; i < 2; ++i) world.Step(1.0f / 12.0f, 10, 10);
    // Read before the destruction, because DestroyBody itself reports a Remove for each of the two
    // contact points and so lengthens the buffer.
    const int before = physics.contactCount;
    ASSERT_TRUE(world.DestroyBody(box));
    EXPECT_EQ(physics.contactCount, before + 2);  // its Removes
    // The box takes part in every contact of this world, so all the records have to be dead, the
    // older persisted ones as well as the new Removes.
    for (int i = 0; i < physics.contactCount; ++i) EXPECT_EQ(physics.contacts()[i].state, CONTACT_DEAD) << i;
    // A new shape at the same address (the allocator may reuse it) matches nothing recorded before.
    EXPECT_EQ(physics.CollectContacts(shape, out, 10), 0);
    EXPECT_EQ(physics.FindImpactContact(shape), nullptr);
    physics.ClearContacts();
}
