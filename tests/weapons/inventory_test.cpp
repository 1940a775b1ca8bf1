// Inventories and the player's equipment, with real weapons in a real world.
#include <gtest/gtest.h>

#include "platform/gl_device.h"
#include "render/renderer.h"
#include "weapons/bullet_manager.h"
#include "weapons/inventory.h"
#include "weapons/pistol.h"
#include "weapons/player_equip.h"
#include "weapons_fixture.h"

namespace {

// A character as far as inventories care: an entity with a main body and an inventory.
class Holder : public Entity {
public:
    // The player flag goes to the inventory and the type to the entity, so a player needs both:
    // true and ENTITY_PLAYER.
    Holder(Application& app, phys::b2Body* body, bool player, int entityType = ENTITY_ENEMY)
        : Entity(app), inventory(app, this, player, body) {
        type = entityType;
    }
    Inventory inventory;
};

// Both holders are plain members outside the entity manager, so their inventories change just when
// a test calls them. They share one body and differ in the player flag and entity type.
class InventoryTest : public WeaponsTest {
protected:
    InventoryTest() : holderBody(Box(0.0f, -3000.0f, 0.0f)), player(app(), holderBody, true, ENTITY_PLAYER),
                      enemy(app(), holderBody, false) {}
    template <typename W>
    W& Make(int magazines = 3) {
        // The manager takes the new weapon and the test keeps a reference to it, good for as long
        // as the manager holds the entity. Three magazines give a pistol 20 rounds loaded and 40
        // in reserve.
        return *static_cast<W*>(manager->Add(new W(app(), magazines)));
    }
    static phys::b2FilterData Filter(const Weapon& w) { return w.body->GetShapeList()->GetFilterData(); }

    // Members are built in the order of their declaration, and both holders take this pointer in
    // their constructors, so it has to stay above them.
    phys::b2Body* holderBody;
    Holder player, enemy;
};

TEST_F(InventoryTest, TakingAndDroppingSetFiltersMaskAndOwner) {
    struct Case {
        Holder* holder;
        uint16_t bulletMask;
    };
    // The player's bullets lack bit 0x0004, the category a loose weapon carries (0xFFFF - 0x0004 =
    // 0xFFFB). The enemy's lack 0x8000 and 0x0002 (0xFFFF - 0x8002 = 0x7FFD).
    for (const Case c : {Case{&player, 0xFFFB}, Case{&enemy, 0x7FFD}}) {
        SCOPED_TRACE(c.bulletMask);
        Pistol& w = Make<Pistol>();
        Inventory& inv = c.holder->inventory;
        ASSERT_TRUE(inv.AddWeapon(&w));
        EXPECT_TRUE(w.held);
        EXPECT_EQ(w.playerShot, c.holder == &player);
        // Category 0 shares no bit with any mask, and by Box2D's usual rule shapes in the same
        // negative group do not collide. Taking a weapon changes these two fields and leaves its
        // own mask as built.
        EXPECT_EQ(Filter(w).categoryBits, 0);
        EXPECT_EQ(Filter(w).groupIndex, -2);
        EXPECT_EQ(Filter(w).maskBits, 0xBFFD) << "kept";
        // The pool's shape definition is the template for later bullets, so the mask is set there
        // when the weapon is taken, along with the owner in the pool's user data.
        EXPECT_EQ(w.pool->shapeDef.filter.maskBits, c.bulletMask);
        EXPECT_EQ(w.pool->userData->owner, c.holder);
        EXPECT_EQ(inv.current, -1) << "not selected";
        // Bullets fired now carry the mask.
        w.Place(phys::b2Vec2(0.0f, -3000.0f), 0.0f, false);
        // Fired directly on the weapon, because nothing is selected yet and the inventory has no
        // current weapon to pull the trigger of.
        w.Fire();
        EXPECT_EQ(w.pool->LastFired().body->GetShapeList()->GetFilterData().maskBits, c.bulletMask);

        // Selecting and pulling first gives the drop something to undo: a current index of 0 and a
        // pulled trigger.
        inv.Select(0);
        inv.PullTrigger();
        EXPECT_TRUE(w.trigger);
        inv.DropWeapon(&w);
        EXPECT_FALSE(w.held);
        EXPECT_FALSE(w.trigger);
        // For the enemy's weapon this is a change, from false while held to true once loose; for
        // the player's it stays true.
        EXPECT_TRUE(w.playerShot);
        EXPECT_EQ(Filter(w).categoryBits, 4);
        EXPECT_EQ(Filter(w).groupIndex, 0);
        EXPECT_EQ(Filter(w).maskBits, 0xBFFD);
        EXPECT_EQ(w.pool->shapeDef.filter.maskBits, c.bulletMask) << "not restored on a drop";
        EXPECT_EQ(w.pool->userData->owner, nullptr);
        EXPECT_EQ(inv.current, -1);
        EXPECT_EQ(inv.WeaponCount(), 0);
    }
}

TEST_F(InventoryTest, ASecondWeaponOfAKindMergesItsAmmunition) {
    Inventory& inv = player.inventory;
    Pistol& carried = Make<Pistol>();
    carried.loaded = 5;
    carried.reserve = 100;
    ASSERT_TRUE(inv.AddWeapon(&carried));
    Pistol& second = Make<Pistol>();
    second.loaded = 20;
    second.reserve = 60;
    // A true result does not mean the weapon was taken. The reserve fills to the pistol's limit of
    // 120 by taking 20 of the 60 rounds, leaving 40. The magazines would make 5 + 20 = 25, so the
    // carried one ends full at 20 and the second one empty.
    EXPECT_TRUE(inv.AddWeapon(&second));
    EXPECT_EQ(carried.loaded, 20);
    EXPECT_EQ(carried.reserve, 120);
    EXPECT_EQ(second.loaded, 0);
    EXPECT_EQ(second.reserve, 40);
    EXPECT_FALSE(second.held) << "stays loose";
    EXPECT_EQ(Filter(second).categoryBits, 4);
    EXPECT_EQ(inv.WeaponCount(), 1);

    // Kinds are matched exactly: a silenced pistol does not merge with a pistol, so it takes a
    // place of its own with its (3 - 1) * 20 = 40 reserve rounds untouched.
    SilencedPistol& silenced = Make<SilencedPistol>();
    EXPECT_TRUE(inv.AddWeapon(&silenced));
    EXPECT_EQ(inv.WeaponCount(), 2) << "another kind";
    EXPECT_EQ(silenced.reserve, 40);
}

TEST_F(InventoryTest, AWeaponAnotherInventoryHoldsIsRefused) {
    Smg& smg = Make<Smg>();
    ASSERT_TRUE(enemy.inventory.AddWeapon(&smg));
    Smg& mine = Make<Smg>();
    ASSERT_TRUE(player.inventory.AddWeapon(&mine));
    const int reserve = smg.reserve, loaded = smg.loaded;
    // An empty reserve makes room for a merge, so if the refusal came after the ammunition was
    // moved, the counts below would show it.
    mine.reserve = 0;
    EXPECT_FALSE(player.inventory.AddWeapon(&smg));
    EXPECT_EQ(smg.reserve, reserve);
    EXPECT_EQ(smg.loaded, loaded);
    EXPECT_EQ(mine.reserve, 0);
    EXPECT_EQ(smg.pool->userData->owner, &enemy);
    EXPECT_FALSE(player.inventory.AddWeapon(&mine)) << "nor one it holds itself";
    EXPECT_EQ(player.inventory.WeaponCount(), 1);
}

TEST_F(InventoryTest, SelectionCycleAndDrops) {
    Inventory& inv = player.inventory;
    Pistol& a = Make<Pistol>();
    Smg& b = Make<Smg>();
    inv.AddWeapon(&a);
    inv.AddWeapon(&b);
    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
    };
    // The steps share one inventory and must run in this order. Cycling goes round a ring of the
    // hands and the list, -1, 0, 1 and back to -1, in either direction. Dropping the current
    // weapon removes the SMG at index 1 and returns to the hands, so just the pistol is left
    // afterwards.
    const Step steps[] = {
        {"select 1", [&] { inv.Select(1); }, 1},
        {"next after the last: hands", [&] { inv.Cycle(true); }, -1},
        {"next from hands", [&] { inv.Cycle(true); }, 0},
        {"previous to hands", [&] { inv.Cycle(false); }, -1},
        {"previous from hands: the last", [&] { inv.Cycle(false); }, 1},
        {"drop the current", [&] { inv.DropCurrent(); }, -1},
        {"drop with nothing current", [&] { inv.DropCurrent(); }, -1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(inv.current, s.index) << s.what;
    }
    EXPECT_EQ(inv.WeaponCount(), 1);
    EXPECT_EQ(inv.weapons[0], &a);
    inv.Select(0);
    inv.PullTrigger();
    // With one weapon the ring is 0 and -1, so this step goes to the hands and has to release the
    // pistol's trigger on the way.
    inv.Cycle(true);
    EXPECT_FALSE(a.trigger) << "cycling lets go of the trigger";
    inv.Select(0);
    inv.DropWeapon(&a);
    EXPECT_EQ(inv.current, -1) << "the only weapon dropped";
    inv.Cycle(true);
    EXPECT_EQ(inv.current, -1) << "nothing to cycle";

    inv.AddWeapon(&a);
    inv.AddWeapon(&b);
    inv.Select(1);
    // The index stays at 1 while the SMG moves to 0, leaving one entry. CurrentWeapon must
    // therefore check the index against the list size before it reads.
    inv.DropWeapon(&a);  // the list moves up under the index
    EXPECT_EQ(inv.CurrentWeapon(), nullptr) << "an index past the list is no weapon";
    inv.DropAll();
    EXPECT_EQ(inv.WeaponCount(), 0);
    EXPECT_EQ(inv.current, -1);
}

TEST_F(InventoryTest, ReleasingTheTriggerReloadsAnEmptyMagazine) {
    Inventory& inv = player.inventory;
    Pistol& w = Make<Pistol>();
    inv.AddWeapon(&w);
    inv.Select(0);
    w.loaded = 0;
    w.reserve = 7;
    // A reload on release needs an empty magazine and a finished cooldown. The first release fails
    // on the 0.05 s left; the second moves all 7 reserve rounds, fewer than a full magazine.
    w.cooldown = 0.05;
    inv.PullTrigger();
    inv.ReleaseTrigger();
    EXPECT_EQ(w.loaded, 0) << "not during the cooldown";
    EXPECT_FALSE(w.trigger);
    w.cooldown = 0;
    inv.ReleaseTrigger();
    EXPECT_EQ(w.loaded, 7);
    EXPECT_EQ(w.reserve, 0);
    w.loaded = 3;
    w.reserve = 10;
    // A pistol's reload starts a cooldown of its own, so it is cleared before the next one.
    // ReloadCurrent also tops up a part-full magazine: 3 + 10 = 13.
    w.cooldown = 0;
    inv.ReloadCurrent();
    EXPECT_EQ(w.loaded, 13);
}

TEST_F(InventoryTest, EveryCarriedWeaponIsPlacedOnlyTheCurrentOneDrawnByItsHolder) {
    Inventory& inv = player.inventory;
    Pistol& a = Make<Pistol>();
    Smg& b = Make<Smg>();
    // The control: never added to the inventory, it must keep its facing when the carried ones are
    // placed.
    Pistol& loose = Make<Pistol>();
    inv.AddWeapon(&a);
    inv.AddWeapon(&b);
    inv.Select(1);
    inv.PlaceAll(phys::b2Vec2(4.0f, 5.0f), 1.0f, true);
    for (Weapon* w : {static_cast<Weapon*>(&a), static_cast<Weapon*>(&b)}) {
        EXPECT_EQ(w->body->GetPosition().x, 4.0f);
        EXPECT_EQ(w->body->GetAngle(), 1.0f);
        EXPECT_TRUE(w->facingLeft);
    }
    EXPECT_FALSE(loose.facingLeft);

    Renderer& r = *app().renderer;
    GlDevice& d = *r.GetDevice();
    ASSERT_EQ(r.BeginFrame(), 1);
    // The device's counter keeps running, so the draws of one call are the difference before and
    // after it. The calls have to lie between BeginFrame and EndFrame.
    auto Draws = [&](const std::function<void()>& draw) {
        const int before = d.GetDrawCallCount();
        draw();
        return d.GetDrawCallCount() - before;
    };
    EXPECT_EQ(Draws([&] { a.Render(); }), 0) << "carried: its holder draws it";
    EXPECT_EQ(Draws([&] { b.Render(); }), 0);
    EXPECT_EQ(Draws([&] { loose.Render(); }), 1) << "loose: it draws itself";
    EXPECT_EQ(Draws([&] { inv.Render(); }), 1) << "the current one";
    inv.Select(-1);
    EXPECT_EQ(Draws([&] { inv.Render(); }), 0) << "bare hands";
    r.EndFrame();
}

TEST_F(InventoryTest, ReachIsLooseWeaponsUnderTwoAndAHalfMetresFirstFiveOnly) {
    Inventory& inv = player.inventory;
    // The shared body starts at y = -3000, so it is moved to the origin to make each weapon's y
    // its distance from the holder.
    holderBody->SetXForm(phys::b2Vec2(0.0f, 0.0f), 0.0f);
    struct Loose {
        float distance;
        bool heldByEnemy;
        bool expected;
    };
    // The limit is strict: 2.4 is in and 2.5 is out. The list fills in the order the weapons were
    // made, not by distance, so 2.4, 0.5, 1.5, 2.0 and 0.1 take the five places and 0.2 is left
    // out though it is nearer than four of them.
    const Loose layout[] = {{3.0f, false, false}, {2.4f, false, true}, {2.5f, false, false}, {1.0f, true, false},
                            {0.5f, false, true},  {1.5f, false, true}, {2.0f, false, true}, {0.1f, false, true},
                            {0.2f, false, false}};  // the sixth within reach: past the first five
    std::vector<Weapon*> expected;
    for (const Loose& l : layout) {
        Pistol& w = Make<Pistol>();
        w.Place(phys::b2Vec2(0.0f, l.distance), 0.0f, false);
        if (l.heldByEnemy) enemy.inventory.AddWeapon(&w);
        if (l.expected) expected.push_back(&w);
    }
    inv.Update();
    ASSERT_EQ(inv.inReachCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(inv.inReach[i], expected[size_t(i)]) << i;
    EXPECT_EQ(Inventory::probePoint.x, 0.0f);
}

TEST_F(InventoryTest, PlayerEquipHandsItsWeaponToThePlayer) {
    struct Case {
        const char* what;
        int type;
        bool withPlayer;
        int carried, loose;
    };
    const Case cases[] = {
        {"a pistol for the player", WP_PISTOL, true, 1, 0},
        {"type 4 makes nothing", 4, true, 0, 0},
        {"no player: left loose", WP_SMG, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityManager level(app());
        // Entities find their manager through this setting, kept as a pointer in text. It must
        // point back at the fixture's manager before the local one goes out of scope, or it would
        // dangle.
        app().settings["EntityManager"] = PointerToText(&level);
        Holder* holder = c.withPlayer ? static_cast<Holder*>(level.Add(new Holder(app(), holderBody, true, ENTITY_PLAYER)))
                                      : nullptr;
        level.Add(new PlayerEquip(app(), c.type, 2));
        // The equipment record does its work in its update, not when it is added, so the holder
        // only has to be in the level by then.
        level.UpdateAll();
        int weapons = 0, loose = 0;
        for (const auto& e : level.entities)
            if (e->type == ENTITY_WEAPON) {
                ++weapons;
                loose += !static_cast<Weapon*>(e.get())->held;
            }
        EXPECT_EQ(weapons, c.carried + c.loose);
        EXPECT_EQ(loose, c.loose);
        if (holder) {
            EXPECT_EQ(holder->inventory.WeaponCount(), c.carried);
        }
        level.UpdateAll();
        // The record itself stays in the level: holder, record and one pistol make 3. A second
        // weapon from this second update would raise the count.
        EXPECT_EQ(int(level.entities.size()), (holder ? 2 : 1) + c.carried + c.loose) << "once only";
        level.DeleteAll();
        app().settings["EntityManager"] = PointerToText(manager.get());
    }
}

TEST_F(InventoryTest, TwoEquipmentRecordsOfOneKindMerge) {
    EntityManager level(app());
    app().settings["EntityManager"] = PointerToText(&level);
    auto* holder = static_cast<Holder*>(level.Add(new Holder(app(), holderBody, true, ENTITY_PLAYER)));
    level.Add(new PlayerEquip(app(), WP_PISTOL, 2));
    level.Add(new PlayerEquip(app(), WP_PISTOL, 4));
    level.UpdateAll();
    ASSERT_EQ(holder->inventory.WeaponCount(), 1);
    // Two magazines leave 20 in reserve and four leave 60. Their sum of 80 is under the limit of
    // 120, so the second pistol gives up its whole reserve.
    EXPECT_EQ(holder->inventory.weapons[0]->reserve, 20 + 60);
    int loose = 0;
    for (const auto& e : level.entities)
        if (e->type == ENTITY_WEAPON && !static_cast<Weapon*>(e.get())->held) {
            ++loose;
            EXPECT_EQ(static_cast<Weapon*>(e.get())->reserve, 0);
        }
    EXPECT_EQ(loose, 1) << "the second stays where it was made";
    level.DeleteAll();
    app().settings["EntityManager"] = PointerToText(manager.get());
}

}  // namespace
