// Triggers on the real physics world: a body carrying the player's record walks into the zones.
#include <gtest/gtest.h>

#include "gui/gui_panel.h"
#include "world/level_geometry.h"
#include "world/trigger_zone.h"
#include "world_fixture.h"

namespace {

// A named entity that counts its activations and answers as told.
class Target : public Entity {
public:
    Target(Application& app, const std::string& entityName, bool answer) : Entity(app), answer_(answer) {
        name = entityName;
    }
    bool Activate(Entity*) override {
        ++count;
        return answer_;
    }
    int count = 0;

private:
    bool answer_;
};

class TriggerTest : public WorldTest {
protected:
    TriggerTest() {
        player.kind = BODY_PLAYER;
        player.name = "Player";
        enemy.kind = BODY_ENEMY;
        enemy.name = "Enemy";
        level = std::make_unique<LevelGeometry>(app(), "");
        level->loaded = true;
    }
    ~TriggerTest() override { level.reset(); }

    // A zone 2 m wide round x = 10 m (200 px), y 0..2 m.
    Block* Zone(int flags, const std::string& properties) {
        const Vector2 zone[4] = {{180, 0}, {220, 0}, {220, 40}, {180, 40}};
        return level->AddBlock(BlockOf(4, zone, flags, texture, properties));
    }
    // A main body of the given record, floating (no gravity matters over one step) at x metres.
    phys::b2Body* Walker(BodyUserData& data, uint16_t category, uint16_t mask, int16_t group, float x) {
        phys::b2Body* body = Box(x, 1.0f, 0.0f, &data, category, mask, group);
        return body;
    }
    // One frame of one tick: step, update the zones, empty the buffer.
    void Frame() {
        Step();
        manager->UpdateAll();
        app().physics->ClearContacts();
    }
    void MoveTo(phys::b2Body* body, float x) { body->SetXForm(phys::b2Vec2(x, 1.0f), 0.0f); }

    BodyUserData player, enemy;
    std::unique_ptr<LevelGeometry> level;
};

}  // namespace

TEST_F(TriggerTest, TriggerOnceActivatesItsTargetTheFirstTimeOnly) {
    auto* target = new Target(app(), "intro", true);
    manager->Add(target);
    Block* block = Zone(BLOCK_TRIGGER_ONCE, "name#door#target#intro");
    ASSERT_TRUE(block && block->attached);
    EXPECT_EQ(block->attached->name, "door");
    phys::b2Body* body = Walker(player, 0x0002, 0xFFF7, 36, 5.0f);
    Frame();
    EXPECT_EQ(target->count, 0);
    for (int pass = 0; pass < 2; ++pass) {
        MoveTo(body, 10.0f);
        Frame();
        Frame();
        MoveTo(body, 5.0f);
        Frame();
    }
    EXPECT_EQ(target->count, 1);
    EXPECT_TRUE(static_cast<TriggerZone*>(block->attached)->latched);
}

TEST_F(TriggerTest, ATargetThatNamesNothingLatchesWithoutActivating) {
    Block* block = Zone(BLOCK_TRIGGER_ONCE, "target#nobody");
    phys::b2Body* body = Walker(player, 0x0002, 0xFFF7, 36, 10.0f);
    (void)body;
    Frame();
    EXPECT_TRUE(static_cast<TriggerZone*>(block->attached)->latched);
}

TEST_F(TriggerTest, TheHintShowsOnce) {
    Block* block = Zone(BLOCK_TRIGGER_HINT, "name#h#hint#Press Space to jump");
    ASSERT_TRUE(block);
    phys::b2Body* body = Walker(player, 0x0002, 0xFFF7, 36, 5.0f);
    int shown = 0;
    for (int pass = 0; pass < 2; ++pass) {
        MoveTo(body, 10.0f);
        Frame();
        if (app().hintWindow->visible) {
            ++shown;
            EXPECT_EQ(app().hintWindow->text, "Press Space to jump");
            app().hintWindow->visible = false;
        }
        MoveTo(body, 5.0f);
        Frame();
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(TriggerTest, TheMissionIsCalledOnEveryNewTouch) {
    auto* mission = new Target(app(), MISSION_ENTITY_NAME, false);
    manager->Add(mission);
    Block* block = Zone(BLOCK_TRIGGER_MISSION_COMPLETED, "target#ignored");
    ASSERT_TRUE(block);
    EXPECT_EQ(static_cast<TriggerZone*>(block->attached)->target, MISSION_ENTITY_NAME);
    phys::b2Body* body = Walker(player, 0x0002, 0xFFF7, 36, 5.0f);
    for (int pass = 0; pass < 3; ++pass) {
        MoveTo(body, 10.0f);
        Frame();
        MoveTo(body, 5.0f);
        Frame();
    }
    EXPECT_EQ(mission->count, 3);
    EXPECT_FALSE(static_cast<TriggerZone*>(block->attached)->latched);
}

TEST_F(TriggerTest, OtherBodiesProduceNothing) {
    auto* target = new Target(app(), "intro", true);
    manager->Add(target);
    Block* once = Zone(BLOCK_TRIGGER_ONCE, "target#intro");
    ASSERT_TRUE(once);
    // An enemy, a loose weapon and a bullet walk in.
    Walker(enemy, 0x0004, 0xFFFB, -36, 10.0f);
    Walker(enemy, 0x0004, 0xBFFF, 0, 10.2f);
    Walker(enemy, 0x4000, 0xFFFD, 0, 9.8f);
    // A body of the player's category without the player's record.
    BodyUserData stranger;
    stranger.kind = BODY_WEAPON;
    Walker(stranger, 0x0002, 0xFFF7, 0, 10.1f);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(target->count, 0);
    EXPECT_FALSE(static_cast<TriggerZone*>(once->attached)->latched);
}
