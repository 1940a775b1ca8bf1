// The character base on the real physics world: the level's singletons, damage, facing, and the
// probe segments cast through the shape list.
#include <gtest/gtest.h>

#include <vector>

#include "characters/character.h"
#include "physics/box2d_body.h"
#include "physics/box2d_shape.h"
#include "weapons/hit_effects.h"
#include "world/perception_board.h"
#include "world/world_fixture.h"

namespace {

// Replaces death with a counter, so a test can tell whether the base class called Die without
// anything else happening to the character.
class TestCharacter : public Character {
public:
    using Character::Character;
    void Die() override { ++deaths; }
    int deaths = 0;
};

class CharacterTest : public WorldTest {
protected:
    phys::b2World& world() { return *app().physics->world; }
    // A static body at (x, y) turned by `angle`, with one box of half extents (hx, hy).
    phys::b2Body* StaticBox(float x, float y, float hx, float hy, int16_t group, uint16_t category,
                            float angle = 0.0f) {
        phys::b2BodyDef def;
        def.position.Set(x, y);
        def.angle = angle;
        phys::b2Body* body = world().CreateBody(&def);
        // A zero hx gives a body without any shape. The probe test uses that as the character's
        // own body, so that it only supplies a position and an angle.
        if (hx > 0.0f) {
            phys::b2PolygonDef shape;
            shape.SetAsBox(hx, hy);
            shape.filter.groupIndex = group;
            shape.filter.categoryBits = category;
            body->CreateShape(&shape);
        }
        bodies.push_back(body);
        return body;
    }
};

TEST_F(CharacterTest, FindsTheLevelsSingletonsThroughThePublishedManager) {
    {
        TestCharacter alone(app());
        // The pointers are looked up while the character is constructed, so one built before the
        // manager holds these entities has null in both.
        EXPECT_EQ(alone.hitEffects, nullptr);
        EXPECT_EQ(alone.perceptionBoard, nullptr);
    }
    auto* effects = static_cast<HitEffects*>(manager->Add(new HitEffects(app(), *manager)));
    auto* board = static_cast<PerceptionBoard*>(manager->Add(new PerceptionBoard(app())));
    TestCharacter character(app());
    EXPECT_EQ(character.hitEffects, effects);
    EXPECT_EQ(character.perceptionBoard, board);
    EXPECT_EQ(character.type, ENTITY_GENERIC);
    EXPECT_EQ(character.grabPartner, nullptr);
    EXPECT_EQ(character.shapeListCapacity, 0);
    EXPECT_TRUE(character.sensors.empty());
    // The manager still holds the board; only its published setting is gone. The null below shows
    // that the lookup goes through that setting.
    app().settings.erase("EntityManager");
    TestCharacter unpublished(app());
    EXPECT_EQ(unpublished.perceptionBoard, nullptr);
}

TEST_F(CharacterTest, TakeHitOnlyChangesHealthAndFacingSignIsExact) {
    TestCharacter character(app());
    character.health = 100.0f;
    character.TakeHit(4.0f, 2, nullptr);
    EXPECT_EQ(character.health, 96.0f);
    // A negative amount heals, with no cap at 100: 96 + 10 = 106. The character may also be named
    // as its own attacker.
    character.TakeHit(-10.0f, 0, &character);
    EXPECT_EQ(character.health, 106.0f);
    EXPECT_EQ(character.deaths, 0);
    character.facing = 1;
    EXPECT_EQ(character.FacingSign(), 1.0f);
    // Facing 0 means the other side, so the sign is -1 and not 0.
    character.facing = 0;
    EXPECT_EQ(character.FacingSign(), -1.0f);
}

TEST_F(CharacterTest, ProbeSensorTakesTheFirstListedShapeThatPassesTheFilter) {
    // The character's body at (0, 0); its sensor runs from (0, 0) to (0, 2). Boxes lie across the
    // segment at the given depths (top at y - 0.1), listed in the given order.
    struct Box {
        float y;
        int16_t group;
        uint16_t category;
        float hy = 0.1f;
    };
    const struct Row {
        const char* what;
        std::vector<Box> boxes;
        // With included set, only shapes whose group equals key pass; without it, exactly those
        // are skipped. In both cases the category must also share a bit with mask, and -1 has
        // every bit set.
        int16_t key;
        bool included;
        int16_t mask;
        bool store;
        float bodyAngle;
        int expected;  // index into boxes, -1 none
        // The top face of the box that is hit: a centre at 1.5 with half height 0.1 gives 1.4. In
        // the first row that box wins over the nearer one at 0.5 because it is listed first.
        float hitY;    // stored hit point's y (with store and a hit)
    } rows[] = {
        {"list order beats distance", {{1.5f, 0, 1}, {0.5f, 0, 1}}, 7, false, -1, true, 0.0f, 0, 1.4f},
        {"group included", {{0.5f, 0, 1}, {1.0f, 7, 1}}, 7, true, -1, true, 0.0f, 1, 0.9f},
        {"group excluded", {{0.5f, 7, 1}, {1.0f, 0, 1}}, 7, false, -1, true, 0.0f, 1, 0.9f},
        {"no shared category bit, included", {{0.5f, 7, 2}}, 7, true, 1, true, 0.0f, -1, 0.0f},
        {"no shared category bit, excluded", {{0.5f, 0, 2}}, 7, false, 1, true, 0.0f, -1, 0.0f},
        {"without store", {{1.0f, 0, 1}}, 7, false, -1, false, 0.0f, 0, 0.0f},
        {"a miss", {{3.0f, 0, 1}}, 7, false, -1, true, 0.0f, -1, 0.0f},
        {"a rotated body probes straight down", {{1.0f, 0, 1}}, 7, false, -1, true, 1.0f, 0, 0.9f},
        {"a start inside hits at the start", {{0.0f, 0, 1, 0.5f}}, 7, false, -1, true, 0.0f, 0, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Boxes of earlier rows stay in the world. They cannot disturb this row, because the probe
        // looks only at the shapes in this character's own list.
        TestCharacter character(app());
        // A new character has a capacity of 0, so the list must be allocated before the loop below
        // writes into it.
        character.AllocateShapeList();
        character.body = StaticBox(0.0f, 0.0f, 0.0f, 0.0f, 0, 0, row.bodyAngle);
        ASSERT_EQ(character.AddSensor({0.0f, 0.0f}, {0.0f, 2.0f}), 0);
        Sensor& sensor = character.sensors[0];
        sensor.hitPoint.Set(5.0f, 6.0f);  // an earlier hit, kept unless a stored hit replaces it
        sensor.hitNormal.Set(1.0f, 0.0f);
        std::vector<phys::b2Shape*> shapes;
        for (const Box& box : row.boxes) {
            shapes.push_back(StaticBox(0.0f, box.y, 1.0f, box.hy, box.group, box.category)->GetShapeList());
            character.shapeList[character.shapeCount++] = shapes.back();
        }
        // In the rotated row a segment turned with the body would end near (-1.68, 1.08). Hitting
        // at x = 0 shows that only the body's position is applied to it.
        phys::b2Shape* hit = character.ProbeSensor(0, row.key, row.included, row.mask, row.store);
        EXPECT_EQ(hit, row.expected < 0 ? nullptr : shapes[row.expected]);
        // The flag follows store and not the outcome: a stored miss also counts as probed, while
        // the old hit point stays.
        EXPECT_EQ(sensor.probed, row.store);
        if (row.store && hit) {
            EXPECT_NEAR(sensor.hitPoint.x, 0.0f, 1e-5f);
            EXPECT_NEAR(sensor.hitPoint.y, row.hitY, 1e-5f);
        } else {
            EXPECT_EQ(sensor.hitPoint.x, 5.0f);
            EXPECT_EQ(sensor.hitPoint.y, 6.0f);
            EXPECT_EQ(sensor.hitNormal.x, 1.0f);
        }
        // The row that starts inside a box has a hit height of 0 and no face was crossed, so its
        // normal is left unchecked. In the others the normal points up, against the probe.
        if (row.store && hit && row.hitY > 0.0f) {
            EXPECT_NEAR(sensor.hitNormal.x, 0.0f, 1e-5f);
            EXPECT_NEAR(sensor.hitNormal.y, -1.0f, 1e-5f);
        }
        character.ResetSensors();
        EXPECT_FALSE(sensor.probed);
    }
}

}  // namespace
