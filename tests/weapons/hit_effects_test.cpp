// The hit effects, driven by bullets and by Spawn directly.
#include <gtest/gtest.h>

#include "audio/sound.h"
#include "physics/physics_world.h"
#include "render/particle_emitter.h"
#include "render/render_resource.h"
#include "weapons/bullet_manager.h"
#include "weapons_fixture.h"

namespace {

// Gives the tests the particles and the voice behind an effect id. Both helpers dereference what
// Find() returns, so the id must be in the table, and Voice() casts unchecked, so the fixture's
// sounds must hold fake voices.
class HitEffectsTest : public WeaponsTest {
protected:
    ParticleEmitter& Emitter(int id) { return *effects->Find(id)->emitter; }
    FakeStaticVoice& Voice(int id) { return static_cast<FakeStaticVoice&>(*effects->Find(id)->sound->buffer); }
};

// Thirty updates without a Spawn: ticking alone must not start a burst, a sound or an event.
TEST_F(HitEffectsTest, NothingIsEmittedBeforeTheFirstHit) {
    for (int t = 0; t < 30; ++t) effects->Update();
    EXPECT_EQ(Emitter(HIT_SMOKE).LiveCount(), 0);
    EXPECT_EQ(Emitter(HIT_BLOOD).LiveCount(), 0);
    EXPECT_EQ(Voice(HIT_SMOKE).state.plays, 0);
    EXPECT_TRUE(board->events.empty());
}

TEST_F(HitEffectsTest, TheTableOfEffects) {
    ASSERT_EQ(effects->effects.size(), 2u);
    EXPECT_EQ(effects->type, ENTITY_HIT_EFFECTS);
    struct Row {
        int id;
        const char* texture;
        uint32_t color;
        double life;
        float birth, death, spread, radius;
    };
    // Smoke grows from 2.5 to 15 over its life, while blood shrinks from 12.5 to 5.
    for (const Row r : {Row{HIT_SMOKE, "other/fx/smoke1.tga", 0xDDFFFFFF, 0.2, 2.5f, 15, 0.1f, 190},
                        Row{HIT_BLOOD, "other/fx/flare.dds", 0xFF880000, 0.5, 12.5f, 5, 0.2f, 120}}) {
        SCOPED_TRACE(r.id);
        const HitEffects::Effect& e = *effects->Find(r.id);
        EXPECT_EQ(e.emitter->Texture()->name, r.texture);
        EXPECT_TRUE(e.emitter->Texture()->created);
        EXPECT_EQ(e.emitter->MaxParticles(), 1000);
        EXPECT_EQ(e.emitter->color, r.color);
        EXPECT_EQ(e.emitter->lifetime, r.life);
        EXPECT_EQ(e.emitter->birthSize, r.birth);
        EXPECT_EQ(e.emitter->deathSize, r.death);
        EXPECT_EQ(e.emitter->spread, r.spread);
        EXPECT_TRUE(e.emitter->oneShot);
        EXPECT_EQ(e.eventRadius, r.radius);
        EXPECT_EQ(e.eventTime, 0.25f);
        EXPECT_TRUE(e.sound->loaded && e.sound->is3D && !e.sound->looping);
    }
    // An unknown id gives null, so a caller has to check before using the result.
    EXPECT_EQ(effects->Find(999), nullptr);
    EXPECT_EQ(effects->Find(1002), nullptr);
}

TEST_F(HitEffectsTest, ABulletsHitLeavesAgainstItsMotionWhicheverShapeTheRecordNamesFirst) {
    phys::b2Body* block = LevelBlock(10.0f, 0.0f, 0.5f, 0.5f);
    for (const bool bulletFirst : {true, false}) {
        SCOPED_TRACE(bulletFirst);
        BulletManager pool(app(), nullptr, 1);
        // Flying up-right at 5 m/s; the record is written as the world would report it.
        phys::b2Body* bullet = pool.Fire(100, 100.0f, 100.0f, 3.0f, -4.0f);
        ASSERT_NE(bullet, nullptr);
        PhysicsWorld& physics = *app().physics;
        // No physics step runs here: the record is put straight into the buffer that pool.Update()
        // reads, so position and velocity are exact.
        ContactRecord& r = physics.contacts()[physics.contactCount++];
        r = ContactRecord{};
        r.shape1 = bulletFirst ? bullet->GetShapeList() : block->GetShapeList();
        r.shape2 = bulletFirst ? block->GetShapeList() : bullet->GetShapeList();
        // In metres; at 20 pixels per metre this is the point (190, 5) expected below.
        r.position.Set(9.5f, 0.25f);
        // The velocity is that of shape2 relative to shape1. With the bullet first it is 0 - (3,
        // -4) = (-3, 4), with the block first (3, -4), so the sign must be turned according to
        // which shape is the bullet.
        r.velocity = bulletFirst ? phys::b2Vec2(-3.0f, 4.0f) : phys::b2Vec2(3.0f, -4.0f);
        r.state = CONTACT_ADDED;
        // The effects are shared by both passes, so the second finds the first one's sound count
        // and perhaps its particles; the checks compare with these starting values.
        const int plays = Voice(HIT_SMOKE).state.plays;
        const int before = Emitter(HIT_SMOKE).LiveCount();
        pool.Update();
        EndFrame();
        EXPECT_EQ(Voice(HIT_SMOKE).state.plays, plays + 1) << "restarted";
        ASSERT_FALSE(board->events.empty());
        EXPECT_EQ(board->events.back().kind, PERCEPT_BULLET_HIT);
        EXPECT_EQ(board->events.back().x, 190.0f);
        EXPECT_EQ(board->events.back().y, 5.0f);
        EXPECT_EQ(Voice(HIT_SMOKE).state.x, 190.0f);
        EXPECT_EQ(Voice(HIT_SMOKE).state.y, 5.0f);
        // |v| = 5: 5 + 1 particles at the contact, base velocity -(0.3, -0.4) plus the spread.
        ASSERT_EQ(Emitter(HIT_SMOKE).LiveCount(), before + 6);
        for (int i = before; i < before + 6; ++i) {
            const Particle& p = Emitter(HIT_SMOKE).Particles()[i];
            EXPECT_EQ(p.x, 190.0f);
            EXPECT_EQ(p.y, 5.0f);
            // The spread adds up to 0.1 either way, so x lies between -0.4 and -0.2; the extra
            // 0.0001 allows for rounding.
            EXPECT_NEAR(p.velocityX, -0.3f, 0.1001f);
            EXPECT_NEAR(p.velocityY, 0.4f, 0.1001f);
        }
    }
}

// A burst has one particle more than the speed passed in: 2 gives 3 and 3 gives 4, so the first 3
// of the 7 lie at the first point. Both are out before any Update(), so the second Spawn cannot
// move or replace the first.
TEST_F(HitEffectsTest, TwoSpawnsInATickBurstTwiceAtTheirPoints) {
    effects->Spawn(HIT_BLOOD, 100, 50, 0.5f, 0, 2);
    effects->Spawn(HIT_BLOOD, 300, 80, -0.5f, 0, 3);
    ParticleEmitter& e = Emitter(HIT_BLOOD);
    ASSERT_EQ(e.LiveCount(), 7);
    EXPECT_EQ(e.emissionCount, -1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(e.Particles()[i].x, i < 3 ? 100.0f : 300.0f) << i;
        EXPECT_EQ(e.Particles()[i].y, i < 3 ? 50.0f : 80.0f) << i;
    }
    // One voice serves both hits: it is started twice and ends up at the later point.
    EXPECT_EQ(Voice(HIT_BLOOD).state.plays, 2);
    ASSERT_EQ(board->events.size(), 2u);
    EXPECT_EQ(board->events[1].radius, 120.0f);
    EXPECT_EQ(board->events[1].x, 300.0f);
    EXPECT_EQ(Voice(HIT_BLOOD).state.x, 300.0f);
    effects->Update();
    EXPECT_EQ(e.LiveCount(), 7) << "the tick adds nothing";
    // With a known id, a speed of 4 would add particles and an event, so unchanged counts show
    // that nothing happened.
    effects->Spawn(1005, 0, 0, 0, 0, 4);
    effects->Spawn(0, 0, 0, 0, 0, 4);
    EXPECT_EQ(Emitter(HIT_SMOKE).LiveCount(), 0) << "ids without an effect are ignored";
    EXPECT_EQ(board->events.size(), 2u);
}

}  // namespace
