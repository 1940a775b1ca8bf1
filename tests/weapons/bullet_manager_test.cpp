// Bullets on the real physics library with the game's contact filter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/particle_emitter.h"
#include "weapons/bullet_manager.h"
#include "weapons_fixture.h"

namespace {

class BulletTest : public WeaponsTest {
protected:
    // A tick in which the pool fires and then updates, as a weapon's update does, so the bullet's
    // gravity is cancelled from the first step on.
    phys::b2Body* Launch(BulletManager& pool, float life, float x, float y, float dx, float dy) {
        phys::b2Body* body = nullptr;
        Tick([&] {
            body = pool.Fire(life, x, y, dx, dy);
            pool.Update();
        });
        EndFrame();
        return body;
    }
    // Ticks, one per frame, until the slot is parked or `limit` ticks have passed; returns the
    // ticks taken.
    int FlyUntilParked(BulletManager& pool, int slot, int limit = 200) {
        for (int t = 1; t <= limit; ++t) {
            Tick([&] { pool.Update(); });
            EndFrame();
            const BulletSlot& s = pool.slots[size_t(slot)];
            if (!s.live || s.body->GetPosition().x < -900) return t;
        }
        return limit + 1;
    }
    ParticleEmitter& Smoke() { return *effects->Find(HIT_SMOKE)->emitter; }
    ParticleEmitter& Blood() { return *effects->Find(HIT_BLOOD)->emitter; }
};

TEST_F(BulletTest, ABulletFliesLevelAt1000PixelsPerGameSecondAndParksAtAStaticBlock) {
    phys::b2Body* block = LevelBlock(10.0f, 2.0f, 0.5f, 2.0f);  // its face at x = 9.5 m
    BulletManager pool(app(), nullptr, 4);
    phys::b2Body* bullet = Launch(pool, 1000, 20.0f, 40.0f, 3.0f, 0.0f);  // (1, 2) m
    ASSERT_NE(bullet, nullptr);
    for (int t = 1; t <= 12; ++t) {
        Tick([&] { pool.Update(); });
        EndFrame();
        // 1000 pixels per second of game time: 8.33 pixels per tick, level.
        EXPECT_NEAR(bullet->GetPosition().x * 20.0f, 20.0f + 1000.0f * t / 120.0f, 0.01f) << t;
        EXPECT_NEAR(bullet->GetPosition().y * 20.0f, 40.0f, 0.01f) << t;
    }
    EXPECT_EQ(Smoke().LiveCount(), 0);
    const int ticks = FlyUntilParked(pool, 0);
    ASSERT_LE(ticks, 10);
    EXPECT_FLOAT_EQ(bullet->GetPosition().x, -1000.0f);
    EXPECT_FLOAT_EQ(bullet->GetPosition().y, -1000.0f);
    EXPECT_EQ(bullet->GetShapeList()->GetFilterData().categoryBits, 0);
    EXPECT_EQ(pool.slots[0].life, 1.0f);
    // One smoke burst at the face: 5 m/s gives 5 + 1 particles, leaving back toward the shooter.
    ASSERT_EQ(Smoke().LiveCount(), 6);
    const Particle& p = Smoke().Particles()[0];
    EXPECT_NEAR(p.x, 190.0f, 10.0f);
    EXPECT_NEAR(p.y, 40.0f, 2.0f);
    EXPECT_LT(p.velocityX, 0.0f);
    EXPECT_EQ(Blood().LiveCount(), 0);
    // Its event: an enemy 95 pixels from the hit perceives it at half strength.
    ASSERT_EQ(board->events.size(), 1u);
    const PerceptionEvent& event = board->events[0];
    EXPECT_EQ(event.kind, PERCEPT_BULLET_HIT);
    EXPECT_EQ(event.radius, 190.0f);
    EXPECT_EQ(event.timeLeft, 0.25f);
    EXPECT_EQ(event.x, p.x);
    Stimulus heard[PerceptionBoard::kMaxStimuli];
    ASSERT_EQ(board->Query(event.x - 95.0f, event.y, heard), 1);
    EXPECT_NEAR(heard[0].strength, 0.5f, 1e-6f);
    EXPECT_EQ(block->GetPosition().x, 10.0f);
    // Parked, it ages out: destroyed two ticks later and its slot is free again.
    for (int t = 0; t < 2; ++t) {
        Tick([&] { pool.Update(); });
        EndFrame();
    }
    EXPECT_FALSE(pool.slots[0].live);
    EXPECT_EQ(Smoke().LiveCount(), 6) << "no second burst";
    EXPECT_EQ(board->events.size(), 1u);
}

TEST_F(BulletTest, APushWakesASleepingRigidBlockAndOnlyItsShapeNamesAnEffect) {
    // A 1 x 1 m block of density 10 (10 kg), asleep; a rigid block carries the smoke effect, a
    // plain box (user data 0) none.
    for (const bool smoke : {true, false}) {
        SCOPED_TRACE(smoke);
        phys::b2Body* block = Box(8.0f, 0.0f, 0.0f);
        phys::b2Shape* shape = block->GetShapeList();
        shape->SetDensity(10.0f);
        block->SetMassFromShapes();
        shape->SetFilterData(collision::FILTER_RIGID_BLOCK);
        shape->SetUserData(HitEffectToUserData(smoke ? HIT_SMOKE : HIT_NONE));
        block->AllowSleeping(true);
        block->PutToSleep();
        ASSERT_TRUE(block->IsSleeping());
        const int before = Smoke().LiveCount();
        BulletManager pool(app(), nullptr, 1);
        ASSERT_NE(Launch(pool, 1000, 0.0f, 0.0f, 1.0f, 0.0f), nullptr);
        ASSERT_LE(FlyUntilParked(pool, 0), 30);
        // 0.5 x the launch velocity as impulse: 2.5 N s on 10 kg.
        EXPECT_NEAR(block->GetLinearVelocity().x, 0.25f, 0.01f);
        EXPECT_FALSE(block->IsSleeping());
        EXPECT_EQ(Smoke().LiveCount() - before, smoke ? 6 : 0);
        world().DestroyBody(block);
        bodies.pop_back();
    }
}

TEST_F(BulletTest, TheHoldersOwnPartsAreNeverTouchedAnotherOwnersPartsBleed) {
    Entity holder(app()), enemy(app());
    BodyUserData own{"TORSO", nullptr, &holder, BODY_PART}, other{"TORSO", nullptr, &enemy, BODY_PART};
    phys::b2Body* ownPart = BodyPart(3.0f, 0.0f, &own);
    phys::b2Body* enemyPart = BodyPart(6.0f, 0.0f, &other);
    BulletManager pool(app(), &holder, 2);
    ASSERT_NE(Launch(pool, 100, 0.0f, 0.0f, 1.0f, 0.0f), nullptr);
    ASSERT_LE(FlyUntilParked(pool, 0), 30);
    ASSERT_EQ(Blood().LiveCount(), 6);
    EXPECT_NEAR(Blood().Particles()[0].x, 115.0f, 10.0f) << "at the enemy's part, past the holder's own";
    EXPECT_EQ(Smoke().LiveCount(), 0);
    (void)ownPart;
    (void)enemyPart;
}

TEST_F(BulletTest, LifeRunsOnGameTime) {
    struct Case {
        double scale;
        int ticks;  // 25/60 game seconds
    };
    for (const Case c : {Case{1.0, 50}, Case{0.25, 200}}) {
        SCOPED_TRACE(c.scale);
        SetTimeScale(c.scale);
        BulletManager pool(app(), nullptr, 1);
        ASSERT_NE(Launch(pool, 25, 0.0f, -4000.0f, 0.0f, -1.0f), nullptr);
        for (int t = 2; t < c.ticks; ++t) {
            Tick([&] { pool.Update(); });
            EndFrame();
        }
        EXPECT_TRUE(pool.slots[0].live);
        Tick([&] { pool.Update(); });
        EndFrame();
        EXPECT_FALSE(pool.slots[0].live);
        EXPECT_EQ(pool.slots[0].body, nullptr);
    }
}

TEST_F(BulletTest, AFullPoolLaunchesNothingAndZeroDirectionIsRefused) {
    BulletManager pool(app(), nullptr, 2);
    ASSERT_NE(pool.Fire(100, 0, -4000, 0, -1), nullptr);
    ASSERT_NE(pool.Fire(100, 0, -4000, 0, -100), nullptr);
    EXPECT_EQ(pool.lastFired, 1);
    const int bodies = world().GetBodyCount();
    EXPECT_EQ(pool.Fire(100, 0, -4000, 0, -1), nullptr);
    EXPECT_EQ(pool.lastFired, 1);
    EXPECT_EQ(pool.LiveCount(), 2);
    EXPECT_EQ(world().GetBodyCount(), bodies);

    BulletManager other(app(), nullptr, 2);
    EXPECT_EQ(other.Fire(100, 0, -4000, 0, 0), nullptr) << "no direction";
    EXPECT_EQ(other.Fire(100, 0, -4000, NAN, 1), nullptr);
    EXPECT_EQ(other.LiveCount(), 0);
}

TEST_F(BulletTest, TwoBulletsOfDifferentOwnersMeetingInAFrameOfThreeTicksBothPark) {
    Entity a(app()), b(app());
    BulletManager left(app(), &a, 2), right(app(), &b, 2);
    const int bodiesBefore = world().GetBodyCount();
    // Fired in the same tick 20 m apart, they overlap after 24 steps (sensors are not swept: two
    // bullets that meet between steps pass each other).
    Tick([&] {
        ASSERT_NE(left.Fire(1000, 0.0f, 0.0f, 1.0f, 0.0f), nullptr);
        ASSERT_NE(right.Fire(1000, 400.0f, 0.0f, -1.0f, 0.0f), nullptr);
        left.Update();
        right.Update();
    });
    EndFrame();
    for (int frame = 0; frame < 12; ++frame) {
        for (int t = 0; t < 3; ++t)
            Tick([&] {
                left.Update();
                right.Update();
            });
        EndFrame();
    }
    EXPECT_FALSE(left.slots[0].live);
    EXPECT_FALSE(right.slots[0].live);
    EXPECT_EQ(world().GetBodyCount(), bodiesBefore);
    EXPECT_EQ(Smoke().LiveCount() + Blood().LiveCount(), 0) << "bullets carry no effect";
    EXPECT_TRUE(board->events.empty());
    // The slots fly again at once, untouched by the old contacts.
    ASSERT_NE(Launch(left, 1000, 0.0f, -4000.0f, 0.0f, -1.0f), nullptr);
    Tick([&] { left.Update(); });
    EXPECT_NEAR(left.slots[0].body->GetPosition().y, -200.0f - 5.0f / 12.0f, 1e-3f);
    EndFrame();
}

}  // namespace

// The hit's record stays in the buffer until the frame ends; the parked bullet must not find it
// again in the frame's later ticks.
TEST_F(BulletTest, AHitInAFrameOfSeveralTicksBurstsOnce) {
    LevelBlock(10.0f, 2.0f, 0.5f, 2.0f);
    BulletManager pool(app(), nullptr, 4);
    phys::b2Body* bullet = Launch(pool, 1000, 20.0f, 40.0f, 3.0f, 0.0f);
    ASSERT_NE(bullet, nullptr);
    bool parked = false;
    for (int frame = 0; frame < 20 && !parked; ++frame) {
        // The hit comes in the frame's second tick: the bullet is put just inside the face.
        for (int t = 0; t < 3; ++t) {
            Tick([&] { pool.Update(); });
            if (frame == 0 && t == 0) {
                bullet->SetXForm(phys::b2Vec2(9.6f, 2.0f), 0.0f);
            }
            parked = parked || bullet->GetPosition().x < -900;
        }
        EndFrame();
    }
    ASSERT_TRUE(parked);
    EXPECT_EQ(Smoke().LiveCount(), 6) << "one burst";
    EXPECT_EQ(board->events.size(), 1u);
}
