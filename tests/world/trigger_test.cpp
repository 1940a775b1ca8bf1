// Triggers on the real physics world: a body carrying the player's record walks into the zones.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "gui/gui_panel.h"
#include "physics/collision_table.h"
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

template <class TestBase>
class TriggerFixture : public WorldFixture, public TestBase {
protected:
    TriggerFixture() {
        player.kind = BODY_PLAYER;
        player.name = "Player";
        enemy.kind = BODY_ENEMY;
        enemy.name = "Enemy";
        level = std::make_unique<LevelGeometry>(app(), "");
        level->loaded = true;
    }
    ~TriggerFixture() override {
        level.reset();
        for (phys::b2Body* body : bodies) app().physics->world->DestroyBody(body);
    }

    // A zone 2 m wide round x = 10 m (200 px), y 0..2 m.
    Block* Zone(int flags, const std::string& properties) {
        const Vector2 zone[4] = {{180, 0}, {220, 0}, {220, 40}, {180, 40}};
        return level->AddBlock(BlockOf(4, zone, flags, texture, properties));
    }
    // A main body of the given record and filter, floating (no gravity matters over one step) at
    // x metres.
    phys::b2Body* Walker(BodyUserData& data, const phys::b2FilterData& filter, float x) {
        return Box(x, 1.0f, 0.0f, &data, filter.categoryBits, filter.maskBits, filter.groupIndex);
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

using TriggerTest = TriggerFixture<testing::Test>;

struct WalkCase {
    const char* label;
    int flags;
    const char* properties;
    const char* targetName;  // the entity made to be activated, or none
    bool answer;             // what it answers
    // After the player walked in and out three times:
    int activations;
    int hintsShown;
    bool latched;
    const char* zoneName;
    const char* zoneTarget;
};

const WalkCase kWalks[] = {
    {"trigger once", BLOCK_TRIGGER_ONCE, "name#door#target#intro", "intro", true, 1, 0, true, "door", "intro"},
    // The one chance is spent even when the target names nothing.
    {"trigger once, no such target", BLOCK_TRIGGER_ONCE, "target#nobody", nullptr, true, 0, 0, true, "", "nobody"},
    {"mission not yet completed", BLOCK_TRIGGER_MISSION_COMPLETED, "target#ignored", MISSION_ENTITY_NAME, false,
     3, 0, false, "", MISSION_ENTITY_NAME},
    {"mission completed", BLOCK_TRIGGER_MISSION_COMPLETED, "", MISSION_ENTITY_NAME, true, 1, 0, true, "",
     MISSION_ENTITY_NAME},
    {"hint", BLOCK_TRIGGER_HINT, "name#h#hint#Press Space to jump", nullptr, true, 0, 1, true, "h",
     "Press Space to jump"},
};

class TriggerWalk : public TriggerFixture<testing::TestWithParam<WalkCase>> {};

}  // namespace

TEST_P(TriggerWalk, ThePlayerWalksInAndOutThreeTimes) {
    const WalkCase& c = GetParam();
    Target* target = nullptr;
    if (c.targetName) target = static_cast<Target*>(manager->Add(new Target(app(), c.targetName, c.answer)));
    Block* block = Zone(c.flags, c.properties);
    ASSERT_TRUE(block && block->attached);
    auto* zone = static_cast<TriggerZone*>(block->attached);
    EXPECT_EQ(zone->name, c.zoneName);
    EXPECT_EQ(zone->target, c.zoneTarget);

    phys::b2Body* body = Walker(player, collision::FILTER_PLAYER_BODY, 5.0f);
    Frame();
    EXPECT_EQ(target ? target->count : 0, 0) << "nothing before the player is in";
    int hints = 0;
    for (int pass = 0; pass < 3; ++pass) {
        MoveTo(body, 10.0f);
        Frame();
        if (app().hintWindow->visible) {
            ++hints;
            EXPECT_EQ(app().hintWindow->text, "Press Space to jump");
            app().hintWindow->visible = false;
        }
        MoveTo(body, 5.0f);
        Frame();
    }
    EXPECT_EQ(target ? target->count : 0, c.activations);
    EXPECT_EQ(hints, c.hintsShown);
    EXPECT_EQ(zone->latched, c.latched);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerWalk, testing::ValuesIn(kWalks), [](const auto& info) {
    std::string name = info.param.label;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(TriggerTest, OtherBodiesProduceNothing) {
    auto* target = new Target(app(), "intro", true);
    manager->Add(target);
    auto* mission = new Target(app(), MISSION_ENTITY_NAME, true);
    manager->Add(mission);
    Block* once = Zone(BLOCK_TRIGGER_ONCE, "target#intro");
    Block* missionZone = Zone(BLOCK_TRIGGER_MISSION_COMPLETED, "");
    Block* hint = Zone(BLOCK_TRIGGER_HINT, "hint#Press Space to jump");
    ASSERT_TRUE(once && missionZone && hint);
    // An enemy, a loose weapon and a bullet walk in.
    Walker(enemy, collision::FILTER_ENEMY_BODY, 10.0f);
    Walker(enemy, collision::Filter(collision::CATEGORY_LOOSE_WEAPON, collision::MASK_LOOSE_WEAPON, collision::GROUP_NONE),
           10.2f);
    Walker(enemy, collision::Filter(collision::CATEGORY_BULLET, collision::MASK_NEW_BULLET, collision::GROUP_NONE), 9.8f);
    // A body with the player's filter but not the player's record.
    BodyUserData stranger;
    stranger.kind = BODY_WEAPON;
    Walker(stranger, collision::FILTER_PLAYER_BODY, 10.1f);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(target->count, 0);
    EXPECT_EQ(mission->count, 0);
    EXPECT_FALSE(app().hintWindow->visible);
    for (Block* block : {once, missionZone, hint}) EXPECT_FALSE(static_cast<TriggerZone*>(block->attached)->latched);
}
