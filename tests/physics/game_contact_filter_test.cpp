// GameContactFilter over rows of the collision table.
#include <gtest/gtest.h>

#include <vector>

#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "physics/game_contact_filter.h"
#include "physics_test_util.h"

using namespace physics_test;
using namespace collision;

namespace {

struct Side {
    b2FilterData filter;
    int owner;  // 0: a record naming no owner, -1: no record at all, else an owner id
};

}  // namespace

TEST(GameContactFilter, CollisionTableRows) {
    // Each row gives two sides and one verdict, which has to hold whichever shape is passed first.
    struct Row {
        const char* name;
        Side one, two;
        bool collide;
    };
    // The blocks and the zone carry no record, so the owner rule cannot apply and their filter
    // data decides.
    const Side solidBlock{FILTER_SOLID_BLOCK, -1};
    const Side nonSolidBlock{FILTER_NONSOLID_BLOCK, -1};
    const Side zone{FILTER_TRIGGER_ZONE, -1};
    const Side player{FILTER_PLAYER_BODY, 1};
    const Side enemy{FILTER_ENEMY_BODY, 2};
    // The group rows isolate the group: 36 collides although categories and masks are 0, and -2
    // refuses although all bits are set. In the sign-extension row, 0x8000 & 0x8000 and 0xFFF7 &
    // 0x0001 are both nonzero, so the pair collides; read as a signed 16-bit number, 0x8000 would
    // be negative.
    const std::vector<Row> rows = {
        {"group -2 never touches group -2", {Filter(0xFFFF, 0xFFFF, -2), 1}, {Filter(0xFFFF, 0xFFFF, -2), 2}, false},
        {"group 36 always touches group 36", {Filter(0, 0, 36), 1}, {Filter(0, 0, 36), 2}, true},
        {"a bullet never touches its owner's parts", {FILTER_NEW_BULLET, 2}, {FILTER_LIVING_ENEMY_PART, 2}, false},
        {"a bullet touches another character's parts", {FILTER_NEW_BULLET, 1}, {FILTER_LIVING_ENEMY_PART, 2}, true},
        {"the player's bullets skip enemy main bodies", {FILTER_PLAYER_BULLET, 1}, enemy, false},
        {"other characters' bullets skip the enemies' parts", {FILTER_OTHER_BULLET, 2}, {FILTER_LIVING_ENEMY_PART, 3},
         false},
        {"bullets never touch the player's main body", {FILTER_NEW_BULLET, 2}, player, false},
        {"bullets hit level blocks", {FILTER_NEW_BULLET, 2}, solidBlock, true},
        {"a trigger zone touches the player", zone, player, true},
        {"a trigger zone ignores enemies", zone, enemy, false},
        {"the player stands on a solid block", player, solidBlock, true},
        {"the player passes a non-solid block", player, nonSolidBlock, false},
        {"living parts pass through blocks", {FILTER_LIVING_PLAYER_PART, 1}, solidBlock, false},
        {"dead enemy parts never touch each other", {FILTER_DEAD_ENEMY_PART, 2}, {FILTER_DEAD_ENEMY_PART, 3}, false},
        {"dead parts lie on blocks", {FILTER_DEAD_ENEMY_PART, 2}, solidBlock, true},
        {"a character's parts never touch its own body", {FILTER_DEAD_PLAYER_PART, 1}, {FILTER_RIGID_BLOCK, 1},
         false},
        {"two records without an owner are not one owner", {FILTER_NEW_BULLET, 0}, {FILTER_RIGID_BLOCK, 0}, true},
        {"bodies without records use the masks", {FILTER_RIGID_BLOCK, -1}, {FILTER_RIGID_BLOCK, -1}, true},
        {"high mask bits are not sign-extended", {Filter(0x8000, 0xFFF7, 0), -1}, {Filter(0x0001, 0x8000, 0), -1},
         true},
        {"the player's mask lacks 0x0008", player, {Filter(0x0008, 0xFFFF, 0), -1}, false},
    };
    // One filter serves all rows, so a verdict must not depend on the pairs asked about before.
    GameContactFilter filter;
    for (const Row& row : rows) {
        TestWorld t;
        // Sized up front, because the bodies keep pointers to the elements and a growing vector
        // would move them.
        std::vector<BodyUserData> records(2);
        b2Shape* shapes[2];
        const Side* sides[2] = {&row.one, &row.two};
        for (int i = 0; i < 2; ++i) {
            // The boxes stand 3 m apart and the world is never stepped; they exist only to carry
            // filter data and user data.
            b2Body* body = StaticBox(t.world, static_cast<float>(i) * 3.0f, 0.0f, 1.0f, 1.0f);
            shapes[i] = body->GetShapeList();
            shapes[i]->SetFilterData(sides[i]->filter);
            // With -1 the body keeps its null user data, which is a different case from a record
            // whose owner is null.
            if (sides[i]->owner >= 0) {
                // The id becomes a distinct made-up address, 2 giving 0x200, while 0 gives a null
                // owner. It is there to be compared, not followed.
                records[i].owner = reinterpret_cast<Entity*>(static_cast<uintptr_t>(sides[i]->owner) * 0x100);
                body->SetUserData(&records[i]);
            }
        }
        EXPECT_EQ(filter.ShouldCollide(shapes[0], shapes[1]), row.collide) << row.name;
        EXPECT_EQ(filter.ShouldCollide(shapes[1], shapes[0]), row.collide) << row.name << " (swapped)";
    }
}

TEST(GameContactFilter, InstalledFilterDecidesRealContacts) {
    TestWorld t;
    GameContactFilter filter;
    // Installed before any shape exists, so that no pair is judged by the default filter first.
    // The box and the block touch from the start.
    t.world.SetContactFilter(&filter);
    BodyUserData owner;
    owner.owner = reinterpret_cast<Entity*>(0x100);
    b2Body* block = StaticBox(t.world, 0.0f, 5.0f, 5.0f, 0.5f);
    block->SetUserData(&owner);
    b2Body* box = DynamicBox(t.world, 0.0f, 4.0f, 0.5f, 0.5f);
    // Both bodies share one record and keep their default filter data, which would let them
    // collide. The common owner is what keeps them apart.
    box->SetUserData(&owner);
    for (int i = 0; i < 30; ++i) t.world.Step(1.0f / 60.0f, 10, 10);
    EXPECT_TRUE(t.recorder.events.empty());
    // In half a second at 10 m/s² the box falls about 1.29 m, from y 4 to roughly 5.29, past the
    // block's centre. Had it been held, it would have stayed near 4.
    EXPECT_GT(box->GetPosition().y, 5.0f);  // fell through its own owner's block
}
