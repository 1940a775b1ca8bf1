// The stations of the shipped levels played by the real player, as a person plays them: every
// vault block got over, every ledge caught and climbed, every ladder climbed to its top and
// the tutorial's one leapt from, the dive runway slid along without touching its crates, no
// trigger zone's edge caught as a ledge, and the tutorial's guards grabbed and punched.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/enemy.h"
#include "player_world.h"
#include "world/block_flags.h"
#include "world/fight_music.h"

namespace {

constexpr const char* TEST_LEVEL = "level/test_level/test_level.lev";
constexpr const char* PROLOG = "level/prolog/prolog.lev";
constexpr const char* TUTORIAL = "level/tutorial/tutorial.lev";
constexpr float STAND = 32.0f;  // the body origin above the floor

// The player put on the floor at x (pixels) with its top at floorY, settled, facing right.
void Stand(PlayerWorld& w, float x, float floorY) {
    w.player->facing = true;
    w.player->body->SetXForm(phys::b2Vec2(x * 0.05f, (floorY - STAND) * 0.05f), 0.0f);
    w.player->body->SetLinearVelocity(phys::b2Vec2(0, 0));
    w.Frames(30);
}

bool OnFloor(PlayerWorld& w, float floorY) {
    return w.player->groundTimer > 0 && std::abs(w.Y() - (floorY - STAND)) < 2.0f;
}

}  // namespace

TEST(ShippedStations, EveryVaultBlockIsClimbedOver) {
    struct Row {
        const char* level;
        float left, right, floorY;
    };
    for (const Row& row : {Row{TUTORIAL, 600, 680, 500}, Row{TEST_LEVEL, 800, 840, 500}, Row{PROLOG, 1200, 1240, 500}}) {
        // A jump lifts the feet over the block and the ground probe sets them on its top, or the
        // vault's climb takes the player over.
        SCOPED_TRACE(testing::Message() << row.level << " at " << row.left);
        PlayerWorld w(row.level);
        Stand(w, row.left - 17, row.floorY);
        w.Tap("jump");
        w.Hold("move_right");
        EXPECT_TRUE(w.TickUntil([&] { return w.X() > row.right + 20 && OnFloor(w, row.floorY); }, 600));
        EXPECT_EQ(w.player->health, 100.0f);
    }
}

TEST(ShippedStations, EveryLedgeIsCaughtAndClimbed) {
    struct Row {
        float left, top, floorY;
        bool pit;  // under cracked boards, which a landing on them breaks first
    };
    // The tutorial's wall, and the climb out of its pit.
    for (const Row& row : {Row{1000, 400, 500, false}, Row{4050, 500, 600, true}}) {
        SCOPED_TRACE(row.left);
        PlayerWorld w(TUTORIAL);
        Player& p = *w.player;
        if (row.pit) {
            // A dive lands on the boards with the body, not on the ground probe, and breaks them.
            Stand(w, row.left - 300, row.top);
            w.Hold("move_right");
            w.Frames(12);
            w.Tap("shoot_dodge");
            w.Release("move_right");
            ASSERT_TRUE(w.TickUntil([&] { return w.Y() > row.top + 40; }, 1200)) << "fell through the boards";
            w.Tap("jump");
            w.Frames(120);
        }
        Stand(w, row.left - 17, row.floorY);
        w.Hold("move_right");
        w.Tap("jump");
        ASSERT_TRUE(w.TickUntil([&] { return p.action == ACTION_HANG; }, 240)) << "caught";
        w.Release("move_right");
        w.Hold("move_up");
        EXPECT_TRUE(w.TickUntil([&] { return p.action == ACTION_NONE && w.X() > row.left && OnFloor(w, row.top); },
                                480))
            << "on top at " << w.X() << ", " << w.Y();
    }
}

TEST(ShippedStations, EveryLadderIsClimbedToItsTopAndTheTutorialsLeaptFrom) {
    struct Row {
        const char* level;
        float left, top, floorY;
    };
    for (const Row& row : {Row{TUTORIAL, 1700, 350, 500}, Row{TEST_LEVEL, 1216, 340, 500}, Row{PROLOG, 1800, 350, 500}}) {
        SCOPED_TRACE(row.level);
        PlayerWorld w(row.level);
        Player& p = *w.player;
        Stand(w, row.left - 40, row.floorY);
        w.Hold("move_right");
        ASSERT_TRUE(w.TickUntil([&] { return p.action == ACTION_LADDER; }, 240)) << "grabbed";
        w.Release("move_right");
        w.Hold("move_up");
        EXPECT_TRUE(w.TickUntil([&] { return p.action == ACTION_NONE && w.X() > row.left && OnFloor(w, row.top); },
                                720))
            << "on the landing at " << w.X() << ", " << w.Y();
        w.Release("move_up");
    }
    // Halfway up the tutorial's ladder, a leap lands on the free floor behind it.
    PlayerWorld w(TUTORIAL);
    Player& p = *w.player;
    Stand(w, 1660, 500);
    w.Hold("move_right");
    ASSERT_TRUE(w.TickUntil([&] { return p.action == ACTION_LADDER; }, 240));
    w.Release("move_right");
    w.Hold("move_up");
    w.Frames(6);
    w.Release("move_up");
    w.Frames(30);
    w.Tap("jump");
    w.Frames(10);
    EXPECT_FALSE(p.facing) << "turned away from the ladder";
    EXPECT_TRUE(w.TickUntil([&] { return p.action == ACTION_NONE && OnFloor(w, 500); }, 600));
    EXPECT_LT(w.X(), 1700.0f);
    EXPECT_GT(w.X(), 1700.0f - 250.0f);
    EXPECT_GT(p.health, 0.0f);
}

TEST(ShippedStations, TheDiveRunwayHoldsAWholeDive) {
    PlayerWorld w(TUTORIAL);
    Player& p = *w.player;
    Stand(w, 2000, 500);
    w.Hold("move_right");
    w.Frames(24);
    w.Tap("shoot_dodge");
    ASSERT_TRUE(w.TickUntil([&] { return p.diveAngle != 0; }, 10));
    w.Release("move_right");
    // Lying, the player slides to a stop before the crates at the runway's end.
    w.Frames(60);
    EXPECT_TRUE(w.TickUntil([&] { return std::abs(p.body->GetLinearVelocity().x) < 0.01f; }, 2400));
    EXPECT_GT(w.X(), 2100.0f);
    EXPECT_LT(w.X(), 2900.0f);
}

TEST(ShippedStations, NoTriggerZonesEdgeCanBeHungFrom) {
    for (const char* level : {TEST_LEVEL, PROLOG, TUTORIAL}) {
        PlayerWorld w(level);
        std::vector<std::pair<float, float>> edges;  // left edge x, floor y of every zone
        for (const auto& block : w.level->blocks) {
            if (!(block->flags & BLOCK_TRIGGER_FLAGS)) continue;
            float left = 1e9f, bottom = -1e9f;
            for (int i = 0; i < block->vertexCount; ++i) {
                left = std::min(left, block->vertices[i].x);
                bottom = std::max(bottom, block->vertices[i].y);
            }
            if (left > 60) edges.push_back({left, bottom});
        }
        ASSERT_FALSE(edges.empty()) << level;
        for (const auto& [left, floorY] : edges) {
            SCOPED_TRACE(testing::Message() << level << " zone at " << left);
            // Straight up beside the edge, where the ledge probe looks for a corner.
            Stand(w, left - 17, floorY);
            w.Tap("jump");
            const bool hung = w.TickUntil([&] { return w.player->action == ACTION_HANG; }, 120);
            EXPECT_FALSE(hung);
            if (hung) {  // let go for the next zone
                w.Tap("move_down");
                w.Frames(60);
            }
        }
    }
}

namespace {

// Comes up behind a guard walking away on its patrol: crouched while far (heard within 100 px),
// sneaking (heard by nobody) for the last stretch; true once within `reach` pixels of it.
bool SneakUpBehind(PlayerWorld& w, Enemy& guard, float reach) {
    w.Hold("crouch");
    w.Hold("move_right");
    const bool near = w.TickUntil(
        [&] {
            const float gap = guard.body->GetPosition().x * 20 - w.X();
            if (gap < 160) w.Hold("slow_move");
            return gap < reach;
        },
        1200);
    w.Release("move_right");
    return near;
}

}  // namespace

TEST(ShippedStations, TheTutorialsGuardsAreGrabbedFromBehindAndPunched) {
    // The guards where the tutorial's entity file puts them; the player comes from the last hint.
    struct Row {
        float guardX;
        bool grab;
    };
    for (const Row& row : {Row{4500, true}, Row{5000, false}}) {
        SCOPED_TRACE(row.guardX);
        PlayerWorld w(TUTORIAL);
        Player& p = *w.player;
        w.manager->Add(new FightMusic(w.app()));
        auto* guard = static_cast<Enemy*>(w.manager->Add(new Enemy(w.app(), row.guardX, 468)));
        Stand(w, row.guardX - 420, 500);
        ASSERT_TRUE(SneakUpBehind(w, *guard, 36)) << "player at " << w.X() << ", guard at "
                                                  << guard->body->GetPosition().x * 20;
        EXPECT_FALSE(guard->alerted) << "unaware";
        const char* key = row.grab ? "action" : "attack";
        EXPECT_TRUE(w.TickUntil(
            [&] {
                if (w.ticks % 20 == 0) w.Tap(key);
                return row.grab ? p.holding : bool(guard->limp);
            },
            240));
        EXPECT_EQ(p.lastStartedAction, row.grab ? ACTION_GRAB : ACTION_PUNCH);
    }
}
