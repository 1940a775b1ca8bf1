// A hit is taken once per record however many ticks a frame runs, and its push points along the
// shot whichever shape the library names first; both on the real world.
#include <gtest/gtest.h>

#include "physics/applied_contacts.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"

using namespace phys;

namespace {


// A static body part of one owner and sensor bullets of another flown into it from the left.
struct HitWorld {
    HitWorld() : physics(-4096, -4096, 4096, 4096) { physics.world->SetGravity(b2Vec2(0, 0)); }

    // A box, or a round part (the library then names the part second against a box bullet).
    b2Shape* Part(float x, float y, bool round = false) {
        b2BodyDef def;
        def.position.Set(x, y);
        def.userData = &partOwner;
        b2Body* body = physics.world->CreateBody(&def);
        b2PolygonDef box;
        box.SetAsBox(0.25f, 0.25f);
        b2CircleDef circle;
        circle.radius = 0.25f;
        b2ShapeDef& shape = round ? static_cast<b2ShapeDef&>(circle) : box;
        shape.filter = collision::Filter(collision::CATEGORY_LIVING_ENEMY_PART, collision::MASK_LIVING_PART, 0);
        return body->CreateShape(&shape);
    }
    b2Body* Bullet(float x, float y, float vx, bool box = false) {
        b2BodyDef def;
        def.position.Set(x, y);
        def.userData = &shooter;
        def.isBullet = true;
        b2Body* body = physics.world->CreateBody(&def);
        b2PolygonDef square;
        square.SetAsBox(0.05f, 0.05f);
        b2CircleDef circle;
        circle.radius = 0.05f;
        b2ShapeDef& shape = box ? static_cast<b2ShapeDef&>(square) : circle;
        shape.density = 1.0f;
        shape.isSensor = true;
        shape.filter = collision::Filter(collision::CATEGORY_BULLET, collision::MASK_NEW_BULLET, 0);
        body->CreateShape(&shape);
        body->SetMassFromShapes();
        body->SetLinearVelocity(b2Vec2(vx, 0));
        return body;
    }
    // One tick of play: ten times the tick's game time.
    void Tick() { physics.world->Step(10.0f / 120.0f, 10, 10); }

    PhysicsWorld physics;
    BodyUserData partOwner{"part", nullptr, reinterpret_cast<Entity*>(1), BODY_PART};
    BodyUserData shooter{"bullet", nullptr, reinterpret_cast<Entity*>(2), BODY_BULLET};
};

// Frames of `ticks` ticks each until `frames` have run; counts the hits taken, at most one a tick
// as a character takes them, the parts asked in order.
int HitsTaken(HitWorld& w, std::initializer_list<b2Shape*> parts, AppliedContacts& applied, int ticks, int frames) {
    int hits = 0;
    for (int frame = 0; frame < frames; ++frame) {
        for (int tick = 0; tick < ticks; ++tick) {
            w.Tick();
            for (b2Shape* part : parts) {
                ContactRecord* found[1];
                if (!w.physics.FindContactIf(part, found, AppliedContacts::AcceptNew, &applied)) continue;
                ++hits;
                applied.MarkApplied(*found[0], found[0]->shape1 == part ? found[0]->shape2 : found[0]->shape1);
                break;
            }
        }
        w.physics.ClearContacts();
    }
    return hits;
}

}  // namespace

TEST(AppliedContacts, OneShotIsOneHitAtOneTwoAndThreeTicksPerFrame) {
    for (int ticks : {1, 2, 3}) {
        HitWorld w;
        b2Shape* part = w.Part(2, 0);
        AppliedContacts applied(w.physics);
        w.Bullet(0, 0, 5);
        EXPECT_EQ(HitsTaken(w, {part}, applied, ticks, 6), 1) << ticks << " ticks per frame";
        // The record stays as the library gave it: the bullet pool reads it later in the tick.
        // A second shot after the buffer was emptied lands in the same slot and counts again.
        w.Bullet(0, 0, 5);
        EXPECT_EQ(HitsTaken(w, {part}, applied, ticks, 6), 1) << ticks << " ticks per frame, second shot";
        // A box bullet through two overlapping parts makes a record per part and point: one hit.
        HitWorld both;
        b2Shape* back = both.Part(2, 0);
        b2Shape* front = both.Part(2, 0);
        AppliedContacts once(both.physics);
        both.Bullet(0, 0, 5, true);
        EXPECT_EQ(HitsTaken(both, {back, front}, once, ticks, 6), 1) << ticks << " ticks per frame, two parts";
    }
}

TEST(AppliedContacts, RecordsStayUnchangedAndOwnPartsNeverCount) {
    HitWorld w;
    b2Shape* part = w.Part(2, 0);
    AppliedContacts applied(w.physics);
    w.Bullet(0, 0, 5);
    ContactRecord* found[1] = {nullptr};
    for (int i = 0; i < 10 && !w.physics.FindContactIf(part, found, AppliedContacts::AcceptNew, &applied); ++i)
        w.Tick();
    ASSERT_NE(found[0], nullptr);
    applied.MarkApplied(*found[0], found[0]->shape1 == part ? found[0]->shape2 : found[0]->shape1);
    EXPECT_EQ(found[0]->state, CONTACT_ADDED);
    EXPECT_EQ(w.physics.FindContactIf(part, found, IsForeignContact), 1);  // others still see it

    // The same owner on both bodies is the character touching itself.
    HitWorld own;
    b2Shape* ownPart = own.Part(2, 0);
    own.shooter.owner = own.partOwner.owner;
    AppliedContacts ownApplied(own.physics);
    own.Bullet(0, 0, 5);
    EXPECT_EQ(HitsTaken(own, {ownPart}, ownApplied, 2, 4), 0);
}

TEST(AppliedContacts, PushFollowsTheShotInEitherShapeOrder) {
    struct Row {
        bool roundPart;  // a round part against a box bullet: the library names the part second
        float vx;
    };
    const Row rows[] = {{false, 5}, {true, 5}, {false, -5}, {true, -5}};
    bool partWasShape1 = false, partWasShape2 = false;
    for (const Row& row : rows) {
        HitWorld w;
        b2Shape* part = w.Part(2, 0, row.roundPart);
        w.Bullet(row.vx > 0 ? 0.0f : 4.0f, 0, row.vx, row.roundPart);
        ContactRecord* found[1] = {nullptr};
        for (int i = 0; i < 10 && !w.physics.FindContactIf(part, found, IsForeignContact); ++i) w.Tick();
        ASSERT_NE(found[0], nullptr);
        (found[0]->shape1 == part ? partWasShape1 : partWasShape2) = true;
        const b2Vec2 push = VelocityOnto(*found[0], part);
        EXPECT_NEAR(push.x, row.vx, 0.01f) << row.roundPart;
        EXPECT_NEAR(push.y, 0.0f, 0.01f);
    }
    // Both orders really occurred, so the rows prove the turn in both.
    EXPECT_TRUE(partWasShape1 && partWasShape2);
}
