// The three kinds of weapon: their timing, spread, ammunition, placement and drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "audio/sound.h"
#include "core/random.h"
#include "platform/gl_device.h"
#include "render/particle_emitter.h"
#include "render/renderer.h"
#include "render/tracer_buffer.h"
#include "weapons/bullet_manager.h"
#include "weapons/pistol.h"
#include "weapons_fixture.h"

namespace {

constexpr float PI = 3.14159265f;

// Weapons from Make belong to the manager, while those from MakeWeapon belong to the test's
// unique_ptr and go at the end of its scope. Neither kind is updated by Tick, which steps the
// world and the hit effects, so each test calls Update itself.
class WeaponTest : public WeaponsTest {
protected:
    template <typename W>
    W& Make(int magazines = 3) {
        return *static_cast<W*>(manager->Add(new W(app(), magazines)));
    }
    // Ticks with the trigger pulled on every tick, held in place high above everything; returns
    // the ticks (from 0) on which a round left.
    std::vector<int> HoldTrigger(Weapon& w, int ticks, bool pressEveryTick) {
        std::vector<int> shots;
        for (int t = 0; t < ticks; ++t) {
            // A single press happens on tick 0 alone; what the trigger does after that is up to
            // the weapon.
            if (pressEveryTick || t == 0) w.trigger = true;
            const int before = w.loaded;
            Tick([&] {
                // The body is dynamic and the world step before this would let it fall, so it is
                // put back on each tick before the update that may fire.
                w.Place(phys::b2Vec2(0.0f, -3000.0f), 0.0f, false);
                w.Update();
            });
            EndFrame();
            // A shot is recognised by the magazine going down, so a shot that finds no free bullet
            // counts too.
            if (w.loaded < before) shots.push_back(t);
        }
        return shots;
    }
};

TEST_F(WeaponTest, CooldownsInTicks) {
    struct Case {
        const char* name;
        int kind;  // WeaponType
        bool pressEveryTick;
        std::vector<int> shots;
    };
    // A tick is 1/120 s, so the SMG's 10 ticks are about 0.083 s and the pistol's 21 are 0.175 s.
    // A fresh weapon has no cooldown and fires on tick 0.
    const Case cases[] = {
        {"held SMG: every 10th tick", WP_SMG, true, {0, 10, 20, 30}},
        {"held pistol: its cooldown lasts 21 ticks", WP_PISTOL, true, {0, 21}},
        {"pistol pressed once: one shot", WP_PISTOL, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Weapon> w = MakeWeapon(app(), c.kind, 3);
        // The run ends just after the last expected shot: 31 ticks reach tick 30 and 22 reach tick
        // 21. The pistol pressed once also gets 22, enough to show a second shot if there were
        // one.
        EXPECT_EQ(HoldTrigger(*w, c.shots.size() == 4 ? 31 : 22, c.pressEveryTick), c.shots);
    }
}

TEST_F(WeaponTest, APressDuringTheCooldownIsLostAndAnEmptyMagazineFiresNothing) {
    Pistol& pistol = Make<Pistol>();
    // Twelve ticks end inside the pistol's cooldown of 21. The next call presses once at its
    // start, still within it, and its 30 ticks outlast the cooldown, so a remembered press would
    // show up as a shot.
    EXPECT_EQ(HoldTrigger(pistol, 12, false), std::vector<int>{0});
    // 0.1 s after the shot: refused, and the semi-automatic lets go of its trigger.
    EXPECT_EQ(HoldTrigger(pistol, 30, false), std::vector<int>{});
    EXPECT_FALSE(pistol.trigger);

    Smg& smg = Make<Smg>();
    smg.loaded = 0;
    EXPECT_EQ(HoldTrigger(smg, 12, false), std::vector<int>{});
    EXPECT_TRUE(smg.trigger) << "an automatic keeps trying";
    EXPECT_EQ(smg.pool->LiveCount(), 0);
}

TEST_F(WeaponTest, TheFirstPistolShotGoesStraightAndItsSpreadDecaysPerTick) {
    struct Case {
        double scale;
        int ticks;
    };
    // Spread decays with game time, not with the number of ticks: 12 ticks at full speed and 48 at
    // a quarter speed are both 0.1 s.
    for (const Case c : {Case{1.0, 12}, Case{0.25, 48}}) {
        SCOPED_TRACE(c.scale);
        SetTimeScale(c.scale);
        Pistol& pistol = Make<Pistol>();
        pistol.Place(phys::b2Vec2(0.0f, -3000.0f), 0.3f, false);
        // The unchanged generator state proves that no random number was drawn, which a velocity
        // close to the aim could not.
        const uint32_t state = GetRandomState();
        pistol.Fire();
        EXPECT_EQ(GetRandomState(), state) << "a range under 0.01 draws nothing";
        const phys::b2Vec2 v = pistol.pool->LastFired().launchVelocity;
        EXPECT_NEAR(v.x, 5.0f * std::cos(0.3f), 1e-5f);
        EXPECT_NEAR(v.y, 5.0f * std::sin(0.3f), 1e-5f);
        // The shot widens the spread after using it, so the 0.6 would apply to a following shot,
        // not to this one.
        EXPECT_FLOAT_EQ(pistol.spread, 0.6f);
        // Starting at 1 leaves the last tick for after the loop: the spread must still be above
        // zero after 11 of 12 ticks and gone after the twelfth.
        for (int t = 1; t < c.ticks; ++t) {
            Tick([&] { pistol.Update(); });
            EndFrame();
        }
        EXPECT_GT(pistol.spread, 0.0f);
        Tick([&] { pistol.Update(); });
        EXPECT_NEAR(pistol.spread, 0.0f, 1e-6f);
        // The spread is gone after 0.1 s and the cooldown lasts about 0.175 s, so a pistol that
        // waits out its cooldown has no spread left.
        EXPECT_GT(pistol.cooldown, 0.0) << "before the cooldown ends";
        EndFrame();
    }
}

TEST_F(WeaponTest, AReloadFillsTheMagazineAndBlocksShotsForItsTime) {
    Pistol& pistol = Make<Pistol>();
    pistol.loaded = 5;
    pistol.reserve = 8;
    pistol.Reload();
    // The magazine has room for 15 but the reserve holds 8, so 5 + 8 = 13 and the reserve ends at
    // 0, not below.
    EXPECT_EQ(pistol.loaded, 13);
    EXPECT_EQ(pistol.reserve, 0);
    EXPECT_EQ(pistol.cooldown, 1.0);
    const std::vector<int> shots = HoldTrigger(pistol, 122, true);
    // Stops the test here if nothing was fired, since front() on an empty vector is undefined.
    ASSERT_FALSE(shots.empty());
    // A second of ticks without a shot (the sum of 120 ticks may fall a rounding short of 1).
    EXPECT_GE(shots.front(), 120);
    EXPECT_LE(shots.front(), 121);
    pistol.Reload();
    // One round left during the 122 ticks, so 13 - 1 = 12, and a reload without reserve must not
    // change it.
    EXPECT_EQ(pistol.loaded, 12) << "no reserve: nothing to reload";
    pistol.reserve = 50;
    pistol.loaded = 20;
    // Clears what the shot left, so that the full magazine is the reason the reload takes nothing.
    pistol.cooldown = 0;
    pistol.Reload();
    EXPECT_EQ(pistol.reserve, 50) << "a full magazine takes nothing";
}

TEST_F(WeaponTest, EachShotIsHeardByItsKindsRadiusAndSounds) {
    struct Case {
        int kind;
        bool playerShot;
        int event;
        float radius, seconds;
    };
    const Case cases[] = {
        {WP_PISTOL, true, PERCEPT_PLAYER_SHOT, 900, 0.2f},
        {WP_SMG, false, PERCEPT_ENEMY_SHOT, 500, 0.5f},
        {WP_SILENCED_PISTOL, true, PERCEPT_PLAYER_SHOT, 100, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The board is shared by the cases, so it is emptied to make events[0] the shot of this
        // one.
        board->events.clear();
        std::unique_ptr<Weapon> w = MakeWeapon(app(), c.kind, 2);
        w->playerShot = c.playerShot;
        w->Place(phys::b2Vec2(3.0f, -200.0f), 0.0f, false);
        // The fixture's sound device makes fake voices that record their plays and position, which
        // is what allows this cast.
        const int plays = static_cast<FakeStaticVoice&>(*w->shotSound->buffer).state.plays;
        w->Fire();
        ASSERT_EQ(board->events.size(), 1u);
        const PerceptionEvent& e = board->events[0];
        EXPECT_EQ(e.kind, c.event);
        EXPECT_EQ(e.radius, c.radius);
        // No tick has run since the shot, so the event still has its full time.
        EXPECT_EQ(e.timeLeft, c.seconds);
        // Events and sounds are placed in world pixels, 20 to the metre: 3 * 20 = 60 and -200 * 20
        // = -4000.
        EXPECT_FLOAT_EQ(e.x, 60.0f);
        EXPECT_FLOAT_EQ(e.y, -4000.0f);
        const FakeVoiceState& shot = static_cast<FakeStaticVoice&>(*w->shotSound->buffer).state;
        EXPECT_EQ(shot.plays, plays + 1);
        EXPECT_FLOAT_EQ(shot.x, 60.0f);
        // An empty magazine and no cooldown make sure the reload goes ahead and plays its sound.
        w->loaded = 0;
        w->cooldown = 0;
        w->Reload();
        const FakeVoiceState& reload = static_cast<FakeStaticVoice&>(*w->reloadSound->buffer).state;
        EXPECT_EQ(reload.plays, 1);
        EXPECT_FLOAT_EQ(reload.y, -4000.0f);
    }
}

TEST_F(WeaponTest, AmmunitionFromTheMagazineCount) {
    struct Case {
        int kind, magazines, loaded, reserve;
    };
    // One magazine is in the weapon and the rest go to the reserve, held between 0 and the limit:
    // a pistol with 7 gets (7 - 1) * 20 = 120, as does one with INT_MAX, and 0 or fewer gives
    // none. The count needs limiting before the arithmetic, because INT_MIN - 1 and INT_MAX * 20
    // overflow an int.
    const Case cases[] = {
        {WP_PISTOL, 1, 20, 0},    {WP_PISTOL, 7, 20, 120}, {WP_PISTOL, 0, 20, 0},
        {WP_PISTOL, -3, 20, 0},   {WP_PISTOL, INT_MAX, 20, 120}, {WP_SMG, 3, 30, 60},
        {WP_SMG, INT_MIN, 30, 0}, {WP_SILENCED_PISTOL, 4, 20, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " x " << c.magazines);
        std::unique_ptr<Weapon> w = MakeWeapon(app(), c.kind, c.magazines);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->loaded, c.loaded);
        EXPECT_EQ(w->reserve, c.reserve);
    }
    // A number that is no kind gives a null pointer, so callers have to check before using the
    // weapon.
    EXPECT_EQ(MakeWeapon(app(), 4, 1), nullptr);
    EXPECT_EQ(MakeWeapon(app(), 0, 1), nullptr);
}

TEST_F(WeaponTest, TheKindsTable) {
    struct Row {
        int kind;
        const char* name;
        const char* bodyName;
        uint16_t mask;
        float hx, cx;
        int pool, flash;
    };
    // hx is half the box's length and cx its centre, so the far end lies at cx + hx, 0.595 m for
    // the pistol and 1.195 m for the silenced one, and the near end at -0.005 m for all three.
    for (const Row r : {Row{WP_PISTOL, "Pistol", "pistol", 0xBFFD, 0.3f, 0.295f, 120, 25},
                        Row{WP_SMG, "SMG", "smg", 0xBFFF, 0.3f, 0.295f, 210, 30},
                        Row{WP_SILENCED_PISTOL, "Silenced pistol", "pistol", 0xBFFF, 0.6f, 0.595f, 120, 0}}) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<Weapon> w = MakeWeapon(app(), r.kind, 1);
        EXPECT_STREQ(w->kind.displayName, r.name);
        EXPECT_EQ(w->type, ENTITY_WEAPON);
        EXPECT_EQ(w->updateOrder, 100);
        EXPECT_EQ(w->userData->name, r.bodyName);
        // The weapon's body names the weapon itself as owner. The bullets' user data is separate
        // and has no owner until an inventory takes the weapon.
        EXPECT_EQ(w->userData->owner, w.get());
        EXPECT_EQ(w->userData->kind, BODY_WEAPON);
        EXPECT_EQ(w->body->GetUserData(), w->userData.get());
        EXPECT_EQ(w->body->GetPosition().x, 16.0f);
        EXPECT_EQ(w->body->GetPosition().y, -50.0f);
        const phys::b2Shape* shape = w->body->GetShapeList();
        EXPECT_EQ(shape->GetFilterData().categoryBits, 0x0004);
        EXPECT_EQ(shape->GetFilterData().maskBits, r.mask);
        EXPECT_EQ(shape->GetFilterData().groupIndex, 0);
        EXPECT_FALSE(shape->IsSensor());
        EXPECT_EQ(shape->GetUserData(), nullptr);
        // Corner 2 is the one opposite corner 0, so its x and y are the box's largest and check
        // length, centre and height at once.
        EXPECT_NEAR(w->Shape()->GetVertices()[2].x, r.cx + r.hx, 1e-6f);
        EXPECT_NEAR(w->Shape()->GetVertices()[2].y, 0.2f, 1e-6f);
        EXPECT_TRUE(w->body->IsDynamic());
        EXPECT_EQ(int(w->pool->slots.size()), r.pool);
        EXPECT_EQ(w->pool->userData->owner, nullptr);
        // The SMG passes this cast as well, being a Pistol by inheritance, while the silenced
        // pistol does not and has no muzzle flash to look at.
        auto* pistol = dynamic_cast<Pistol*>(w.get());
        EXPECT_EQ(pistol ? pistol->muzzle->MaxParticles() : 0, r.flash);
        if (pistol) {
            EXPECT_EQ(pistol->muzzle->emissionCount, -1) << "idle until the first shot";
        }
        EXPECT_TRUE(w->shotSound->loaded && w->reloadSound->loaded);
    }
}

TEST_F(WeaponTest, MuzzlePointAndDirectionForBothFacings) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left);
        Smg& smg = Make<Smg>();
        // The left angle mirrors the right one about the vertical. With the sign of the muzzle's y
        // offset also swapped, both muzzles lie 0.020 m from the body in y, and 0.603 m to the
        // right or left of it in x.
        const float angle = left ? PI - 0.2f : 0.2f;
        smg.Place(phys::b2Vec2(10.0f, -100.0f), angle, left);
        const float my = left ? 0.1f : -0.1f;
        const phys::b2Vec2 expected(10.0f + std::cos(angle) * 0.595f - std::sin(angle) * my,
                                    -100.0f + std::sin(angle) * 0.595f + std::cos(angle) * my);
        SetRandomState(99);
        // Draws the number the shot is going to draw; setting the same state again before Fire
        // makes the weapon get this very value. An SMG's first shot already spreads, by up to 0.2
        // either way.
        const float r = RandomRange(-0.2f, 0.2f);
        // With zero spread the two turning directions would give the same velocity and the check
        // below would prove nothing.
        ASSERT_NE(r, 0.0f);
        SetRandomState(99);
        smg.Fire();
        const BulletSlot& slot = smg.pool->LastFired();
        EXPECT_NEAR(slot.body->GetPosition().x, expected.x, 1e-4f);
        EXPECT_NEAR(slot.body->GetPosition().y, expected.y, 1e-4f);
        // Facing right the spread is turned the other way.
        const float a = left ? angle + r : angle - r;
        EXPECT_NEAR(slot.launchVelocity.x, 5.0f * std::cos(a), 1e-4f);
        EXPECT_NEAR(slot.launchVelocity.y, 5.0f * std::sin(a), 1e-4f);
        // The flash bursts at the bullet on the next update and a 50-pixel tracer is drawn.
        EXPECT_EQ(smg.muzzle->emissionCount, 3);
        ASSERT_EQ(smg.tracers->LiveCount(), 1);
        const TracerLine& line = smg.tracers->Lines()[0];
        EXPECT_NEAR(std::hypot(line.endX - line.startX, line.endY - line.startY), 50.0f, 1e-3f);
        // The tracer is kept in world pixels, so the muzzle point in metres is multiplied by 20.
        EXPECT_NEAR(line.startX, expected.x * 20.0f, 2e-3f);
        smg.Update();
        EXPECT_EQ(smg.muzzle->LiveCount(), 4);
        EXPECT_NEAR(smg.muzzle->Particles()[0].x, expected.x * 20.0f, 1e-2f);
    }
}

TEST_F(WeaponTest, AFullPoolSpendsTheRoundWithoutABulletOrAFlash) {
    Pistol& pistol = Make<Pistol>();
    // One slot makes the pool full after a single bullet. No world step runs in this test, so that
    // bullet stays alive.
    pistol.pool->slots.resize(1);
    pistol.Place(phys::b2Vec2(0.0f, -3000.0f), 0.0f, false);
    pistol.Fire();
    ASSERT_EQ(pistol.pool->LiveCount(), 1);
    // Uses up the first shot's burst, so that any particle added later would have to come from the
    // second shot.
    pistol.Update();  // the flash of the first shot
    const int flash = pistol.muzzle->LiveCount();
    // Without this the second shot would be refused by the cooldown and never reach the full pool.
    pistol.cooldown = 0;
    pistol.Fire();
    // Two shots from 20 leave 18: the round is taken whether or not the pool has a bullet for it.
    EXPECT_EQ(pistol.loaded, 18) << "the round is spent";
    EXPECT_EQ(pistol.pool->LiveCount(), 1);
    EXPECT_EQ(pistol.tracers->LiveCount(), 1);
    EXPECT_EQ(pistol.muzzle->emissionCount, -1);
    pistol.Update();
    EXPECT_EQ(pistol.muzzle->LiveCount(), flash);
}

TEST_F(WeaponTest, PlacingWithANewFacingStartsTheBoxTwoCornersLater) {
    Pistol& pistol = Make<Pistol>();
    auto Corners = [&] {
        std::vector<std::pair<float, float>> out;
        for (int i = 0; i < 4; ++i) out.push_back({pistol.Shape()->GetVertices()[i].x, pistol.Shape()->GetVertices()[i].y});
        return out;
    };
    // A new pistol faces right, so placing it with false is no change and the corners must keep
    // this order.
    const auto built = Corners();
    EXPECT_NEAR(built[0].first, -0.005f, 1e-6f);
    EXPECT_NEAR(built[0].second, -0.2f, 1e-6f);
    EXPECT_NEAR(built[2].first, 0.595f, 1e-6f);
    pistol.Place(phys::b2Vec2(1.0f, 2.0f), 0.5f, false);
    EXPECT_EQ(Corners(), built);
    EXPECT_EQ(pistol.body->GetPosition().x, 1.0f);
    EXPECT_EQ(pistol.body->GetAngle(), 0.5f);
    EXPECT_EQ(pistol.body->GetLinearVelocity().y, 0.0f) << "stopped";
    pistol.Place(phys::b2Vec2(1.0f, 2.0f), 0.5f, true);
    const auto turned = Corners();
    // Turning moves the start by two and keeps the winding: the outline is the same box, but
    // corner 0 is now the far one at (0.595, 0.2).
    EXPECT_EQ(turned, (std::vector<std::pair<float, float>>{built[2], built[3], built[0], built[1]}));
    pistol.Place(phys::b2Vec2(1.0f, 2.0f), 0.5f, true);
    EXPECT_EQ(Corners(), turned) << "the same flag again keeps the order";
    // Two more corners make four, a full round, so the box is back to exactly what was built.
    pistol.Place(phys::b2Vec2(1.0f, 2.0f), 0.5f, false);
    EXPECT_EQ(Corners(), built);
}

// A pistol sprite with a red mark at its muzzle end, drawn ten times enlarged.
class WeaponPixelTest : public WeaponTest {
protected:
    // Averages the centres of all pure red pixels, ignoring alpha, and turns the result into world
    // pixels: 640 screen pixels show 64, so 10 to one, with the screen centre (320, 240) at (200,
    // 200).
    phys::b2Vec2 RedCentre() {
        GlDevice& d = *app().renderer->GetDevice();
        const std::vector<uint32_t> pixels = d.ReadPixels(d.GetBackBuffer(), 0, 0, 640, 480);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if ((pixels[size_t(y) * 640 + x] & 0xFFFFFF) == 0xFF0000) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
        // Avoids dividing by zero. NaN fails both EXPECT_NEAR checks, so a sprite that was not
        // drawn cannot pass.
        if (n == 0) return phys::b2Vec2(NAN, NAN);
        // Back to world pixels: the view is 64 x 48 about (200, 200).
        return phys::b2Vec2(float(200 + (sx / n - 320) / 10), float(200 + (sy / n - 240) / 10));
    }
};

TEST_F(WeaponPixelTest, TheMarkedMuzzleEndLandsOnTheMuzzlePoint) {
    std::vector<uint32_t> pixels(96 * 64, 0xFFFFFFFF);
    // The box of 0.6 by 0.4 m is 12 by 8 world pixels, so 8 texels make one. The mark is one world
    // pixel square at the right end, centred on row 16 of 64, a quarter down: 0.1 m from the box's
    // middle line, where the muzzle is.
    for (int y = 12; y < 20; ++y)
        for (int x = 88; x < 96; ++x) pixels[size_t(y) * 96 + x] = 0xFFFF0000;
    WriteTestFile("marked.png", EncodeTestImage(TestImageFormat::Png, 96, 64, pixels));
    Renderer& r = *app().renderer;
    Pistol& pistol = Make<Pistol>();
    // The weapon's own texture is kept aside and put back at the end, after the test has released
    // the one it loaded.
    RenderResource* original = pistol.texture;
    pistol.texture = r.LoadTexture("marked.png");
    for (const float degrees : {0.0f, 90.0f})
        for (const bool left : {false, true}) {
            SCOPED_TRACE(testing::Message() << degrees << (left ? " left" : " right"));
            const float angle = degrees * PI / 180 + (left ? PI : 0);
            // Ten metres are 200 world pixels, which puts the weapon's origin at the camera's
            // centre.
            pistol.Place(phys::b2Vec2(10.0f, 10.0f), angle, left);
            ASSERT_EQ(r.BeginFrame(), 1);
            r.SetCameraMode(CAMERA_WORLD);
            r.SetWorldCameraCenter(200, 200);
            r.SetWorldViewSize(64, 48);
            pistol.RenderSprite();
            // Read while the frame is still open, as the back buffer's contents are not to be
            // relied on once it has been presented.
            const phys::b2Vec2 mark = RedCentre();
            r.EndFrame();
            // The mark's centre lies half a sprite pixel inside the muzzle point.
            const phys::b2Vec2 muzzle = pistol.MuzzlePoint();
            const phys::b2Vec2 inward(-0.5f * std::cos(angle), -0.5f * std::sin(angle));
            // A quarter of a world pixel is 2.5 screen pixels, enough for rounding at the edges
            // but far less than the 4 pixels between the muzzle's line and its mirror image on the
            // other side.
            EXPECT_NEAR(mark.x, muzzle.x + inward.x, 0.25f);
            EXPECT_NEAR(mark.y, muzzle.y + inward.y, 0.25f);
        }
    r.ReleaseResource(pistol.texture);
    pistol.texture = original;
}

}  // namespace
