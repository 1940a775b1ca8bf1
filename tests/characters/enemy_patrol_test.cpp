// Guards walking their beat in a small level, and attacking what they heard.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_world.h"
#include "weapons/pistol.h"

namespace {

class PatrolLevel : public EnemyWorld {
public:
    using EnemyWorld::EnemyWorld;
    float X(const Enemy& e) const { return e.body->GetPosition().x * 20.0f; }
    float Vx(const Enemy& e) const { return e.body->GetLinearVelocity().x; }
    // Frames (the camera on the guard) until `done` holds; the game seconds taken, or -1.
    template <typename Done>
    double SecondsUntil(const Enemy& e, double limit, Done done) {
        const double start = app().gameClock;
        while (app().gameClock - start < limit) {
            Camera(X(e), 300.0f);
            Frame();
            if (done()) return app().gameClock - start;
        }
        return -1.0;
    }
};

TEST(EnemyPatrol, WalksItsBeatAndWaitsFiveSecondsAtItsEdge) {
    PatrolLevel w;
    Enemy& e = *w.AddEnemy(500.0f);
    w.Frames(20);
    EXPECT_NEAR(w.Vx(e), 0.3f, 0.01f);
    EXPECT_TRUE(e.ModelFlag(MODEL_SLOW));
    // Past the edge of the beat, facing away from its centre: a wait.
    ASSERT_GT(w.SecondsUntil(e, 10.0, [&] { return e.patrolWaiting != 0; }), 0.0);
    EXPECT_GT(w.X(e), 600.0f);
    const double waited = w.SecondsUntil(e, 7.0, [&] { return e.patrolWaiting == 0; });
    EXPECT_NEAR(waited, 5.0, 0.02);
    EXPECT_EQ(e.facing, 0) << "turned round after the wait";
    w.Frames(20);
    EXPECT_NEAR(w.Vx(e), -0.3f, 0.01f);
}

TEST(EnemyPatrol, StopsAtADropAndTurnsAtWalls) {
    struct Row {
        const char* what;
        float top;    // of a wall 60 px ahead, pixels; 0: a drop there
        bool waits;   // waits first (and turns after the wait), else turns at once
    };
    const Row rows[] = {
        {"a drop", 0.0f, true},
        {"a knee-high wall", EnemyWorld::FLOOR_Y - 32.0f, true},
        {"a wall over its head", EnemyWorld::FLOOR_Y - 200.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<BlockRecord> blocks;
        const float edge = 560.0f;
        if (row.top > 0.0f) blocks.push_back(RectBlock("block.png", edge, row.top, edge + 40.0f, EnemyWorld::FLOOR_Y));
        PatrolLevel w(blocks);
        if (row.top == 0.0f) {
            // A floor that ends at the edge: the level's own floor lies far below here.
            w.level->AddBlock(RectBlock(w.texture, 300.0f, EnemyWorld::FLOOR_Y - 300.0f, edge, EnemyWorld::FLOOR_Y - 200.0f));
        }
        const float y = row.top == 0.0f ? EnemyWorld::FLOOR_Y - 300.0f - 32.0f : EnemyWorld::STAND_Y;
        Enemy& e = *w.AddEnemy(edge - 60.0f, y);
        const double stopped = w.SecondsUntil(e, 8.0, [&] { return e.patrolWaiting != 0 || e.facing == 0; });
        ASSERT_GT(stopped, 0.0);
        EXPECT_EQ(e.patrolWaiting != 0, row.waits);
        EXPECT_LT(w.X(e), edge) << "stayed on this side";
        if (row.waits) {
            EXPECT_NEAR(w.Vx(e), 0.0f, 0.05f);
            EXPECT_NEAR(w.SecondsUntil(e, 7.0, [&] { return e.facing == 0; }), 5.0, 0.05);
        }
        w.Frames(30);
        EXPECT_NEAR(w.Vx(e), -0.3f, 0.02f) << "walking back";
    }
}

TEST(EnemyAttack, AnUnarmedGuardAttacksWithoutAWeapon) {
    PatrolLevel w;
    Enemy& e = *w.AddEnemy(500.0f);
    e.alerted = 1;
    e.combatTimer = 10.0f;
    e.task = &Enemy::TaskAttack;
    e.targetPoint.Set(30.0f, w.STAND_Y * 0.05f);
    w.Frames(120);
    EXPECT_EQ(e.inventory->WeaponCount(), 0);
    EXPECT_EQ(e.alerted, 1);
    EXPECT_TRUE(e.ModelFlag(MODEL_CROUCH)) << "alerted and still";
}

TEST(EnemyAttack, AnArmedGuardFiresAtAHeardShot) {
    PatrolLevel w;
    Pistol& pistol = *static_cast<Pistol*>(w.manager->Add(new Pistol(w.app(), 3)));
    pistol.Place(phys::b2Vec2(25.0f, w.STAND_Y * 0.05f), 0.0f, false);
    Enemy& e = *w.AddEnemy(500.0f);
    w.Tick();
    ASSERT_EQ(e.inventory->WeaponCount(), 1) << "picked up the pistol in reach";
    const int loaded = pistol.loaded;
    w.board->Post(PERCEPT_PLAYER_SHOT, 700.0f, w.STAND_Y, 400.0f, 0.01f);
    w.Tick();
    ASSERT_EQ(e.alerted, 1);
    w.Frames(50);
    EXPECT_EQ(pistol.loaded, loaded) << "a pause of a second first";
    w.Frames(30);
    EXPECT_LT(pistol.loaded, loaded);
    EXPECT_EQ(e.facing, 1) << "toward the shot";
}

}  // namespace
