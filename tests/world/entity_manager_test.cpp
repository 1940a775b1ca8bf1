// EntityManager: list order, the Start pass, the camera, the flags and the find operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "render/renderer.h"
#include "world/entity_manager.h"

namespace {

// An entity that logs its calls (with the world camera centre seen by Update) and can add another
// entity from its Start.
class LoggingEntity : public Entity {
public:
    // The log is held by reference and the destructor still writes to it, so it has to outlive the
    // entity. The tests therefore declare the log before the manager, which is destroyed first.
    LoggingEntity(Application& app, std::string tag, std::vector<std::string>& log, int update = 0, int render = 0)
        : Entity(app), tag_(std::move(tag)), log_(log) {
        updateOrder = update;
        renderOrder = render;
    }
    void Start() override {
        log_.push_back("start " + tag_);
        // The added entity belongs to the manager from here on, and the pointer is cleared so that
        // a second Start could not add it again.
        if (addOnStart) manager->Add(addOnStart);
        addOnStart = nullptr;
    }
    // Logs the camera centre that the renderer reports during the update, cut to an integer. With
    // the camera left alone this is 320, half of the 640 wide view.
    void Update() override {
        float x = 0, y = 0;
        app.renderer->GetWorldCameraCenter(x, y);
        log_.push_back("update " + tag_ + " @" + std::to_string(static_cast<int>(x)));
    }
    void Render() override { log_.push_back("render " + tag_); }
    void RenderHUD() override { log_.push_back("hud " + tag_); }
    ~LoggingEntity() override { log_.push_back("delete " + tag_); }

    Entity* addOnStart = nullptr;

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

// Keeps the lines that begin with the prefix, in their order, so one kind of call can be checked
// while the rest of the log is ignored.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

// Both lists are sorted stably by their own key, and neither key affects ids or the order of
// deletion.
TEST(EntityManager, ListsFollowKeysThenOrderOfAddition) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> keys;  // update order, render order
        std::vector<std::string> updates;
        std::vector<std::string> renders;
    };
    // Entities are numbered in order of addition. Update keys 0, 100, 0 give 0, 2, 1; render keys
    // 2, 1, 2, -1 give 3, 1, 0, 2, where 0 stays ahead of 2 because their keys are equal.
    const std::vector<Row> rows = {
        {"orders 0, 100, 0 update first, third, second",
         {{0, 0}, {100, 0}, {0, 0}},
         {"update 0 @320", "update 2 @320", "update 1 @320"},
         {"render 0", "render 1", "render 2"}},
        {"equal keys keep their order", {{5, 5}, {5, 5}, {5, 5}},
         {"update 0 @320", "update 1 @320", "update 2 @320"}, {"render 0", "render 1", "render 2"}},
        {"weapons behind everyone, in their own order", {{100, 0}, {0, 0}, {100, 0}, {0, 0}},
         {"update 1 @320", "update 3 @320", "update 0 @320", "update 2 @320"},
         {"render 0", "render 1", "render 2", "render 3"}},
        {"render keys sort the render list", {{0, 2}, {0, 1}, {0, 2}, {0, -1}},
         {"update 0 @320", "update 1 @320", "update 2 @320", "update 3 @320"},
         {"render 3", "render 1", "render 0", "render 2"}},
    };
    AppFixture f;
    for (const Row& row : rows) {
        std::vector<std::string> log;
        {
            // The inner scope ends the manager before the delete lines are checked, as the
            // entities are deleted along with it.
            EntityManager manager(*f.app);
            for (size_t i = 0; i < row.keys.size(); ++i) {
                Entity* e = manager.Add(new LoggingEntity(*f.app, std::to_string(i), log, row.keys[i].first,
                                                          row.keys[i].second));
                // Ids count up from 0 in order of addition, whatever the sort keys are.
                EXPECT_EQ(e->id, static_cast<int>(i)) << row.name;
                EXPECT_EQ(e->manager, &manager) << row.name;
            }
            manager.UpdateAll();
            manager.RenderAll();
            EXPECT_EQ(Only(log, "update"), row.updates) << row.name;
            EXPECT_EQ(Only(log, "render"), row.renders) << row.name;
        }
        // Deleted in order of addition.
        std::vector<std::string> deletes;
        for (size_t i = 0; i < row.keys.size(); ++i) deletes.push_back("delete " + std::to_string(i));
        EXPECT_EQ(Only(log, "delete"), deletes) << row.name;
    }
}

// Player, equip and idle get ids 0, 1 and 2. The Start of equip adds weapon, which gets id 3 and
// is started in the same pass, after idle. Its update key 100 then puts it last among the updates.
TEST(EntityManager, StartPassRunsOnceAndStartsWhatItAdds) {
    AppFixture f;
    std::vector<std::string> log;
    EntityManager manager(*f.app);
    auto* equip = new LoggingEntity(*f.app, "equip", log);
    auto* weapon = new LoggingEntity(*f.app, "weapon", log, 100);
    equip->addOnStart = weapon;
    manager.Add(new LoggingEntity(*f.app, "player", log));
    manager.Add(equip);
    auto* idle = static_cast<LoggingEntity*>(manager.Add(new LoggingEntity(*f.app, "idle", log)));
    // An inactive entity is still started; it is only left out of the updates.
    idle->active = false;
    // Set before the pass, and the updates already see 1000, so the camera has to reach the
    // renderer ahead of the first Update.
    manager.camera[0] = 1000.0f;
    manager.UpdateAll();
    EXPECT_EQ(weapon->id, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"start player", "start equip", "start idle", "start weapon",
                                             "update player @1000", "update equip @1000", "update weapon @1000"}));
    log.clear();
    // A second pass must update again without starting anything.
    manager.UpdateAll();
    EXPECT_TRUE(Only(log, "start").empty());
    EXPECT_TRUE(manager.started);
}

// The Start pass counts as done even if there was nothing to start. An entity added afterwards is
// updated but gets no Start, so whatever it needs has to be set up by the code that adds it.
TEST(EntityManager, StartPassRunsOnceWithoutEntities) {
    AppFixture f;
    std::vector<std::string> log;
    EntityManager manager(*f.app);
    manager.UpdateAll();
    EXPECT_TRUE(manager.started);
    manager.Add(new LoggingEntity(*f.app, "late", log));
    manager.UpdateAll();
    EXPECT_EQ(log, (std::vector<std::string>{"update late @320"}));
}

TEST(EntityManager, VisibleFlagGatesRenderNotTheHud) {
    AppFixture f;
    std::vector<std::string> log;
    EntityManager manager(*f.app);
    manager.Add(new LoggingEntity(*f.app, "shown", log));
    // The render key -5 would place this entity first in the render list. The HUD line still comes
    // second, which shows that the HUD pass does not follow the render keys.
    manager.Add(new LoggingEntity(*f.app, "hidden", log, 0, -5))->visible = false;
    manager.RenderAll();
    manager.RenderHUDAll();
    EXPECT_EQ(log, (std::vector<std::string>{"render shown", "hud shown", "hud hidden"}));
    float w = 0, h = 0;
    // Read after both passes: the world view must still be its full 640 by 480.
    f.app->renderer->GetWorldViewSize(w, h);
    EXPECT_EQ(w, 640.0f);
    EXPECT_EQ(h, 480.0f);
}

// Names and types are deliberately shared by two doors, and there are more weapons than one search
// may return, so the tests can see which match wins and where the list is cut.
TEST(EntityManager, FindOperations) {
    AppFixture f;
    std::vector<std::string> log;
    EntityManager manager(*f.app);
    Entity* unnamed = manager.Add(new LoggingEntity(*f.app, "u", log));
    Entity* door = manager.Add(new LoggingEntity(*f.app, "d", log));
    door->name = "Door";
    door->type = ENTITY_TRIGGER_ONCE;
    Entity* door2 = manager.Add(new LoggingEntity(*f.app, "d2", log));
    door2->name = "Door";
    door2->type = ENTITY_TRIGGER_ONCE;
    std::vector<Entity*> weapons;
    for (int i = 0; i < 7; ++i) {
        Entity* w = manager.Add(new LoggingEntity(*f.app, "w" + std::to_string(i), log, 100));
        w->type = ENTITY_WEAPON;
        weapons.push_back(w);
    }
    (void)unnamed;
    EXPECT_EQ(manager.FindByName(""), nullptr);  // though "u" has an empty name
    // Names are compared whole and with case. Of the two doors, the one added first is returned.
    EXPECT_EQ(manager.FindByName("Door"), door);
    EXPECT_EQ(manager.FindByName("door"), nullptr);
    EXPECT_EQ(manager.FindByName("Doo"), nullptr);
    EXPECT_EQ(manager.FindByName("Doors"), nullptr);
    EXPECT_EQ(manager.FindByType(ENTITY_TRIGGER_ONCE), door);
    EXPECT_EQ(manager.FindByType(ENTITY_PLAYER), nullptr);

    // The array has the size the weapon search may fill, five entries, two fewer than the weapons
    // that exist.
    Entity* out[EntityManager::kMaxWeaponsInReach] = {};
    EXPECT_EQ(manager.FindFirstOfType(ENTITY_TRIGGER_ONCE, out), 1);
    EXPECT_EQ(out[0], door);
    // Cleared first, so that the check below cannot be satisfied or spoiled by the door from the
    // search before.
    out[0] = nullptr;
    EXPECT_EQ(manager.FindFirstOfType(ENTITY_ENEMY, out), 0);
    EXPECT_EQ(out[0], nullptr);

    // Seven qualify: the first five in order of addition.
    EXPECT_EQ(manager.FindWeaponsInReach(out, [](Entity*) { return true; }), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], weapons[static_cast<size_t>(i)]);
    // Weapons 1 and 4 are out of reach.
    auto reach = [&](Entity* e) { return e != weapons[1] && e != weapons[4]; };
    // Weapons 0, 2, 3, 5 and 6 remain. The limit of five counts accepted weapons, not examined
    // ones; otherwise the search would end at weapon 4 with three results.
    EXPECT_EQ(manager.FindWeaponsInReach(out, reach), 5);
    EXPECT_EQ(out[1], weapons[2]);
    EXPECT_EQ(out[4], weapons[6]);
    EXPECT_EQ(manager.FindWeaponsInReach(out, [](Entity*) { return false; }), 0);
}

// The settings hold the address of the manager as text, and the lookup turns it back into a
// pointer. Without an entry the result is null, so callers have to check it. The manager must stay
// alive as long as the entry is used.
TEST(EntityManager, PublishedManagerIsFoundThroughTheSettings) {
    AppFixture f;
    EXPECT_EQ(EntityManager::Published(*f.app), nullptr);
    EntityManager manager(*f.app);
    f.app->settings["EntityManager"] = PointerToText(&manager);
    EXPECT_EQ(EntityManager::Published(*f.app), &manager);
}

#ifndef NDEBUG
// Adding is allowed from Start but not from Update, where the lists are being walked. The rule is
// an assert, which disappears when NDEBUG is defined, so the test exists in debug builds only.
TEST(EntityManagerDeathTest, AddDuringUpdateIsCaughtInDebugBuilds) {
    // In this style the child process runs the test program anew instead of continuing from a
    // plain fork, which matters once the process has several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            AppFixture f;
            EntityManager manager(*f.app);
            struct Adder : Entity {
                using Entity::Entity;
                void Update() override { manager->Add(new Entity(app)); }
            };
            manager.Add(new Adder(*f.app));
            manager.UpdateAll();
        },
        "Assertion .*pass_ == PASS_NONE");
}
#endif
