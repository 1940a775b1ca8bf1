// The player's test course as the play state would build it, and the script that plays it.
#include <gtest/gtest.h>

#include "physics/segment_tests.h"
#include "player_world.h"

namespace {

// The y in pixels where a vertical segment down through x meets the level, or -1.
float SurfaceBelow(PlayerWorld& w, float x, float fromY) {
    phys::b2Shape* shapes[64];
    phys::b2AABB box;
    box.lowerBound.Set(x * 0.05f - 1, fromY * 0.05f - 1);
    box.upperBound.Set(x * 0.05f + 1, 40);
    const int count = w.app().physics->world->Query(box, shapes, 64);
    phys::b2Segment down;
    down.p1.Set(x * 0.05f, fromY * 0.05f);
    down.p2.Set(x * 0.05f, 40);
    float fraction = 0;
    phys::b2Vec2 normal;
    if (!ClosestShapeHitBySegment(shapes, count, &fraction, &normal, down)) return -1;
    return (down.p1.y + fraction * (down.p2.y - down.p1.y)) * 20;
}

}  // namespace

TEST(PlayerCourse, LoadsThroughTheLevelReaders) {
    PlayerWorld w;
    EXPECT_TRUE(w.messages.empty()) << w.messages.front();
    EXPECT_EQ(w.manifest.missionType, "spmap");
    ASSERT_TRUE(w.level->loaded);
    EXPECT_EQ(w.level->blocks.size(), 3u);
    ASSERT_EQ(w.entities.lights.size(), 2u);
    ASSERT_EQ(w.entities.players.size(), 1u);
    ASSERT_EQ(w.entities.equipment.size(), 1u);
    EXPECT_EQ(w.entities.equipment[0].weaponType, 1);  // a pistol
    EXPECT_EQ(w.entities.equipment[0].magazines, 3);
    // The player starts over the ledge.
    EXPECT_LT(w.entities.players[0].x, course::LEDGE_RIGHT);
    EXPECT_LT(w.entities.players[0].y, course::LEDGE_Y);

    struct Row {
        float x, fromY, surface;
    };
    const Row rows[] = {
        {150, 0, course::LEDGE_Y},      // the ledge's top
        {1000, 0, course::FLOOR_Y},     // the open floor
        {1984, 0, course::WALL_TOP},    // the wall's top
        {2100, 0, -1},                  // beyond the course's right end
    };
    for (const Row& row : rows) EXPECT_NEAR(SurfaceBelow(w, row.x, row.fromY), row.surface, 0.05f) << row.x;
}

TEST(PlayerCourse, ScriptedKeysReadAsAPlayerPressesThem) {
    PlayerWorld w;
    InputSystem& input = *w.app().input;
    w.Hold("attack");
    w.Hold("move_right");
    w.Tick();
    EXPECT_EQ(input.GetActionState("attack"), KEY_PRESSED);
    EXPECT_EQ(input.GetActionState("move_right"), KEY_PRESSED);
    w.Wheel(true);
    w.Tick();
    EXPECT_EQ(input.GetActionState("attack"), KEY_HELD);
    EXPECT_EQ(input.GetActionState("wp_next"), KEY_PRESSED);
    w.Release("attack");
    w.Tick();
    EXPECT_EQ(input.GetActionState("attack"), KEY_RELEASED);
    EXPECT_EQ(input.GetActionState("wp_next"), KEY_RELEASED) << "one notch is one tick";
    EXPECT_EQ(input.GetActionState("move_right"), KEY_HELD);
    w.Cursor(100, 400);
    w.Tick();
    EXPECT_EQ(input.cursorX, 100);
    EXPECT_EQ(input.cursorY, 400);
}
