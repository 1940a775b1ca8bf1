// The turret in a small level: a box that blocks, counts down and, only when given a target, fires.
#include <gtest/gtest.h>

#include <filesystem>

#include "characters/turret.h"
#include "enemy_world.h"
#include "platform/message_box.h"
#include "render/render_resource.h"
#include "weapons/bullet_manager.h"

namespace {

// The box is 1.6 m high, 32 pixels at 20 per metre, so a centre 16 pixels above the floor makes it
// stand on the floor.
constexpr float TURRET_X = 500.0f, TURRET_Y = EnemyWorld::FLOOR_Y - 16.0f;

// Without a target the turret stays idle however long it waits, even after its cooldown has run
// out. The test also pins the collision filter and the body record, by which other code recognises
// the box and finds its owner.
TEST(Turret, AStaticBoxThatBlocksAndCountsDownWithoutFiring) {
    EnemyWorld w;
    Turret& turret = *static_cast<Turret*>(w.manager->Add(new Turret(w.app(), TURRET_X, TURRET_Y)));
    EXPECT_EQ(turret.type, ENTITY_GENERIC);
    EXPECT_TRUE(turret.name.empty());
    ASSERT_TRUE(turret.body->IsStatic());
    const phys::b2Shape& box = *turret.body->GetShapeList();
    phys::b2AABB bounds;
    box.ComputeAABB(&bounds, turret.body->GetXForm());
    EXPECT_NEAR(bounds.upperBound.x - bounds.lowerBound.x, 1.6f, 1e-4f);
    EXPECT_NEAR(bounds.upperBound.y - bounds.lowerBound.y, 1.6f, 1e-4f);
    EXPECT_NEAR(turret.body->GetPosition().x * 20.0f, TURRET_X, 1e-3f);
    EXPECT_EQ(box.GetFilterData().categoryBits, collision::FILTER_TURRET.categoryBits);
    EXPECT_EQ(box.GetFilterData().maskBits, collision::FILTER_TURRET.maskBits);
    EXPECT_EQ(box.GetFilterData().groupIndex, collision::FILTER_TURRET.groupIndex);
    EXPECT_EQ(box.GetFriction(), 1.0f);
    const auto* record = static_cast<const BodyUserData*>(turret.body->GetUserData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, BODY_TURRET);
    EXPECT_EQ(record->owner, &turret);

    // All three looks are loaded at once.
    for (RenderResource* texture : {turret.idleTexture, turret.firingTexture, turret.deadTexture}) {
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->created) << texture->name;
        EXPECT_NE(texture->texture, nullptr) << texture->name;
    }
    EXPECT_EQ(turret.CurrentTexture(), turret.idleTexture);

    // The cooldown starts at 30 and is read before each tick, so this checks a drop of exactly one
    // per tick. The 100 ticks after it show that it stays idle at zero as well.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(turret.cooldown, 30 - i);
        w.Tick();
        EXPECT_EQ(turret.state, TURRET_IDLE);
    }
    EXPECT_EQ(turret.cooldown, 0);
    w.Ticks(100);
    EXPECT_EQ(turret.state, TURRET_IDLE);
    EXPECT_EQ(turret.pool->LiveCount(), 0) << "nothing gives it a target";

    // A bullet flown into it parks there, with no effect: the box names none.
    BulletManager shooter(w.app(), nullptr, 1);
    ASSERT_NE(shooter.Fire(60.0f, TURRET_X - 100.0f, TURRET_Y, 1.0f, 0.0f), nullptr);
    // A second's life: gone within a quarter of one only by meeting the box.
    for (int i = 0; i < 30; ++i) {
        w.Tick();
        shooter.Update();
        w.Tick();
        shooter.Update();
        w.app().physics->ClearContacts();
    }
    EXPECT_EQ(shooter.LiveCount(), 0);
    for (const PerceptionEvent& event : w.board->events) EXPECT_NE(event.kind, PERCEPT_BULLET_HIT);
}

// The 30 ticks use up the initial cooldown before a target is set, so the next tick fires at once
// and sets the cooldown to 60. The firing state lasts a single tick. That tick's successor and 59
// more bring the count to 0, and another shot needs one further tick.
TEST(Turret, WithATargetFiresOnceAMinute) {
    EnemyWorld w;
    Turret& turret = *static_cast<Turret*>(w.manager->Add(new Turret(w.app(), TURRET_X, TURRET_Y)));
    // Positions are in metres here, hence the factor 0.05, the inverse of 20 pixels per metre. The
    // target is 10 m to the right, so the shot must have a positive x velocity.
    phys::b2Body* target = w.Box((TURRET_X + 200.0f) * 0.05f, TURRET_Y * 0.05f, 0.0f);
    w.Ticks(30);
    turret.target = target;
    w.Tick();
    EXPECT_EQ(turret.state, TURRET_FIRING);
    EXPECT_EQ(turret.CurrentTexture(), turret.firingTexture);
    EXPECT_EQ(turret.cooldown, 60);
    EXPECT_EQ(turret.pool->LiveCount(), 1);
    const phys::b2Vec2 v = turret.pool->LastFired().launchVelocity;
    EXPECT_GT(v.x, 0.0f) << "toward the target";
    w.Tick();
    EXPECT_EQ(turret.state, TURRET_IDLE);
    w.Ticks(59);
    EXPECT_EQ(turret.cooldown, 0);
    EXPECT_LE(turret.pool->LiveCount(), 1) << "the second shot comes a tick later";
}

TEST(Turret, AMissingLookEndsTheProgramAtConstruction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, which has to end with code 84 and name the file on its
    // error output. Two of the three images are copied into the new folder, so the dead look is
    // the only one that can be missing.
    EXPECT_EXIT(
        {
            EnemyWorld w;
            SetMessageBoxHandler(nullptr);
            namespace fs = std::filesystem;
            fs::remove("enemy");  // the link to the shipped folder
            fs::create_directory("enemy");
            fs::copy_file(fs::path(GAME_DATA_DIR) / "enemy" / "turret_idle.png", "enemy/turret_idle.png");
            fs::copy_file(fs::path(GAME_DATA_DIR) / "enemy" / "turret_fire.png", "enemy/turret_fire.png");
            Turret turret(w.app(), TURRET_X, TURRET_Y);
        },
        testing::ExitedWithCode(84), "turret_dead.png");
}

}  // namespace
