// The perception board: what a query returns by distance and order, how long an event lives in
// game time, and how removal reorders the list.
#include <gtest/gtest.h>

#include <cmath>

#include "world/perception_board.h"
#include "world/world_fixture.h"

namespace {

class PerceptionBoardTest : public WorldTest {
protected:
    PerceptionBoardTest() : board(app()) { SetTimeScale(1.0); }
    void SetTimeScale(double scale) {
        app().timeScale = scale;
        app().tickDt = scale / 120.0;
    }
    int Query(float x, float y) { return board.Query(x, y, out); }

    PerceptionBoard board;
    Stimulus out[PerceptionBoard::kMaxStimuli + 1];
};

TEST_F(PerceptionBoardTest, StrengthFallsWithDistanceAndVanishesAtTheRadius) {
    const struct {
        float radius, x, y;
        int count;
        float strength;
    } rows[] = {
        {100.0f, 10.0f, 20.0f, 1, 1.0f},    // at the event
        {100.0f, 60.0f, 20.0f, 1, 0.5f},    // half the radius
        {100.0f, 10.0f, 120.0f, 0, 0.0f},   // exactly the radius
        {100.0f, 200.0f, 20.0f, 0, 0.0f},   // beyond
        {0.0f, 10.0f, 20.0f, 0, 0.0f},      // radius 0 reaches nobody, not even at the event
        {-5.0f, 10.0f, 20.0f, 0, 0.0f},
        {NAN, 10.0f, 20.0f, 0, 0.0f},
    };
    for (const auto& row : rows) {
        board.events.clear();
        board.Post(PERCEPT_PLAYER_SHOT, 10.0f, 20.0f, row.radius, 1.0f);
        ASSERT_EQ(Query(row.x, row.y), row.count) << row.radius << " at " << row.x << "," << row.y;
        if (row.count) {
            EXPECT_FLOAT_EQ(out[0].strength, row.strength);
            EXPECT_EQ(out[0].kind, PERCEPT_PLAYER_SHOT);
            EXPECT_EQ(out[0].x, 10.0f);
            EXPECT_EQ(out[0].y, 20.0f);
        }
    }
}

TEST_F(PerceptionBoardTest, AFullQueryReturnsTheFirstFiftyInListOrder) {
    for (int i = 0; i < 60; ++i) board.Post(i, 0.0f, 0.0f, 100.0f, 1.0f);
    board.events[3].radius = 0.0f;  // skipped, so the fiftieth hit is event 50
    ASSERT_EQ(Query(1.0f, 0.0f), PerceptionBoard::kMaxStimuli);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(out[i].kind, i < 3 ? i : i + 1);
}

TEST_F(PerceptionBoardTest, AnEventLivesItsSecondsOfGameTimeAtAnySpeed) {
    for (double scale : {1.0, 0.25}) {
        SetTimeScale(scale);
        board.events.clear();
        board.Post(PERCEPT_PLAYER_NOISE, 0.0f, 0.0f, 50.0f, 2.0f);
        int ticks = 0;
        while (Query(0.0f, 0.0f) == 1 && ticks < 100000) {
            board.Update();
            ++ticks;
        }
        // From the tick it was posted in to the last tick a query still returned it.
        const double perceived = (ticks - 1) * app().tickDt;
        EXPECT_GE(perceived, 2.0 - 1e-3) << scale;
        EXPECT_LE(perceived, 2.0 + app().tickDt + 1e-3) << scale;
        EXPECT_TRUE(board.events.empty());
    }
}

TEST_F(PerceptionBoardTest, RemovalMovesTheLastEventIntoTheGap) {
    for (int kind : {10, 11, 12, 13, 14}) board.Post(kind, 0.0f, 0.0f, 10.0f, kind == 11 ? -1.0f : 5.0f);
    board.Update();
    ASSERT_EQ(board.events.size(), 4u);
    const int expected[] = {10, 14, 12, 13};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board.events[i].kind, expected[i]);
    EXPECT_FLOAT_EQ(board.events[0].timeLeft, 5.0f - 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(board.events[1].timeLeft, 5.0f - 1.0f / 120.0f);  // aged in its new place
}

}  // namespace
