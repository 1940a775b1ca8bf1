// The player's actions on its course: the context menu, vaults, ledges, ladders, punches and the
// grab from behind, with real guards, weapons and blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/enemy_view.h"
#include "physics/box2d_shape.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "test_images.h"
#include "player_world.h"
#include "weapons/inventory.h"
#include "weapons/pistol.h"
#include "world/block_flags.h"
#include "world/world_fixture.h"

namespace {

BlockRecord Rect(const std::string& texture, float x0, float y0, float x1, float y1, int flags = BLOCK_SOLID) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return BlockOf(4, corners, flags, texture);
}

class ActionCourse : public PlayerWorld {
public:
    ActionCourse() {
        player->body->SetXForm(phys::b2Vec2(PLAYER_X * 0.05f, (course::FLOOR_Y - 32) * 0.05f), 0.0f);
        Frames(60);
    }
    static constexpr float PLAYER_X = 800.0f;

    // A guard `dx` pixels from the player on the floor, facing right or left, held still.
    Enemy& Guard(float dx, bool facingRight) {
        auto& e = *static_cast<Enemy*>(manager->Add(new Enemy(app(), X() + dx, course::FLOOR_Y - 32.0f)));
        e.facing = facingRight;
        e.patrolWaiting = 0;
        e.patrolWaitTimer = 1000.0f;  // stands where it is
        return e;
    }
    // A submachine gun: the player's own pistol would only take the ammunition of another.
    Smg& LooseWeapon(float dx) {
        auto& w = *static_cast<Smg*>(manager->Add(new Smg(app(), 2)));
        w.Place(phys::b2Vec2((X() + dx) * 0.05f, (course::FLOOR_Y - 10.0f) * 0.05f), 0.0f, false);
        return w;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const ActionItem& item : player->actionItems) labels.push_back(item.label);
        return labels;
    }
    void Press(const std::string& action) { Tap(action), Tick(); }
    // The player's origin in the air at (x, y) pixels moving down slowly, off the ground.
    void Float(float x, float y) {
        player->body->SetXForm(phys::b2Vec2(x * 0.05f, y * 0.05f), 0.0f);
        player->body->SetLinearVelocity(phys::b2Vec2(0.0f, 0.1f));
        player->groundTimer = 0.0f;
    }
};

using Labels = std::vector<std::string>;

TEST(PlayerMenu, ItemsTheMenuOffers) {
    struct Row {
        const char* what;
        bool weapon;
        int guard;  // 0 none, 1 showing its back, 2 facing the player, 3 dead
        Labels labels;
    };
    const Row rows[] = {
        {"nothing near", false, 0, {}},
        {"a weapon", true, 0, {" - ", "SMG"}},
        {"a weapon and a back", true, 1, {" - ", "SMG", "Grab"}},
        {"a guard facing us", false, 2, {}},
        {"a dead guard", false, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ActionCourse w;
        // Behind the player, beyond the guard's reach (an unarmed guard picks a weapon up).
        if (row.weapon) w.LooseWeapon(-20.0f);
        if (row.guard) {
            Enemy& e = w.Guard(40.0f, row.guard != 2);
            if (row.guard == 3) e.Die();
        }
        w.Frames(10);
        EXPECT_EQ(w.Labels(), row.labels);
    }
}

TEST(PlayerMenu, ATapTakesTheFirstItemAndUpTwiceCancels) {
    {
        SCOPED_TRACE("tap");
        ActionCourse w;
        Smg& smg = w.LooseWeapon(-20.0f);
        w.Frames(10);
        const int carried = w.player->inventory->WeaponCount();
        w.Press("action");
        EXPECT_EQ(w.player->menuSelection, -1);
        w.Frames(2);
        EXPECT_EQ(w.player->inventory->WeaponCount(), carried + 1);
        EXPECT_TRUE(smg.held);
    }
    {
        SCOPED_TRACE("up twice");
        ActionCourse w;
        Smg& smg = w.LooseWeapon(-20.0f);
        w.Frames(10);
        w.Hold("action");
        w.Tick();
        EXPECT_EQ(w.player->menuSelection, 1);
        w.Tap("move_up");
        w.Tap("move_up");
        EXPECT_EQ(w.player->menuSelection, 0) << "clamped to the cancel item";
        w.Release("action");
        w.Frames(3);
        EXPECT_EQ(w.player->menuSelection, -1);
        EXPECT_FALSE(smg.held);
        EXPECT_EQ(w.player->action, ACTION_NONE);
    }
}

TEST(PlayerMenu, DrawnAtTheTopLeftWhileActionIsHeld) {
    ActionCourse w;
    w.LooseWeapon(-20.0f);
    w.Guard(40.0f, true);
    w.Frames(5);
    auto draw = [&] {
        Renderer& renderer = *w.app().renderer;
        EXPECT_EQ(renderer.BeginFrame(), 1);
        renderer.SetCameraMode(CAMERA_SCREEN);
        w.player->DrawActionMenu();
        GlDevice& device = *renderer.GetDevice();
        std::vector<uint32_t> pixels = device.ReadPixels(device.GetBackBuffer(), 0, 0, 640, 480);
        renderer.EndFrame();
        for (uint32_t& p : pixels) p |= 0xFF000000u;
        return pixels;
    };
    auto drawn = [](const std::vector<uint32_t>& pixels, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 60; x < 180; ++x) n += pixels[y * 640 + x] != CLEAR_COLOR;
        return n;
    };
    // Closed: only the title box, naming the first item.
    std::vector<uint32_t> closed = draw();
    EXPECT_EQ(drawn(closed, 10, 30), 120 * 20);
    EXPECT_EQ(drawn(closed, 30, 90), 0);
    // Open: the three rows under it.
    w.Hold("action");
    w.Tick();
    ASSERT_EQ(w.player->menuSelection, 1);
    std::vector<uint32_t> open = draw();
    EXPECT_EQ(drawn(open, 30, 90), 120 * 60);
    EXPECT_EQ(drawn(open, 90, 110), 0);
    // The selected row is the lighter one.
    EXPECT_NE(open[55 * 640 + 62], open[35 * 640 + 62]);
    EXPECT_EQ(open[35 * 640 + 62], open[75 * 640 + 62]);
    if (const char* folder = std::getenv("GAME_SCREENSHOT_DIR"))
        WriteTestFile(std::filesystem::path(folder) / "action_menu.png",
                      EncodeTestImage(TestImageFormat::Png, 640, 480, open));
}

TEST(PlayerMenu, SneakUpGrabAndKill) {
    ActionCourse w;
    Enemy& e = w.Guard(40.0f, true);
    w.Frames(5);
    ASSERT_EQ(w.Labels(), (Labels{" - ", "Grab"}));
    w.Press("action");
    w.Frames(2);
    ASSERT_TRUE(w.player->holding);
    EXPECT_EQ(w.player->grabPartner, &e);
    EXPECT_EQ(e.grabbed, 1);
    w.Frames(5);
    EXPECT_TRUE(e.ModelFlag(MODEL_HELD));
    EXPECT_NEAR(e.body->GetPosition().x - w.player->body->GetPosition().x, 0.6f, 1e-3f) << "held in front";

    // Holding: no second grab offered; a pick-up keeps the one held.
    w.LooseWeapon(-20.0f);
    w.Guard(60.0f, true);
    w.Frames(10);
    EXPECT_EQ(w.Labels(), (Labels{" - ", "SMG"}));
    w.Press("action");
    w.Frames(2);
    EXPECT_TRUE(w.player->holding);
    EXPECT_EQ(w.player->grabPartner, &e);

    // The kill: the guard dies thrown away from the player.
    w.player->wantedWeapon = -1;
    w.Press("attack");
    EXPECT_EQ(e.alive, 0);
    EXPECT_FALSE(w.player->holding);
    EXPECT_GT(e.Torso()->GetLinearVelocity().x, 0.0f);
}

TEST(PlayerActions, APunchHitsOnceForFourAfterAFiftiethOfASecond) {
    ActionCourse w;
    Enemy& e = w.Guard(40.0f, false);
    // Fighting, so a blow only hurts.
    e.alerted = 1;
    e.combatTimer = 10.0f;
    e.task = &Enemy::TaskAttack;
    e.targetPoint = w.player->body->GetPosition();
    w.Frames(2);
    w.player->wantedWeapon = -1;
    w.Hold("attack");
    w.Tick();
    w.Release("attack");
    ASSERT_EQ(w.player->action, ACTION_PUNCH);
    ASSERT_TRUE(w.TickUntil([&] { return w.player->actionStarted; }, 3));
    const double start = w.GameTime();
    ASSERT_TRUE(w.TickUntil([&] { return e.health < 100.0f; }, 60));
    EXPECT_NEAR(w.GameTime() - start, 0.05, 0.01);
    EXPECT_FLOAT_EQ(e.health, 96.0f);
    EXPECT_EQ(e.limp, 0);
    ASSERT_TRUE(w.TickUntil([&] { return w.player->action == ACTION_NONE; }, 200));
    EXPECT_NEAR(w.GameTime() - start, 0.8, 0.02);
    EXPECT_FLOAT_EQ(e.health, 96.0f) << "one hit";
}

TEST(PlayerActions, AFortyPixelCrateIsVaulted) {
    ActionCourse w;
    const float x = w.X();
    Block* crate = w.level->AddBlock(Rect("block.png", x + 40.0f, course::FLOOR_Y - 40.0f, x + 80.0f, course::FLOOR_Y));
    // Against the crate with the feet near its top, as the vault probes find it in the air.
    w.player->body->SetXForm(phys::b2Vec2((x + 24.0f) * 0.05f, (course::FLOOR_Y - 40.0f - 16.0f) * 0.05f), 0.0f);
    w.player->action = ACTION_CLIMB;
    w.player->actionTargetShape = crate->body->GetShapeList();
    w.Tick();
    EXPECT_TRUE(w.player->controlLock);
    ASSERT_TRUE(w.TickUntil([&] { return w.player->action == ACTION_NONE; }, 240));
    EXPECT_FALSE(w.player->controlLock);
    w.Frames(30);
    EXPECT_GT(w.X(), x + 40.0f) << "over the crate";
    EXPECT_LT(w.X(), x + 80.0f);
    EXPECT_NEAR(w.Y(), course::FLOOR_Y - 40.0f - 32.0f, 2.0f) << "standing on it";
}

TEST(PlayerActions, LedgeHangClimbAndLetGo) {
    ActionCourse w;
    // A wall 100 px high; its corner at (800, 400).
    w.level->AddBlock(Rect("block.png", 800.0f, 400.0f, 900.0f, course::FLOOR_Y));
    w.Frames(1);
    w.Float(786.0f, 431.0f);
    w.Tick();
    ASSERT_EQ(w.player->action, ACTION_HANG);
    w.Tick();
    EXPECT_NEAR(w.X(), 800.0f - 0.825f * 20.0f, 0.05f);
    EXPECT_NEAR(w.Y(), 400.0f + 1.6f * 20.0f, 0.05f);
    // Let go: no new grab for 0.4 s.
    w.Hold("move_down");
    w.Tick();
    w.Release("move_down");
    EXPECT_EQ(w.player->action, ACTION_NONE);
    w.Tick();
    w.Float(786.0f, 431.0f);
    w.Tick();
    EXPECT_EQ(w.player->action, ACTION_NONE) << "0.4 s without a grab";
    w.player->letGoTimer = 0.0f;
    w.Float(786.0f, 431.0f);
    w.Tick();
    ASSERT_EQ(w.player->action, ACTION_HANG);
    // Climb up onto the wall.
    w.Hold("move_up");
    w.Tick();
    EXPECT_EQ(w.player->action, ACTION_CLIMB);
    w.Release("move_up");
    ASSERT_TRUE(w.TickUntil([&] { return w.player->action == ACTION_NONE; }, 600));
    w.Frames(60);
    EXPECT_GT(w.X(), 800.0f);
    EXPECT_NEAR(w.Y(), 400.0f - 32.0f, 2.0f) << "standing on the wall";

    // With a weapon drawn there is no hang.
    w.player->inventory->Select(0);
    w.player->wantedWeapon = 0;
    w.player->weaponReady = 5.0f;
    ASSERT_NE(w.player->inventory->CurrentWeapon(), nullptr);
    w.Float(786.0f, 431.0f);
    w.Tick();
    EXPECT_EQ(w.player->action, ACTION_NONE);
}

TEST(PlayerActions, Ladders) {
    struct Row {
        const char* what;
        bool firstEdgeVertical;
        float halfSpan;  // metres
    };
    for (const Row row : {Row{"listed from its top-left corner", false, 7.5f}, Row{"first edge vertical", true, 1.0f}}) {
        SCOPED_TRACE(row.what);
        ActionCourse w;
        const float x0 = 1000.0f, x1 = 1040.0f, top = 200.0f, bottom = course::FLOOR_Y;
        Vector2 corners[4] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}};
        if (row.firstEdgeVertical) {
            const Vector2 turned[4] = {{x0, bottom}, {x0, top}, {x1, top}, {x1, bottom}};
            std::copy(turned, turned + 4, corners);
        }
        Block* ladder = w.level->AddBlock(BlockOf(4, corners, BLOCK_LADDER, "block.png"));
        ASSERT_NE(ladder, nullptr);
        const auto* box = static_cast<const phys::b2PolygonShape*>(ladder->body->GetShapeList());
        EXPECT_NEAR(box->GetOBB().extents.y, row.halfSpan, 1e-3f);
        w.Hold("move_right");
        ASSERT_TRUE(w.TickUntil([&] { return w.player->action == ACTION_LADDER && w.player->actionStarted; }, 600));
        w.Release("move_right");
        EXPECT_TRUE(w.player->controlLock);

        // Up at 4 m/s until 1.6 m below the top of the box of half span e.
        w.Hold("move_up");
        const float y0 = w.player->actionTarget.position.y;
        w.Tick();
        EXPECT_NEAR(w.player->actionTarget.position.y, std::max(y0 - 4.0f / 120.0f, 1.6f - row.halfSpan), 1e-4f);
        const bool offTheTop = w.TickUntil([&] { return w.player->action != ACTION_LADDER; }, 1200);
        if (!row.firstEdgeVertical) {
            // At the real top the head is clear: off the ladder onto it.
            ASSERT_TRUE(offTheTop);
            EXPECT_EQ(w.player->action, ACTION_CLIMB);
            EXPECT_FALSE(w.player->ModelFlag(MODEL_LADDER));
            EXPECT_LT(w.Y(), top + 40.0f);
        } else {
            EXPECT_NEAR(w.player->actionTarget.position.y, 1.6f - row.halfSpan, 1e-4f);
        }
        w.Release("move_up");
        if (offTheTop) continue;

        // Down at 10 m/s; at the bottom the floor behind: step off, turned round.
        w.Hold("move_down");
        const float y1 = w.player->actionTarget.position.y;
        w.Tick();
        EXPECT_NEAR(w.player->actionTarget.position.y, std::min(y1 + 10.0f / 120.0f, row.halfSpan - 1.5f), 1e-4f);
        w.Release("move_down");
        // The leap: away from the ladder, with the impulse (25 fs, -6).
        w.Frames(20);
        const int facing = w.player->facing;
        w.Press("jump");
        EXPECT_EQ(w.player->facing, !facing);
        w.Tick();
        EXPECT_NE(w.player->action, ACTION_LADDER);
        EXPECT_LT(w.player->body->GetLinearVelocity().x * (facing ? 1.0f : -1.0f), 0.0f) << "away from the ladder";
    }
}

TEST(PlayerActions, StepsOffTheBottomOfALadderBackwards) {
    ActionCourse w;
    w.level->AddBlock(Rect("block.png", 1000.0f, 200.0f, 1040.0f, course::FLOOR_Y, BLOCK_LADDER));
    w.Hold("move_right");
    ASSERT_TRUE(w.TickUntil([&] { return w.player->action == ACTION_LADDER && w.player->actionStarted; }, 600));
    w.Release("move_right");
    w.Hold("move_down");
    ASSERT_TRUE(w.TickUntil([&] { return w.player->action != ACTION_LADDER; }, 120));
    w.Release("move_down");
    EXPECT_EQ(w.player->action, ACTION_NONE);
    EXPECT_EQ(w.player->facing, 0) << "turned away from the ladder";
    EXPECT_FALSE(w.player->controlLock);
    EXPECT_FALSE(w.player->ModelFlag(MODEL_LADDER));
}

// A guard's sight reads the player's dive: lying and moving faster than sqrt(0.1) m/s.
TEST(PlayerActions, ADiveFastEnoughHidesThePlayer) {
    struct Row {
        float diveAngle;
        float speed;  // m/s
        bool hidden;
    };
    ActionCourse w;
    Player& p = *w.player;
    for (const Row row : {Row{90, 1.0f, true}, Row{-90, 0.4f, true}, Row{90, 0.3f, false}, Row{0, 2.0f, false}}) {
        p.diveAngle = row.diveAngle;
        p.body->SetLinearVelocity(phys::b2Vec2(row.speed, 0.0f));
        EXPECT_EQ(IsDivingFast(p), row.hidden) << row.diveAngle << " " << row.speed;
    }
    Enemy& guard = w.Guard(200.0f, false);
    guard.body->SetLinearVelocity(phys::b2Vec2(3.0f, 0.0f));
    EXPECT_FALSE(IsDivingFast(guard)) << "only the player dives";
}

}  // namespace
