// The player on its course: its body and rules, then scenarios played tick by tick through the
// scripted keyboard and mouse, as a person would play them.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "physics/collision_table.h"
#include "platform/gl_device.h"
#include "player_world.h"
#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/trigger_zone.h"

namespace {

// Counts how often a sound has been started. A missing sound or buffer gives -1, so a comparison
// with a real count fails instead of crashing. The cast is unchecked and holds only while the
// sound buffers are the test's FakeStaticVoice. The count runs for the whole life of the voice, so
// most tests read it before and after and compare the difference.
int Plays(Sound* sound) {
    if (!sound || !sound->buffer) return -1;
    return static_cast<FakeStaticVoice*>(sound->buffer.get())->state.plays;
}

// Adds up the comparisons as 0 or 1, so events of other kinds on the board don't disturb the
// count.
int EventsOf(const PerceptionBoard& board, int kind) {
    int n = 0;
    for (const PerceptionEvent& e : board.events) n += e.kind == kind;
    return n;
}

// The player standing still on the open floor at x (pixels), settled.
void StandOnFloor(PlayerWorld& w, float x) {
    // Positions are given to the body in metres, at 0.05 m a pixel. The 32 pixels put the body's
    // origin 1.6 m above the floor, the height at which the player rests, so it neither drops nor
    // is pushed up. The velocity is cleared as well, because moving a body does not stop it.
    w.player->body->SetXForm(phys::b2Vec2(x * 0.05f, (course::FLOOR_Y - 32) * 0.05f), 0.0f);
    w.player->body->SetLinearVelocity(phys::b2Vec2(0, 0));
    w.Frames(60);
}

}  // namespace

TEST(Player, IsBuiltWithItsBodySensorsAndFilters) {
    PlayerWorld w;
    ASSERT_NE(w.player, nullptr);
    Player& p = *w.player;
    EXPECT_EQ(p.type, ENTITY_PLAYER);
    EXPECT_EQ(w.manager->FindByType(ENTITY_PLAYER), &p);
    EXPECT_EQ(p.health, 100.0f);
    EXPECT_EQ(p.facing, 1);
    EXPECT_EQ(p.wantedWeapon, -1);
    // The comparison is exact because play has not begun and nothing has moved the ramp away from
    // normal speed.
    EXPECT_EQ(p.timeScaleRamp.currentValue, 1.0f);
    // The mass is given, not computed from the two shapes.
    EXPECT_EQ(p.body->GetMass(), 8.78f);
    EXPECT_EQ(p.body->GetInertia(), 0.0f);
    EXPECT_TRUE(p.body->IsFixedRotation());
    EXPECT_NEAR(p.body->GetPosition().x, 150 * 0.05f, 1e-5f);
    phys::b2Shape* first = p.body->GetShapeList();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNext(), nullptr);
    EXPECT_EQ(first->GetType(), phys::e_polygonShape) << "enemies' sight reads the first shape";
    EXPECT_EQ(first->GetNext()->GetType(), phys::e_circleShape);
    EXPECT_EQ(first->GetNext()->GetNext(), nullptr);
    for (phys::b2Shape* s = first; s; s = s->GetNext()) {
        // Both shapes must carry the same filter. The mask 0xFFF7 has every bit set but 0x0008, so
        // the player meets every category except that one, unless the group index decides first.
        EXPECT_EQ(s->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(s->GetFilterData().maskBits, 0xFFF7);
        EXPECT_EQ(s->GetFilterData().groupIndex, 36);
        EXPECT_FALSE(s->IsSensor());
    }
    EXPECT_EQ(p.sensors.size(), 13u);
    EXPECT_EQ(p.shapeListCapacity, 512);
    // Every animation the player plays is in the list its model read.
    for (const char* name : {"stand", "run", "crouchrun", "slow_walk", "crouch", "stealthwalk", "stealthcrouch",
                             "fly", "lie", "crawl", "jump", "airroll", "roll", "grb_k1", "weaponchange"})
        EXPECT_EQ(p.model->names.count(name), 1u) << name;
    // The live parts meet only bullets.
    for (phys::b2Body* part : p.Ragdoll()->parts) {
        EXPECT_EQ(part->GetShapeList()->GetFilterData().categoryBits, 0x2000);
        EXPECT_EQ(part->GetShapeList()->GetFilterData().maskBits, 0x4000);
    }
    // The player's equipment reaches it when play starts.
    w.Tick();
    ASSERT_EQ(p.inventory->WeaponCount(), 1);
    // Carrying is not holding: the pistol is in the list, but no weapon counts as current until
    // one is drawn.
    EXPECT_EQ(p.inventory->CurrentWeapon(), nullptr);
    // The course gives three magazines of 20 rounds: one goes into the pistol and the other two
    // make the reserve of 40.
    EXPECT_EQ(p.inventory->weapons[0]->loaded, 20);
    EXPECT_EQ(p.inventory->weapons[0]->reserve, 40);
    // Both shapes keep the mass after a tick of the real world.
    EXPECT_EQ(p.body->GetMass(), 8.78f);
}

TEST(Player, DiesOnce) {
    PlayerWorld w;
    Player& p = *w.player;
    w.Tick();
    // Earlier ticks may have put events on the board, so the test compares against this count
    // instead of expecting exactly one event in all.
    const int before = EventsOf(*w.board, PERCEPT_PLAYER_DIED);
    p.Die();
    p.Die();
    EXPECT_EQ(Plays(p.deathSound), 1);
    EXPECT_EQ(EventsOf(*w.board, PERCEPT_PLAYER_DIED) - before, 1);
    // The newest event is the last one, so this is the death just reported, as the count above has
    // confirmed.
    const PerceptionEvent& e = w.board->events.back();
    EXPECT_EQ(e.radius, 1000.0f);
    EXPECT_EQ(e.timeLeft, 2.0f);
    // Events carry pixels while the body is in metres, hence the factor of 20.
    EXPECT_NEAR(e.x, p.body->GetPosition().x * 20, 1e-3f);
    // Death clears only the mask. Category and group stay, so code that recognises the player by
    // them still does.
    for (phys::b2Shape* s = p.body->GetShapeList(); s; s = s->GetNext()) {
        EXPECT_EQ(s->GetFilterData().maskBits, 0);
        EXPECT_EQ(s->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(s->GetFilterData().groupIndex, 36);
    }
    EXPECT_TRUE(p.dead);
    // While alive the animation pose moves the ragdoll's parts; at zero the parts are left to the
    // physics and can fall.
    EXPECT_EQ(p.Ragdoll()->poseDrivesParts, 0);
    EXPECT_EQ(p.inventory->WeaponCount(), 0) << "weapons are dropped";
    // The dead player's body follows the ragdoll, which falls to the ledge.
    w.Frames(120);
    EXPECT_NEAR(p.body->GetPosition().x, p.Ragdoll()->parts[ragdoll::PART_INDEX_TORSO]->GetPosition().x, 1e-4f);
    EXPECT_TRUE(std::isfinite(p.body->GetPosition().y));
}

TEST(Player, SmallRules) {
    // Render tint: light and ambient channels add as fractions.
    struct Tint {
        uint32_t light, ambient, byte;
    };
    // The channels are added and capped at 255: 128 + 51 = 179, but 200 + 100 = 300 becomes 255.
    // Without the cap the sum would spill into the neighbouring channel of a packed colour.
    for (const Tint& t : {Tint{128, 51, 179}, Tint{200, 100, 255}, Tint{0, 0, 0}, Tint{255, 0, 255}})
        EXPECT_EQ(player::LitChannel(t.light, t.ambient), t.byte) << t.light << " + " << t.ambient;
    // Each byte is added by itself, the top one included: 0x80 + 0x33 = 0xB3, while 0xC8 + 0x64
    // passes 0xFF and is held there.
    EXPECT_EQ(player::LitColour(0x80C80000u, 0x33640000u), 0xB3FF0000u);
    // No ambient registered: white, that is untinted.
    EXPECT_EQ(player::LitColour(0x00000000u, 0xFFFFFFFFu), 0xFFFFFFFFu);
    // The red flash.
    struct Flash {
        float flash;
        uint32_t alpha;
    };
    // A flash of 1 gives 127 and a flash of 3 is capped at 255. Negative values and NaN must give
    // 0, since converting either to an unsigned number would otherwise be undefined.
    for (const Flash& f : {Flash{3, 255}, Flash{0, 0}, Flash{1, 127}, Flash{-0.5f, 0}, Flash{NAN, 0}})
        EXPECT_EQ(player::FlashAlpha(f.flash), f.alpha) << f.flash;
    // The ground cast used.
    struct Cast {
        float left, centre, right;
        int used;
    };
    // The result indexes left, centre and right as 0, 1 and 2. It is not simply the shortest cast:
    // 0.3, 0.5, 0.7 takes the centre although the left is shorter, and three equal casts take the
    // right. Keep these ties when changing the rule, as the body's height rests on the cast
    // chosen.
    for (const Cast& c : {Cast{0.3f, 0.5f, 0.7f, 1}, Cast{0.4f, 0.4f, 0.4f, 2}, Cast{0.3f, 0.4f, 0.4f, 0},
                          Cast{2, 2, 0.4f, 2}, Cast{0.4f, 2, 2, 0}})
        EXPECT_EQ(player::ChooseGroundCast(c.left, c.centre, c.right), c.used)
            << c.left << " " << c.centre << " " << c.right;
    // Damage by part at 5 m/s (an amount of 2).
    struct Hit {
        int part;
        float damage;
    };
    // Parts are single bits, and the factor multiplies the amount of 2, so a factor of 4 gives the
    // 8 for part 1. The bit 64 and the combined value 3 match no damaging part and give 0.
    for (const Hit& h : {Hit{1, 8}, Hit{2, 6}, Hit{4, 4}, Hit{8, 4}, Hit{16, 4}, Hit{32, 2}, Hit{64, 0}, Hit{3, 0}})
        EXPECT_EQ(2.0f * player::DamageFactor(h.part), h.damage) << h.part;
    // Footsteps by mode.
    struct Steps {
        int mode;
        bool holding;
        float volume, first, second;
    };
    // Holding someone overrides the mode: the last row asks for normal movement but gets the
    // volume and frames of the slow walk. Stealth keeps its step frames and is silenced by volume
    // alone.
    for (const Steps& s : {Steps{MOVE_NORMAL, false, 300, 10, 30}, Steps{MOVE_SLOW, false, 100, 40, 79},
                           Steps{MOVE_CROUCH, false, 100, 10, 30}, Steps{MOVE_STEALTH, false, 0, 10, 30},
                           Steps{MOVE_NORMAL, true, 100, 40, 79}}) {
        const player::Footsteps f = player::FootstepsOf(s.mode, s.holding);
        EXPECT_EQ(f.volume, s.volume) << s.mode;
        EXPECT_EQ(f.firstFrame, s.first) << s.mode;
        EXPECT_EQ(f.secondFrame, s.second) << s.mode;
    }
    // The arm correction never turns a shoulder-point cursor into NaN.
    for (float d : {0.0f, -1.0f, NAN, INFINITY}) {
        // For a distance that is zero, negative, NaN or infinite the angle must come back exactly
        // as it went in, so the arm keeps its aim and no bad value reaches the ragdoll.
        const float arm = player::ArmAngle(0.3f, d, phys::b2Vec2(11.9f, -2.0f), true);
        EXPECT_EQ(arm, 0.3f) << d;
    }
    // Here the distance 1 is valid but far shorter than the 11.9 of the vector. Only a finite
    // result is required, not an unchanged one.
    EXPECT_TRUE(std::isfinite(player::ArmAngle(0.3f, 1.0f, phys::b2Vec2(11.9f, -2.0f), false)));
}

TEST(Player, HudShowsTheWantedWeaponBetweenItsNeighbours) {
    PlayerWorld w;
    Player& p = *w.player;
    // Before the first tick the inventory is empty, so the ring of choices holds only the bare
    // hands and all three lines show them.
    EXPECT_EQ(p.HudLine(0), "- hands -");
    EXPECT_EQ(p.HudLine(1), "- hands -");
    EXPECT_EQ(p.HudLine(2), "- hands -");
    w.Tick();  // the pistol arrives
    EXPECT_EQ(p.HudLine(0), "- 20 / 20 - 40 / 120 - Pistol -");
    EXPECT_EQ(p.HudLine(1), "- hands -");
    EXPECT_EQ(p.HudLine(2), "- 20 / 20 - 40 / 120 - Pistol -");
    // Only the choice changes here and nothing is drawn, which shows that the lines follow the
    // wanted weapon and not the one in the hand.
    p.wantedWeapon = 0;
    EXPECT_EQ(p.HudLine(0), "- hands -");
    EXPECT_EQ(p.HudLine(1), "- 20 / 20 - 40 / 120 - Pistol -");
    EXPECT_EQ(p.HudLine(2), "- hands -");
    // On the real device: a flash of 3 covers the screen in opaque red (the lines sit at the top).
    p.damageFlash = 3;
    Renderer& renderer = *w.app().renderer;
    ASSERT_EQ(renderer.BeginFrame(), 1);
    renderer.SetCameraMode(CAMERA_WORLD);
    w.manager->RenderAll();
    renderer.SetCameraMode(CAMERA_SCREEN);
    w.manager->RenderHUDAll();
    uint32_t width = 0, height = 0;
    renderer.GetBackBufferSize(width, height);
    GlDevice& device = *renderer.GetDevice();
    // The point lies a quarter across and three quarters down, clear of the text. The mask drops
    // the alpha byte so that only the colour is compared. The pixel is read before EndFrame, while
    // the picture is still in the back buffer.
    EXPECT_EQ(device.ReadPixels(device.GetBackBuffer(), int(width) / 4, int(height) * 3 / 4, 1, 1).at(0) & 0xFFFFFF,
              player::FLASH_RGB);
    renderer.EndFrame();
    // Without a flash the HUD leaves the picture as the world pass drew it.
    p.damageFlash = 0;
    ASSERT_EQ(renderer.BeginFrame(), 1);
    renderer.SetCameraMode(CAMERA_SCREEN);
    w.manager->RenderHUDAll();
    EXPECT_NE(device.ReadPixels(device.GetBackBuffer(), int(width) / 4, int(height) * 3 / 4, 1, 1).at(0) & 0xFFFFFF,
              player::FLASH_RGB);
    renderer.EndFrame();
}

TEST(Player, StandsOnItsProbe) {
    PlayerWorld w;
    Player& p = *w.player;
    // From its record over the ledge it settles on it, and stays 1.6 m above it.
    w.Frames(300);
    EXPECT_NEAR(w.Y(), course::LEDGE_Y - 32, 0.2f);
    EXPECT_GT(p.groundTimer, 0.0f);
    // Settling once is not enough: the height is checked after every frame, so a slow sink or a
    // bobbing on the ground probe fails at the frame where it begins.
    for (int i = 0; i < 300; ++i) {
        w.Frame();
        ASSERT_NEAR(w.Y(), course::LEDGE_Y - 32, 0.2f) << "tick " << w.ticks;
    }
    EXPECT_NEAR(w.X(), 150, 0.5f);
    EXPECT_EQ(p.health, 100.0f);
}

TEST(Player, RunsAt350PixelsPerGameSecond) {
    PlayerWorld w;
    StandOnFloor(w, 600);
    w.Hold("move_right");
    w.Frames(30);  // up to speed
    const float x0 = w.X();
    const double t0 = w.GameTime();
    w.Frames(120);
    // The body's velocity is 1.75 m/s, or 35 pixels per physics second, yet it covers 350 pixels
    // in a game second. The physics therefore advances about ten times as fast as the game clock,
    // and velocities can't be turned into pixels per game second by the factor of 20 alone.
    EXPECT_NEAR((w.X() - x0) / (w.GameTime() - t0), 350.0, 3.0);
    EXPECT_EQ(w.player->facing, 1);
    EXPECT_NEAR(w.Y(), course::FLOOR_Y - 32, 0.2f);
    w.Release("move_right");
    w.Hold("move_left");
    w.Frames(60);
    EXPECT_EQ(w.player->facing, 0);
    EXPECT_NEAR(w.player->body->GetLinearVelocity().x, -1.75f, 1e-4f);
}

TEST(Player, JumpsAbout54PixelsAndLandsWithATwoStepNoise) {
    PlayerWorld w;
    StandOnFloor(w, 600);
    Player& p = *w.player;
    const float ground = w.Y();
    const double t0 = w.GameTime();
    w.Tap("jump");
    // The push-off is heard too (the ground timer still runs when the jump asks for the thud);
    // what follows is the landing's.
    float top = ground;
    // Waits until the body is 40 pixels up before taking the sound counts. This leaves the
    // push-off's thud out of them and also makes sure that the ground timer has run out, since the
    // next wait takes a running timer as the landing.
    ASSERT_TRUE(w.TickUntil([&] { return w.Y() < ground - 40; }, 600));
    const int steps0 = Plays(p.stepSounds[0]), steps1 = Plays(p.stepSounds[1]);
    ASSERT_TRUE(w.TickUntil([&] {
        // The y axis points down, so the highest point of the jump is the smallest y.
        top = std::fmin(top, w.Y());
        return p.groundTimer > 0;
    }, 600));
    EXPECT_NEAR(ground - top, 54.0f, 2.0f);
    EXPECT_NEAR(w.GameTime() - t0, 0.66, 0.02);
    EXPECT_EQ(Plays(p.stepSounds[0]) - steps0, 1);
    EXPECT_EQ(Plays(p.stepSounds[1]) - steps1, 1);
    ASSERT_FALSE(w.board->events.empty());
    EXPECT_EQ(w.board->events.back().kind, PERCEPT_PLAYER_NOISE);
    EXPECT_EQ(w.board->events.back().radius, 400.0f);
}

TEST(Player, SecondJumpWithinAHundredthOfASecondIsRefused) {
    PlayerWorld w;
    StandOnFloor(w, 600);
    Player& p = *w.player;
    // In slow motion two ticks are 2/480 s: the key can be pressed again within 0.01 s.
    p.slowMotionTimer = 100;
    // Writing the current value skips the gradual change to slow motion, and the long timer keeps
    // it from ending during the test. The two frames that follow let the new scale reach the
    // application.
    p.timeScaleRamp.currentValue = player::SLOW_TIME_SCALE;
    w.Frames(2);
    ASSERT_EQ(w.app().timeScale, 0.25);
    w.Tap("jump");
    const float vy = p.body->GetLinearVelocity().y;
    EXPECT_LT(vy, -1.5f);
    w.Tap("jump");
    // The delay still running confirms that the second press came inside the window; without this
    // check the test could pass for a press that was merely ignored.
    EXPECT_GT(p.groundProbeDelay, 0.0f);
    // The tolerance of 0.05 leaves room for gravity between the two readings but not for another
    // push.
    EXPECT_NEAR(p.body->GetLinearVelocity().y, vy, 0.05f) << "no second push of 1.64 m/s";
}

namespace {

// Unlike Plays, this and BaseFrequency dereference the sound and its buffer without a check, so
// they may be called only for sounds known to be loaded.
unsigned Frequency(Sound* sound) { return static_cast<FakeStaticVoice*>(sound->buffer.get())->state.frequency; }
unsigned BaseFrequency(Sound* sound) {
    return static_cast<FakeStaticVoice*>(sound->buffer.get())->state.baseFrequency;
}

// Running right on the floor from x, at full speed.
void RunRight(PlayerWorld& w, float x) {
    StandOnFloor(w, x);
    // The key stays down on return. The body keeps running through whatever the caller does next,
    // and a caller that sets its own velocity must release the key first.
    w.Hold("move_right");
    w.Frames(20);
}

}  // namespace

TEST(Player, CrouchPressedInTheAirRollsOnLanding) {
    PlayerWorld w;
    Player& p = *w.player;
    RunRight(w, 400);
    const float ground = w.Y();
    w.Tap("jump");
    // Waits for a height of 25 pixels so that crouch is pressed in flight. Pressed on the ground
    // it would change the way of moving instead of asking for a roll.
    ASSERT_TRUE(w.TickUntil([&] { return w.Y() < ground - 25; }, 200));
    w.Hold("crouch");
    // An action is first set and then started on a later step, so the roll's duration is measured
    // from the start and not from the request.
    ASSERT_TRUE(w.TickUntil([&] { return p.action == ACTION_ROLL && p.actionStarted; }, 400));
    const double start = w.GameTime();
    w.Tick();
    EXPECT_NEAR(p.body->GetLinearVelocity().x, 1.2f, 1e-4f);
    ASSERT_TRUE(w.TickUntil([&] {
        // The roll moves at its own 1.2 m/s, neither keeping the run's 1.75 nor slowing down. The
        // test of the action keeps the last pass, when the roll has just ended and the speed is
        // already 0.5, out of this check.
        if (p.action == ACTION_ROLL) { EXPECT_NEAR(p.body->GetLinearVelocity().x, 1.2f, 1e-4f) << w.ticks; }
        return p.action != ACTION_ROLL;
    }, 400));
    EXPECT_NEAR(w.GameTime() - start, 0.65, 0.02);
    EXPECT_NEAR(p.body->GetLinearVelocity().x, 0.5f, 1e-4f);
    EXPECT_FALSE(p.controlLock);
}

TEST(Player, ForwardDiveSlowsTheGameForAGameSecond) {
    PlayerWorld w;
    Player& p = *w.player;
    RunRight(w, 400);
    const float vy = p.body->GetLinearVelocity().y;
    w.Tap("shoot_dodge");
    EXPECT_EQ(p.diveAngle, 90.0f);
    EXPECT_TRUE(p.controlLock);
    // The push is the impulse over the mass, upwards and so negative: 10 / 8.78 is about 1.14 m/s.
    // The speed along the floor is left as it was.
    EXPECT_NEAR(p.body->GetLinearVelocity().y - vy, -10 / 8.78f, 0.02f) << "impulse 10";
    EXPECT_NEAR(p.body->GetLinearVelocity().x, 1.75f, 0.01f);
    const double dive = w.GameTime();
    Sound* step = p.stepSounds[0];
    ASSERT_TRUE(w.TickUntil([&] { return w.app().timeScale == 0.25; }, 600));
    EXPECT_NEAR(w.GameTime() - dive, 0.15, 0.01);
    EXPECT_EQ(Frequency(step), unsigned(BaseFrequency(step) * 0.25f)) << "sounds slow down with the game";
    ASSERT_TRUE(w.TickUntil([&] { return w.app().timeScale == 1.0; }, 2000));
    // This is the 0.15 s before the scale reached 0.25 plus one second of slow motion. Game time
    // itself runs at a quarter speed then, so that second takes four times the usual number of
    // ticks, which is why the limit is so high.
    EXPECT_NEAR(w.GameTime() - dive, 1.15, 0.02);
    EXPECT_EQ(Frequency(step), BaseFrequency(step));
    EXPECT_NEAR(p.bodyAngle.currentValue, 1.5707964f, 1e-4f) << "lying at +90";
}

TEST(Player, GetUpIsRefusedWhileSlidingFast) {
    PlayerWorld w;
    Player& p = *w.player;
    RunRight(w, 400);
    w.Tap("shoot_dodge");
    // With the key released, running can't overwrite the speeds set by hand below.
    w.Release("move_right");
    w.Frames(20);
    ASSERT_EQ(p.diveAngle, 90.0f);
    ASSERT_GT(p.slowMotionTimer, 0.0f);
    p.body->SetLinearVelocity(phys::b2Vec2(1.5f, 0));
    w.Tap("shoot_dodge");
    EXPECT_EQ(p.diveAngle, 90.0f) << "refused above 1.2 m/s";
    w.Tick();  // the key is seen up before the next press
    p.body->SetLinearVelocity(phys::b2Vec2(1.1f, 0));
    w.Tap("shoot_dodge");
    EXPECT_EQ(p.diveAngle, 0.0f);
    EXPECT_FALSE(p.controlLock);
    // The timer is cleared at once, but the scale returns through its ramp, so only the ramp's
    // target can be checked here.
    EXPECT_EQ(p.slowMotionTimer, 0.0f) << "slow motion ends at once";
    EXPECT_EQ(p.timeScaleRamp.targetValue, 1.0f);
}

TEST(Player, BackwardDiveTurnsToACursorBehind) {
    struct Row {
        int cursorX;
        float diveAngle;
        int facing;
        bool jumps;
    };
    // The player runs right. A cursor at 0 is behind it: it turns to the left, dives at +90 and is
    // pushed up by an impulse of 6, about 0.68 m/s. A cursor at 639 is ahead: it keeps facing
    // right and goes down on its back at -90 without a push.
    for (const Row& row : {Row{0, 90.0f, 0, true}, Row{639, -90.0f, 1, false}}) {
        PlayerWorld w;
        Player& p = *w.player;
        w.Cursor(row.cursorX, 240);
        RunRight(w, 800);
        const float vy = p.body->GetLinearVelocity().y;
        w.Tap("move_down");
        EXPECT_EQ(p.diveAngle, row.diveAngle) << row.cursorX;
        EXPECT_EQ(p.facing, row.facing) << row.cursorX;
        EXPECT_TRUE(p.ModelFlag(MODEL_LIE));
        EXPECT_NEAR(p.body->GetLinearVelocity().y - vy, row.jumps ? -6 / 8.78f : 0.0f, 0.02f) << row.cursorX;
        EXPECT_EQ(p.slowMotionTimer > 0, true);
    }
}

TEST(Player, LongFallsHurt) {
    struct Row {
        float height;
        float healthLeft;  // -1: dead
    };
    // Heights are pixels above the standing position. A fall of 200 costs nothing, 300 costs about
    // 40 health and 600 kills, so the damage starts at some height between the first two.
    for (const Row& row : {Row{200, 100}, Row{300, 60}, Row{600, -1}}) {
        PlayerWorld w;
        Player& p = *w.player;
        StandOnFloor(w, 1000);
        p.body->SetXForm(phys::b2Vec2(1000 * 0.05f, (course::FLOOR_Y - 32 - row.height) * 0.05f), 0);
        p.body->SetLinearVelocity(phys::b2Vec2(0, 0));
        w.Frames(600);
        if (row.healthLeft < 0) {
            EXPECT_TRUE(p.dead) << row.height;
            // A dead body follows its ragdoll and does not stand, so the health and height checks
            // below don't apply to it.
            continue;
        }
        EXPECT_FALSE(p.dead);
        EXPECT_NEAR(p.health, row.healthLeft, 3.0f) << row.height;
        EXPECT_NEAR(w.Y(), course::FLOOR_Y - 32, 0.2f);
    }
}

namespace {

// Counts smoke by the plays of its sound, which serves as a sign that a bullet struck something.
// The smoke effect must be registered, since the result of Find is used unchecked.
int SmokeBursts(PlayerWorld& w) { return Plays(w.effects->Find(HIT_SMOKE)->sound); }

int ShotsHeard(PlayerWorld& w, float radius) {
    int n = 0;
    for (const PerceptionEvent& e : w.board->events) n += e.kind == PERCEPT_PLAYER_SHOT && e.radius == radius;
    return n;
}

// The cursor on the screen over a world point, with the camera centred on the focus it leads to:
// the world cursor is the body's point plus 1.5 times the cursor's distance from the centre.
void CursorAt(PlayerWorld& w, float worldX, float worldY) {
    // Solves that relation for the cursor: a point 300 pixels right of the body needs a cursor 200
    // pixels right of the centre, at 520. Rounding to whole pixels moves the aim by up to 0.75
    // world pixels. The result fits the body's position at this moment, so call it again after the
    // player moves.
    const float x = 320 + (worldX - w.X()) / 1.5f, y = 240 + (worldY - w.Y()) / 1.5f;
    w.Cursor(int(std::lround(x)), int(std::lround(y)));
}

}  // namespace

TEST(Player, DrawsFiresAndReloadsAtTheWall) {
    PlayerWorld w;
    Player& p = *w.player;
    StandOnFloor(w, course::WALL_LEFT - 200);
    // The aim is one pixel inside the wall, so the line of fire crosses its face. From 200 pixels
    // away this puts the cursor near (454, 221), almost level.
    CursorAt(w, course::WALL_LEFT + 1, course::FLOOR_Y - 60);
    w.Frames(30);
    ASSERT_EQ(p.inventory->WeaponCount(), 1);
    // The wheel with bare hands only chooses; the first "attack" draws, the second fires.
    w.Wheel(true);
    w.Tick();
    EXPECT_EQ(p.wantedWeapon, 0);
    EXPECT_EQ(p.inventory->CurrentWeapon(), nullptr);
    w.Tap("attack");
    EXPECT_EQ(p.action, ACTION_SELECT_WEAPON);
    Weapon* pistol = p.inventory->weapons[0];
    EXPECT_EQ(pistol->loaded, 20) << "drawing fires nothing";
    // The pistol is in the hand only from partway through the drawing animation, and the frames
    // after this let the animation end, so that the next press fires.
    ASSERT_TRUE(w.TickUntil([&] { return p.inventory->CurrentWeapon() == pistol; }, 240));
    w.Frames(60);
    const int smoke = SmokeBursts(w);
    w.Tap("attack");
    EXPECT_EQ(pistol->loaded, 19);
    EXPECT_EQ(ShotsHeard(w, 900), 1);
    w.Frames(60);
    EXPECT_EQ(SmokeBursts(w) - smoke, 1) << "the bullet hit the wall";
    EXPECT_EQ(p.health, 100.0f) << "its own bullet never hits the player";
    EXPECT_EQ(p.damageFlash, 0.0f);
    // A reload fills the magazine and holds the next shot for a second.
    w.Tap("reload");
    w.Tick();
    EXPECT_EQ(pistol->loaded, 20);
    // A reload takes just the rounds that are missing: one was fired, so the reserve falls from 40
    // to 39 and the loaded count returns to 20.
    EXPECT_EQ(pistol->reserve, 39);
    const double reloaded = w.GameTime();
    // Presses again and again, with a tick between so that each counts as a new press, and
    // requires that none fires. Stopping at 0.95 s leaves a margin before the full second.
    while (w.GameTime() - reloaded < 0.95) {
        w.Tap("attack");
        w.Tick();
        ASSERT_EQ(pistol->loaded, 20) << w.GameTime() - reloaded;
    }
    w.Frames(10);
    w.Tap("attack");
    EXPECT_EQ(pistol->loaded, 19);
}

namespace {

// A sensor bullet of another shooter flying at `vx` m/s level through the part's centre.
struct Shot {
    // The body's user data points at this member, so the Shot must stay at its address and alive
    // while the world steps. A copy would leave the body pointing at the original.
    BodyUserData shooter{"bullet", nullptr, nullptr, BODY_BULLET};
    phys::b2Body* body = nullptr;
    Shot(PlayerWorld& w, phys::b2Vec2 target, float vx, bool box) {
        phys::b2BodyDef def;
        // Starts half a metre short of the target, on the side the bullet comes from, so that it
        // flies into the part instead of beginning inside it.
        def.position.Set(target.x - (vx > 0 ? 0.5f : -0.5f), target.y);
        def.userData = &shooter;
        def.isBullet = true;
        body = w.app().physics->world->CreateBody(&def);
        phys::b2CircleDef circle;
        circle.radius = 0.05f;
        phys::b2PolygonDef square;
        square.SetAsBox(0.05f, 0.05f);
        // Both branches are references to the common base, so the settings below land in the
        // chosen definition itself and CreateShape still sees its full type and size.
        phys::b2ShapeDef& shape = box ? static_cast<phys::b2ShapeDef&>(square) : circle;
        shape.density = 1.0f;
        shape.isSensor = true;
        shape.filter = collision::Filter(collision::CATEGORY_BULLET, collision::MASK_NEW_BULLET, 0);
        body->CreateShape(&shape);
        // A Box2D body without mass is static and would ignore its velocity. The density set above
        // gives even this sensor shape a mass.
        body->SetMassFromShapes();
        body->SetLinearVelocity(phys::b2Vec2(vx, 0));
        w.bodies.push_back(body);
    }
};

}  // namespace

TEST(Player, BulletsHurtByPartOnceAndPushAlongTheShot) {
    struct Row {
        int part;  // ragdoll part index
        float damage;
        int ticksPerFrame;
        float vx;
        bool box;
        bool godMode;
    };
    const Row rows[] = {
        {ragdoll::PART_INDEX_HEAD, 8, 1, 5, false, false},
        {ragdoll::PART_INDEX_HEAD, 8, 2, 5, false, false},
        {ragdoll::PART_INDEX_HEAD, 8, 3, 5, false, false},
        {ragdoll::PART_INDEX_TORSO, 6, 2, -5, false, false},
        {ragdoll::PART_INDEX_TORSO, 6, 3, 5, true, false},
        {ragdoll::PART_INDEX_FRONT_FOOT, 2, 2, -5, true, false},
        {ragdoll::PART_INDEX_HEAD, 0, 2, 5, false, true},
    };
    for (const Row& row : rows) {
        PlayerWorld w;
        Player& p = *w.player;
        StandOnFloor(w, 1000);
        w.ticksPerFrame = row.ticksPerFrame;
        p.godMode = row.godMode;
        Shot shot(w, p.Ragdoll()->parts[row.part]->GetPosition(), row.vx, row.box);
        const float vx0 = p.body->GetLinearVelocity().x;
        float pushed = 0, flash = 0;
        // Stops at the tick of the hit, so the push and the flash are read before walking control
        // and fading change them. With god mode the health never falls and the loop runs its full
        // three frames.
        for (int i = 0; i < 3 * row.ticksPerFrame && p.health == 100.0f; ++i) {
            w.Tick();
            pushed = p.body->GetLinearVelocity().x - vx0;
            flash = p.damageFlash;
        }
        // As a bullet pool does, the bullet is parked after its first contact.
        shot.body->SetLinearVelocity(phys::b2Vec2(0, 0));
        shot.body->SetXForm(phys::b2Vec2(10, -100), 0);
        w.app().physics->ClearContacts();
        // Further frames with the bullet gone show that the one contact is not charged again,
        // whether a frame holds one, two or three ticks.
        w.Frames(6);
        EXPECT_NEAR(100.0f - p.health, row.damage, 0.01f)
            << "part " << row.part << " at " << row.ticksPerFrame << " ticks per frame";
        if (row.godMode) continue;
        // The push follows the bullet's direction: 5 * 0.25 / 8.78 is about 0.14 m/s, and negative
        // for a shot from the right. It does not depend on the part that was hit.
        EXPECT_NEAR(pushed, row.vx * 0.25f / 8.78f, 0.01f) << "part " << row.part;
        EXPECT_NEAR(flash, 0.2f, 0.01f);
    }
}

namespace {

// A block of the level over x0..x1, y0..y1 (pixels), added as the map editor adds one.
Block* AddBox(PlayerWorld& w, float x0, float y0, float x1, float y1, int flags, const std::string& properties = "#") {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string problem;
    Block* block = w.level->AddBlock(BlockOf(4, corners, flags, w.texture, properties), &problem);
    // An ASSERT can't be used in a function that returns a value, so a refused block is reported
    // here and null is still returned. Callers that use the block must check it.
    EXPECT_NE(block, nullptr) << problem;
    return block;
}

// A named entity that counts its activations, in frames.
class CountingTarget : public Entity {
public:
    // The name is what lets the mission zone find this entity, so it has to be set before the
    // player enters.
    CountingTarget(Application& app, PlayerWorld& w) : Entity(app), world(w) { name = MISSION_ENTITY_NAME; }
    bool Activate(Entity*) override {
        // Ticks of the same frame store the same number, so repeated activations within a frame
        // remain visible as duplicates.
        frames.push_back(world.ticks / world.ticksPerFrame);
        return false;
    }
    PlayerWorld& world;
    std::vector<int> frames;
};

}  // namespace

TEST(Player, JumpingBesideAStaticCrateClimbsIt) {
    // The crate is the same in both rounds except for the rigid flag. Without it the player
    // climbs; with it the crate can be a moving body, and the jump must not take it as a target.
    for (int flags : {int(BLOCK_SOLID), BLOCK_SOLID | BLOCK_RIGID}) {
        PlayerWorld w;
        Player& p = *w.player;
        Block* crate = AddBox(w, 1000, course::FLOOR_Y - 40, 1040, course::FLOOR_Y, flags);
        ASSERT_NE(crate, nullptr);
        StandOnFloor(w, 1000 - 17);
        w.Tap("jump");
        // The climb itself is still to come: it ends as it starts, its target kept.
        w.Frames(60);
        // The target shape outlasts the action, so it still names what was climbed after the
        // action has ended. The null check comes first because a refused climb may leave no target
        // at all.
        const bool climbed = p.actionTargetShape && p.actionTargetShape->GetBody() == crate->body;
        EXPECT_EQ(climbed, flags == BLOCK_SOLID) << "flags " << flags;
    }
}

TEST(Player, MissionZoneReactsOnlyOnEntry) {
    PlayerWorld w;
    Player& p = *w.player;
    auto* target = static_cast<CountingTarget*>(w.manager->Add(new CountingTarget(w.app(), w)));
    AddBox(w, 900, 300, 1100, course::FLOOR_Y, BLOCK_TRIGGER_MISSION_COMPLETED);
    StandOnFloor(w, 700);
    target->frames.clear();
    // Walk in and stop; the entry is noticed.
    w.Hold("move_right");
    ASSERT_TRUE(w.TickUntil([&] { return !target->frames.empty(); }, 600));
    w.Release("move_right");
    w.Frames(60);
    EXPECT_NEAR(p.body->GetLinearVelocity().x, 0.0f, 0.01f);
    // Standing inside for 120 ticks, refiltered every tick, is no new entry.
    target->frames.clear();
    w.Frames(60);
    // Rules out the easy way to pass: a player that had slid out of the zone would cause no
    // activations either.
    EXPECT_LT(w.X(), 1100 - 16.0f) << "still inside";
    EXPECT_TRUE(target->frames.empty()) << target->frames.size() << " activations while standing";
}

namespace {

// The player standing with the level's pistol and a second weapon carried, bare-handed.
Weapon* GiveSecondWeapon(PlayerWorld& w) {
    // The manager takes a plain pointer, so release gives up the smart pointer's hold and the
    // weapon is not deleted at the end of the line. The level's pistol must already have arrived
    // through a tick, or the new weapon would not get index 1.
    Weapon* smg = static_cast<Weapon*>(w.manager->Add(MakeWeapon(w.app(), WP_SMG, 2).release()));
    EXPECT_TRUE(w.player->inventory->AddWeapon(smg));
    return smg;
}

}  // namespace

TEST(Player, WeaponKeys) {
    PlayerWorld w;
    Player& p = *w.player;
    StandOnFloor(w, 800);
    GiveSecondWeapon(w);
    ASSERT_EQ(p.inventory->WeaponCount(), 2);
    // The wheel wraps through hands, 0, 1; bare-handed it only chooses.
    struct Turn {
        int from;
        bool next;
        int to;
    };
    // The ring is -1 (hands), 0, 1 and back to -1. The turns cover both wraps and a plain step
    // each way, and each sets its own start, so one failing row does not upset the next.
    for (const Turn& turn : {Turn{1, true, -1}, Turn{-1, true, 0}, Turn{-1, false, 1}, Turn{0, false, -1}}) {
        p.wantedWeapon = turn.from;
        w.Wheel(turn.next);
        w.Tick();
        EXPECT_EQ(p.wantedWeapon, turn.to) << turn.from << (turn.next ? " next" : " prev");
        EXPECT_EQ(p.inventory->CurrentWeapon(), nullptr);
        w.Tick();
    }
    // A weapon carried but not chosen: "attack" punches; lying, it does nothing.
    p.wantedWeapon = -1;
    w.Tap("attack");
    EXPECT_EQ(p.lastStartedAction, ACTION_PUNCH);
    w.Tick();
    // The record of the last action is cleared so that the punch above can't be mistaken for a new
    // one; the dive angle alone then makes the player count as lying.
    p.lastStartedAction = ACTION_NONE;
    p.diveAngle = 90;
    w.Tap("attack");
    EXPECT_EQ(p.lastStartedAction, ACTION_NONE);
    EXPECT_EQ(p.inventory->CurrentWeapon(), nullptr);
    p.diveAngle = 0;
    w.Frames(60);
    // On a ladder the wheel and the holster act at once, without the change animation. The ladder
    // is held where the player stands.
    p.actionTarget.position = p.body->GetPosition();
    p.actionTargetShape = nullptr;
    p.action = ACTION_LADDER;
    p.actionStarted = true;
    p.wantedWeapon = 0;
    w.Tap("attack");
    EXPECT_EQ(p.inventory->CurrentWeapon(), p.inventory->weapons[0]) << "drawn at once on a ladder";
    EXPECT_EQ(p.weaponReady, 5.0f);
    // The ladder state is set again before the second tick, because the state made by hand has no
    // ladder shape behind it to keep it going.
    p.action = ACTION_LADDER;
    p.actionStarted = true;
    w.Wheel(true);
    w.Tick();
    EXPECT_EQ(p.inventory->CurrentWeapon(), p.inventory->weapons[1]);
    // Off the ladder a change waits for the animation's middle.
    p.action = ACTION_NONE;
    w.Frames(10);
    w.Tap("holster");
    EXPECT_EQ(p.action, ACTION_HOLSTER);
    // The weapon stops being ready the moment the holster is pressed, though it stays in the hand
    // until the middle of the animation, so it can't be used in between.
    EXPECT_EQ(p.weaponReady, 0.0f);
    EXPECT_EQ(p.inventory->CurrentWeapon(), p.inventory->weapons[1]);
    ASSERT_TRUE(w.TickUntil([&] { return p.inventory->CurrentWeapon() == nullptr; }, 240));
    // Dropping the chosen weapon wraps the choice.
    p.wantedWeapon = 1;
    p.inventory->Select(1);
    p.weaponReady = 5;
    w.Tap("wp_drop");
    EXPECT_EQ(p.inventory->WeaponCount(), 1);
    // With one weapon left the only valid index is 0, so the chosen index 1 would point past the
    // end; it wraps to the hands instead.
    EXPECT_EQ(p.wantedWeapon, -1);
    EXPECT_EQ(p.weaponReady, 0.0f);
}

TEST(Player, MuzzleLinePassesThroughTheCursor) {
    struct Row {
        int facing;
        int cursorX, cursorY;
    };
    const Row rows[] = {{1, 500, 240}, {1, 400, 100}, {1, 630, 470}, {1, 340, 230},
                        {0, 140, 240}, {0, 250, 80},  {0, 10, 400},  {0, 300, 225}};
    PlayerWorld w;
    Player& p = *w.player;
    StandOnFloor(w, 1000);
    p.wantedWeapon = 0;
    w.Tap("attack");  // draw the pistol
    ASSERT_TRUE(w.TickUntil([&] { return p.inventory->CurrentWeapon() != nullptr; }, 240));
    Weapon& pistol = *p.inventory->CurrentWeapon();
    for (const Row& row : rows) {
        p.facing = row.facing;
        w.Cursor(row.cursorX, row.cursorY);
        w.Frames(30);
        // Turns the screen position into a world one: the camera's focus lies at the centre (320,
        // 240) of the screen. The frames before this let the camera and the arm come to rest for
        // the new cursor.
        const float cursorX = row.cursorX + p.cameraFocus[0] - 320, cursorY = row.cursorY + p.cameraFocus[1] - 240;
        const phys::b2Vec2 muzzle = pistol.MuzzlePoint();
        const float a = pistol.ShotAngle(0);
        // Distance from the cursor to the line through the muzzle along the shot.
        const float dx = cursorX - muzzle.x, dy = cursorY - muzzle.y;
        // The cross product with the unit vector (cos a, sin a) is the distance from the line.
        // With a = 0 and a cursor 100 ahead and 0.3 below, it is 0.3. A line has no direction, so
        // a shot pointing straight away from the cursor would also give a small value; the dot
        // product below excludes that.
        const float off = std::fabs(dx * std::sin(a) - dy * std::cos(a));
        EXPECT_LT(off, 0.5f) << row.cursorX << "," << row.cursorY << " facing " << row.facing;
        EXPECT_GT(dx * std::cos(a) + dy * std::sin(a), 0.0f) << "the cursor lies ahead of the muzzle";
    }
    // The cursor next to the shoulder: every value stays finite.
    p.facing = 1;
    const phys::b2Vec2 shoulder = p.Ragdoll()->joints[ragdoll::JOINT_FRONT_SHOULDER]->GetAnchor1();
    w.Cursor(int(std::lround(320 + (shoulder.x * 20 - w.X()) / 1.5f)),
             int(std::lround(240 + (shoulder.y * 20 - w.Y()) / 1.5f)));
    w.Frames(30);
    for (phys::b2Body* part : p.Ragdoll()->parts) {
        EXPECT_TRUE(std::isfinite(part->GetAngle()));
        EXPECT_TRUE(std::isfinite(part->GetPosition().x));
    }
    EXPECT_TRUE(std::isfinite(pistol.ShotAngle(0)));
}

TEST(Player, FootstepsByMode) {
    struct Row {
        const char* keys[2];
        int mode;
        float radius;  // 0: silent
    };
    const Row rows[] = {
        {{nullptr, nullptr}, MOVE_NORMAL, 300},
        {{"slow_move", nullptr}, MOVE_SLOW, 100},
        {{"crouch", nullptr}, MOVE_CROUCH, 100},
        {{"crouch", "slow_move"}, MOVE_STEALTH, 0},
    };
    for (const Row& row : rows) {
        PlayerWorld w;
        Player& p = *w.player;
        StandOnFloor(w, 400);
        for (const char* key : row.keys)
            if (key) w.Hold(key);
        w.Frames(20);
        ASSERT_EQ(p.moveMode, row.mode);
        w.Hold("move_right");
        w.Frames(30);
        const int left = Plays(p.stepSounds[0]), right = Plays(p.stepSounds[1]);
        // Cleared after the run is up to speed, so noises from starting to move don't mix with the
        // steady steps counted below.
        w.board->events.clear();
        w.Frames(240);  // two game seconds
        const int steps = Plays(p.stepSounds[0]) - left + Plays(p.stepSounds[1]) - right;
        int noises = 0;
        for (const PerceptionEvent& e : w.board->events)
            if (e.kind == PERCEPT_PLAYER_NOISE) {
                ++noises;
                EXPECT_EQ(e.radius, row.radius) << row.mode;
            }
        if (row.radius == 0) {
            EXPECT_EQ(steps, 0) << "sneaking is silent";
            EXPECT_EQ(noises, 0);
            continue;
        }
        // Two steps a loop: 40 frames (run, crouch run) or 80 (slow walk) at the walk speed.
        EXPECT_GT(steps, 2) << row.mode;
        // The feet must alternate, so over this span both sounds play equally often. A step frame
        // that is skipped or played twice would make the counts differ.
        EXPECT_EQ(Plays(p.stepSounds[0]) - left, Plays(p.stepSounds[1]) - right) << row.mode;
        EXPECT_GT(noises, 0) << "steps heard by the enemies";
        // The sound's volume follows the radius in which enemies hear it: 300 plays at full
        // volume, 100 at a third.
        EXPECT_NEAR(p.stepSounds[0]->ownVolume, row.radius / 300.0f, 1e-6f);
    }
}

TEST(Player, AirRollNeedsSpeedAndTheJumpWindow) {
    struct Row {
        bool running;
        int framesAfterJump;
        bool rolls;
    };
    // The first row meets both conditions, and each of the others breaks just one: no running
    // speed, or a second press after the window has closed.
    for (const Row& row : {Row{true, 8, true}, Row{false, 8, false}, Row{true, 25, false}}) {
        PlayerWorld w;
        Player& p = *w.player;
        if (row.running) {
            RunRight(w, 400);
        } else {
            StandOnFloor(w, 400);
        }
        w.Tap("jump");
        w.Frames(row.framesAfterJump);
        // Makes sure the second press comes in flight; on the ground it would be an ordinary jump
        // and prove nothing about the roll.
        ASSERT_LE(p.groundTimer, 0.0f) << "in the air";
        const float vy = p.body->GetLinearVelocity().y;
        w.Tap("jump");
        EXPECT_EQ(p.slowMotionTimer > 0, row.rolls) << row.running << " " << row.framesAfterJump;
        if (!row.rolls) continue;
        EXPECT_NEAR(p.slowMotionTimer, 0.6f, 0.01f);
        EXPECT_EQ(p.jumpTimer, 0.0f);
        EXPECT_NEAR(p.body->GetLinearVelocity().y - vy, -6 / 8.78f, 0.06f) << "impulse 6";
        EXPECT_TRUE(p.ModelFlag(MODEL_ONESHOT_MAIN));
        EXPECT_EQ(p.Rig()->mainIndex, p.model->names.at("airroll"));
    }
}

TEST(Player, LandingCrouchedWhileDrawingSlides) {
    PlayerWorld w;
    Player& p = *w.player;
    RunRight(w, 400);
    ASSERT_EQ(p.inventory->WeaponCount(), 1);
    p.wantedWeapon = 0;
    const float ground = w.Y();
    w.Tap("jump");
    // Just before landing: crouch (a roll request in the air) and draw.
    ASSERT_TRUE(w.TickUntil([&] { return p.body->GetLinearVelocity().y > 0 && w.Y() > ground - 12; }, 400));
    w.Hold("crouch");
    w.Hold("attack");
    // Both keys go down in the same tick. Drawing takes the action's place, while the request to
    // roll stays pending until the landing and there becomes a slide.
    w.Tick();
    ASSERT_EQ(p.action, ACTION_SELECT_WEAPON);
    ASSERT_TRUE(p.rollRequest);
    ASSERT_TRUE(w.TickUntil([&] { return p.diveAngle != 0; }, 60));
    EXPECT_EQ(p.diveAngle, 90.0f);
    EXPECT_TRUE(p.controlLock);
    // The slide shares the dive's angle and its lock on the controls but not the lying pose, so
    // the angle alone does not tell the two apart.
    EXPECT_FALSE(p.ModelFlag(MODEL_LIE));
    EXPECT_NEAR(p.body->GetLinearVelocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(p.slowMotionTimer, 0.0f) << "a slide is no dive: no slow motion";
}

TEST(Player, DrawnInTheLevelsAmbientOrUntintedWithoutOne) {
    PlayerWorld w;
    Player& p = *w.player;
    w.Cursor(320, 240);     // the camera on the player
    StandOnFloor(w, 1000);  // far from both lights: the ambient alone lights it
    Renderer& renderer = *w.app().renderer;
    // The level drawn under the mission's camera; the sum of the channels around the screen's
    // centre, where the player stands.
    auto brightness = [&] {
        EXPECT_EQ(renderer.BeginFrame(), 1);
        renderer.SetCameraMode(CAMERA_WORLD);
        w.manager->RenderAll();
        uint32_t width = 0, height = 0;
        renderer.GetBackBufferSize(width, height);
        GlDevice& device = *renderer.GetDevice();
        const std::vector<uint32_t> pixels =
            device.ReadPixels(device.GetBackBuffer(), int(width) / 2 - 8, int(height) / 2 - 30, 16, 60);
        renderer.EndFrame();
        long sum = 0;
        for (uint32_t pixel : pixels) sum += (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
        return sum;
    };
    // The same scene without the player gives the value to compare with. If the drawn player left
    // the sum unchanged, the later comparison would say nothing about its tint.
    p.visible = false;
    const long background = brightness();
    p.visible = true;
    const long ambient = brightness();
    EXPECT_NE(ambient, background) << "the player is drawn at the centre";
    // With the variable gone the player falls back to white, which leaves the texture's colours
    // whole, so the sum must rise. The variable is published again at the end so that the world is
    // taken down in the state it was built in.
    w.app().UnpublishVariable(AMBIENT_COLOR_VARIABLE, &w.level->ambientColour);
    const long untinted = brightness();
    EXPECT_GT(untinted, ambient) << "without an ambient colour the texture shows as it is";
    w.app().PublishVariable(AMBIENT_COLOR_VARIABLE, &w.level->ambientColour, VARIABLE_COLOR);
}
