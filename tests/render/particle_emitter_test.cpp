// The particle emitter and the tracer ring: their tick rules on the CPU, and what they draw on the
// real offscreen device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/random.h"
#include "platform/gl_device.h"
#include "render/particle_emitter.h"
#include "render/tracer_buffer.h"
#include "renderer_fixture.h"
#include "test_images.h"

namespace {

// 1200 ticks make ten seconds, but 1/120 has no exact binary form, so summed ticks may land
// slightly beside a round time. Several tests below therefore accept a range of ticks.
constexpr double TICK = 1.0 / 120.0;

// Seeds the generator before each test so that runs repeat. Emitters refer to the fixture's
// renderer; as locals of a test body they are destroyed before it.
class EmitterTest : public testing::Test {
protected:
    void SetUp() override { SetRandomState(12345); }
    // An emitter of `slots` particles and no texture.
    std::unique_ptr<ParticleEmitter> Emitter(int slots) {
        auto e = std::make_unique<ParticleEmitter>(*f.renderer);
        e->SetMaxParticles(slots);
        return e;
    }
    // An emitter of `slots` particles that emits once, at its first tick or burst.
    std::unique_ptr<ParticleEmitter> OneShotEmitter(int slots) {
        // With an interval of 0 the timer has passed after a single tick. What stops further
        // particles is emissionCount, which a completed burst leaves at -1.
        auto e = Emitter(slots);
        e->oneShot = true;
        e->interval = 0;
        return e;
    }
    // Counts the active flags slot by slot, as an independent check on LiveCount.
    int Active(const ParticleEmitter& e) {
        int n = 0;
        for (int i = 0; i < e.MaxParticles(); ++i) n += e.Particles()[i].active;
        return n;
    }

    RendererFixture f;
};

TEST_F(EmitterTest, TheDefaultEmitterBurstsTwoEveryTimeItsTimerPassesTenSeconds) {
    auto e = Emitter(8);
    e->spread = 0;
    std::vector<int> burstTicks;
    // Bursts about 1201 ticks apart fall near ticks 1201, 2402 and 3603, so 3610 ticks hold three
    // of them and no fourth.
    for (int tick = 1; tick <= 3 * 1200 + 10; ++tick) {
        e->Update(TICK);
        // A particle born this tick has not aged yet.
        int born = 0;
        // Life counts down from the default lifetime of 10 seconds. Exact comparison works because
        // a newborn particle still holds the assigned value.
        for (int i = 0; i < 8; ++i) born += e->Particles()[i].active && e->Particles()[i].life == 10.0;
        if (born) {
            EXPECT_EQ(born, 2) << tick;
            burstTicks.push_back(tick);
        }
        ASSERT_EQ(e->LiveCount(), Active(*e));
        // Each burst dies ten seconds later, as the next one is born.
        ASSERT_LE(e->LiveCount(), 4);
    }
    // Ten seconds of ticks leave the timer at 10 or a rounding either side; equal is not enough.
    ASSERT_EQ(burstTicks.size(), 3u);
    EXPECT_GE(burstTicks[0], 1200);
    EXPECT_LE(burstTicks[0], 1201);
    EXPECT_NEAR(burstTicks[1] - burstTicks[0], 1201, 1);
    EXPECT_NEAR(burstTicks[2] - burstTicks[1], 1201, 1);
    // The second burst has died by now, which leaves the pair of the third.
    EXPECT_EQ(e->LiveCount(), 2);
}

// The count runs down past zero, one particle per step: 3, 2, 1, 0 gives four particles and leaves
// -1. The lifetime of 100 seconds keeps deaths out of the later check.
TEST_F(EmitterTest, OneShotEmitsCountPlusOneOnceAndLeavesMinusOne) {
    auto e = OneShotEmitter(10);
    e->emissionCount = 3;
    e->lifetime = 100;
    e->Update(TICK);
    EXPECT_EQ(e->LiveCount(), 4);
    EXPECT_EQ(e->emissionCount, -1);
    for (int i = 0; i < 50; ++i) e->Update(TICK);
    EXPECT_EQ(e->LiveCount(), 4);
}

// Fixes the order in which random numbers are used: two per particle, first for Y and then for X.
// Changing the order or adding a draw would change every later value from the same seed. A spread
// of 0.004 draws nothing, just like 0.
TEST_F(EmitterTest, VelocityOffsetsComeFromTheGeneratorYThenX) {
    struct Case {
        float spread;
        int draws;  // per particle
    };
    for (const Case c : {Case{0.1f, 2}, Case{0.0f, 0}, Case{0.004f, 0}}) {
        SCOPED_TRACE(c.spread);
        auto e = OneShotEmitter(6);
        e->spread = c.spread;
        e->emissionCount = 4;
        e->velocityX = 3;
        e->velocityY = -2;
        SetRandomState(777);
        std::vector<int> expected;
        // Runs the generator ahead to record what the emitter should draw, for 4 + 1 particles.
        // The seed is then set again so that the emitter meets the same sequence.
        for (int i = 0; i < 5 * c.draws; ++i) expected.push_back(NextRandomValue() % 20);
        SetRandomState(777);
        e->Update(TICK);
        if (c.draws == 0) {
            EXPECT_EQ(GetRandomState(), 777u) << "nothing drawn";
        }
        for (int i = 0; i < 5; ++i) {
            const Particle& p = e->Particles()[i];
            // Draws of 0 to 19 become offsets of -0.10 to 0.09, so the range is not symmetric; the
            // bounds below follow from this.
            const float dy = c.draws ? expected[2 * i] / 100.0f - 0.1f : 0.0f;
            const float dx = c.draws ? expected[2 * i + 1] / 100.0f - 0.1f : 0.0f;
            EXPECT_NEAR(p.velocityY, -2 + dy, 1e-5f) << i;
            EXPECT_NEAR(p.velocityX, 3 + dx, 1e-5f) << i;
            EXPECT_GE(p.velocityY + 2, -0.1f - 1e-5f);
            EXPECT_LE(p.velocityY + 2, 0.09f + 1e-5f);
        }
    }
}

// Velocity is counted per sixtieth of a second, so one tick applies half of it: x goes from 10 to
// 10.5 and velocityY from 0 to 0.25. Y stays at 20 because the move comes first; accelerating
// first would have given 20.125.
TEST_F(EmitterTest, ParticlesMoveWithTheOldVelocityThenAccelerateAndDie) {
    auto e = OneShotEmitter(2);
    e->spread = 0;
    e->emissionCount = 0;
    e->x = 10;
    e->y = 20;
    e->velocityX = 1;
    e->accelerationY = 0.5f;
    e->lifetime = 0.05;
    e->Update(TICK);  // born at the emission point
    e->Update(TICK);
    const Particle& p = e->Particles()[0];
    EXPECT_FLOAT_EQ(p.x, 10.5f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    EXPECT_FLOAT_EQ(p.velocityY, 0.25f);
    // 0.05 seconds are six ticks. With the one above this makes seven ticks of ageing, enough
    // whatever the rounding.
    for (int i = 0; i < 6; ++i) e->Update(TICK);
    EXPECT_EQ(e->LiveCount(), 0);
    EXPECT_FALSE(p.active);
}

// The count drops only for particles really made. Asking with 9 when three slots are free leaves 9
// - 3 = 6, and a tick that finds no free slot leaves the count alone.
TEST_F(EmitterTest, ABurstFillsOnlyTheFreeSlotsUpToTheEnd) {
    auto e = OneShotEmitter(5);
    e->lifetime = 100;
    e->emissionCount = 1;
    e->Update(TICK);  // slots 0, 1
    e->emissionCount = 9;
    e->Update(TICK);  // slots 2, 3, 4 only
    EXPECT_EQ(e->LiveCount(), 5);
    EXPECT_EQ(e->emissionCount, 6);
    e->Update(TICK);  // no slot was free
    EXPECT_EQ(e->emissionCount, 6);
}

// Burst needs no tick and takes the emitter's position at the moment of the call. A count of 2
// makes three particles at x = 100 and a count of 1 makes two at x = 300. Positions are compared
// before the next Update, so movement plays no part.
TEST_F(EmitterTest, BurstEmitsAtOnceAtTheCurrentPointAndTwoBurstsKeepTheirPoints) {
    auto e = OneShotEmitter(20);
    e->spread = 0;
    e->emissionCount = -1;
    e->Update(TICK);
    EXPECT_EQ(e->LiveCount(), 0) << "an emitter built with count -1 makes nothing";
    e->x = 100;
    e->emissionCount = 2;
    e->Burst();
    e->x = 300;
    e->emissionCount = 1;
    e->Burst();
    ASSERT_EQ(e->LiveCount(), 5);
    EXPECT_EQ(e->emissionCount, -1);
    const float xs[5] = {100, 100, 100, 300, 300};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e->Particles()[i].x, xs[i]) << i;
    e->Update(TICK);
    EXPECT_EQ(e->LiveCount(), 5) << "the next tick adds nothing";
}

// Size runs linearly from birthSize to deathSize as life falls, and is written times 0.002. At
// half life that is (4 + 6 * 0.5) * 0.002 = 0.014; at full life it is 10 * 0.002 = 0.02. Each
// vertex takes 20 bytes, so four slots need a buffer of 80.
TEST_F(EmitterTest, VerticesHoldTheLiveSlotsWithTheirSizeAndTheLockCoversThem) {
    auto e = OneShotEmitter(4);
    e->spread = 0;
    e->birthSize = 10;
    e->deathSize = 4;
    e->lifetime = 1.0;
    e->color = 0xFF123456;
    e->emissionCount = 2;
    e->Update(TICK);  // slots 0..2
    EXPECT_EQ(e->LockBytes(), 3u * 20);
    for (int i = 0; i < 60; ++i) e->Update(TICK);  // half a second: life 0.5
    e->x = 50;
    e->emissionCount = 0;
    e->Burst();  // slot 3, full life
    EXPECT_EQ(e->LockBytes(), 4u * 20) << "every slot live: the whole buffer";
    ParticleVertex v[4];
    ASSERT_EQ(e->FillVertices(v), 4);
    EXPECT_NEAR(v[0].size, 0.014f, 1e-5f);
    EXPECT_NEAR(v[3].size, 0.02f, 1e-6f);
    EXPECT_EQ(v[3].x, 50.0f);
    EXPECT_EQ(v[0].color, 0xFF123456u);
    EXPECT_EQ(v[0].z, 0.0f);
    EXPECT_EQ(e->VertexBuffer()->vertexBufferKey.length, 80u);
    EXPECT_TRUE(e->VertexBuffer()->created) << "made at once";
}

TEST_F(EmitterTest, OnlyLiveSlotsAreWrittenAndLocked) {
    auto e = Emitter(4);
    e->spread = 0;
    e->oneShot = true;
    // Three ticks stay far below this interval, so particles come only from the explicit bursts.
    e->interval = 100;
    const double lives[3] = {1.0, 0.02, 1.0};  // slots 0, 1, 2; slot 1 dies first
    for (int slot = 0; slot < 3; ++slot) {
        e->lifetime = lives[slot];
        e->x = float(10 * (slot + 1));
        // Must be set again before each burst, because the previous one left -1. A count of 0
        // makes exactly one particle.
        e->emissionCount = 0;
        e->Burst();
    }
    // Three ticks are 0.025 seconds, past the 0.02 of slot 1; two ticks would be only 0.0167.
    for (int i = 0; i < 3; ++i) e->Update(TICK);
    ASSERT_EQ(e->LiveCount(), 2);
    EXPECT_EQ(e->LockBytes(), 2u * 20);
    ParticleVertex v[4];
    // Live particles are packed together at the front of the output, so a vertex index is not a
    // slot index.
    ASSERT_EQ(e->FillVertices(v), 2);
    EXPECT_EQ(v[0].x, 10.0f);
    EXPECT_EQ(v[1].x, 30.0f) << "slot 2, past the dead slot 1";
}

// The interval of 0 makes the timer pass at each tick, so it is the lack of slots that prevents
// emission. Render has to cope with the null buffer.
TEST_F(EmitterTest, AnEmitterWithoutSlotsNeverEmitsNorHoldsABuffer) {
    auto e = Emitter(0);
    e->interval = 0;
    for (int i = 0; i < 5; ++i) e->Update(TICK);
    EXPECT_EQ(e->LiveCount(), 0);
    EXPECT_EQ(e->VertexBuffer(), nullptr);
    e->Render();
}

// Texture records are counted by their users. Setting b on the second emitter must give up its
// share of a and take another record, since renaming the shared one would change the first emitter
// too.
TEST_F(EmitterTest, RecordsAreSharedByNameAndGivenBack) {
    TempFolder folder;
    const std::string a = folder.WritePng("a.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    const std::string b = folder.WritePng("b.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    const size_t before = f.renderer->GetResources().size();
    {
        auto e1 = Emitter(3), e2 = Emitter(3);
        e1->SetTexture(a);
        e2->SetTexture(a);
        EXPECT_EQ(e1->Texture(), e2->Texture());
        EXPECT_EQ(e1->Texture()->count, 2);
        EXPECT_TRUE(e1->Texture()->created);
        e2->SetTexture(b);
        EXPECT_EQ(e1->Texture()->name, a) << "the shared record keeps its name";
        EXPECT_EQ(e2->Texture()->name, b);
        // Two vertex buffers, one for each emitter, plus the textures a and b.
        EXPECT_EQ(f.renderer->GetResources().size(), before + 4);
    }
    EXPECT_EQ(f.renderer->GetResources().size(), before);
}

// The buffer takes the renderer by reference, so it is declared after the fixture and destroyed
// before it. Init runs in the constructor body, when both members exist.
class TracerTest : public testing::Test {
protected:
    TracerTest() { t.Init(); }
    RendererFixture f;
    TracerBuffer t{*f.renderer};
};

TEST_F(TracerTest, TheTwentySixthLineOverwritesTheOldest) {
    for (int i = 0; i < 26; ++i) t.Add(float(i), 0, float(i), 10, 100, 1.0 + i);
    EXPECT_EQ(t.LiveCount(), 25);
    EXPECT_EQ(t.Lines()[0].startX, 25.0f);
    EXPECT_EQ(t.Lines()[0].startTime, 26.0);
    EXPECT_EQ(t.Lines()[1].startX, 1.0f);
    t.Add(99, 0, 99, 0, 100, 30.0);
    EXPECT_EQ(t.Lines()[1].startX, 99.0f);
    EXPECT_EQ(t.Lines()[0].startColor, TracerBuffer::kStartColor);
    EXPECT_EQ(t.Lines()[0].endColor, TracerBuffer::kEndColor);
}

TEST_F(TracerTest, LinesEndOnTheGameClockWhichAPauseStops) {
    t.Add(0, 0, 50, 0, 0.1, 5.0);
    double clock = 5.0;
    int ticks = 0;
    // The limit of 100 ticks turns a line that never ends into a failure instead of a hang.
    while (t.LiveCount() > 0 && ticks < 100) {
        clock += TICK;
        ++ticks;
        // A paused game calls no update and moves no clock: nothing to model in between.
        t.Update(clock);
    }
    // 0.1 s is 12 ticks; the line goes at the first update more than 0.1 s after it was fired.
    EXPECT_GE(ticks, 12);
    EXPECT_LE(ticks, 13);
    // Moving the clock back into the line's 0.1 seconds does not revive it.
    t.Update(5.05);
    EXPECT_EQ(t.LiveCount(), 0);
}

// ---- on the device

class EffectPixelTest : public testing::Test {
protected:
    // The screen camera's 640 by 480 view matches the back buffer, so positions in these tests are
    // pixels. The frame stays open through the test body, and TearDown ends it after the pixels
    // have been read.
    void SetUp() override {
        r.SetCameraMode(CAMERA_SCREEN);
        ASSERT_EQ(r.BeginFrame(), 1);
    }
    void TearDown() override { r.EndFrame(); }

    TempFolder folder;
    RendererFixture f;
    Renderer& r = *f.renderer;
};

TEST_F(EffectPixelTest, ASpriteIsAFractionOfTheViewportHeightUprightAndTinted) {
    // Top half white, bottom half black, both opaque.
    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFF);
    for (int i = 16 * 8; i < 16 * 16; ++i) pixels[i] = 0xFF000000;
    ParticleEmitter e(r);
    e.SetMaxParticles(1);
    e.SetTexture(folder.WritePng("half.png", 16, 16, pixels));
    e.spread = 0;
    e.oneShot = true;
    e.emissionCount = 0;
    e.birthSize = e.deathSize = 10;  // 0.02 of 480: 9.6 pixels
    e.color = 0xFFFF8000;
    e.x = 320;
    e.y = 240;
    e.Burst();
    // Lighting with a blue ambient is switched on as a trap: a sprite drawn without turning it off
    // would come out blue.
    f.device().SetRenderState(D3DRS_LIGHTING, 1);
    f.device().SetRenderState(D3DRS_AMBIENT, 0xFF0000FF);
    e.Render();
    EXPECT_EQ(f.device().GetRenderState(D3DRS_LIGHTING), 1u) << "restored";
    int width = 0;
    // Row 237 is 3 pixels above the centre, inside the half height of 4.8. A width of 9.6 covers 9
    // or 10 pixels, depending on where the edges fall.
    for (int x = 300; x < 340; ++x) width += f.Pixel(x, 237) != CLEAR_COLOR;
    EXPECT_GE(width, 9);
    EXPECT_LE(width, 10);
    EXPECT_EQ(f.Pixel(320, 237), 0xFFFF8000u) << "upper half: white tinted orange, not the lit blue";
    EXPECT_EQ(f.Pixel(320, 243), 0xFF000000u) << "lower half black";
    EXPECT_EQ(f.device().GetDrawCallCount() > 0, true);
}

TEST_F(EffectPixelTest, ATracerInALitPassKeepsItsOwnFade) {
    TracerBuffer t(r);
    t.Init();
    t.Add(20.5f, 100.5f, 620.5f, 100.5f, 1, 0);
    GlDevice& d = f.device();
    // With blending off, the pixels read back hold the line's own colour and alpha, not a mix with
    // the background.
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d.SetRenderState(D3DRS_LIGHTING, 1);
    d.SetRenderState(D3DRS_AMBIENT, 0xFF0000FF);
    const int draws = d.GetDrawCallCount();
    t.Render();
    EXPECT_EQ(d.GetDrawCallCount(), draws + 1);
    EXPECT_EQ(d.GetRenderState(D3DRS_LIGHTING), 1u) << "restored";
    // Next to the start of a 600 pixel line the fade has barely begun, so alpha is still 0x3F.
    // Pixel 618 is close to the other end, where almost no alpha is left.
    const uint32_t start = f.Pixel(21, 100);
    EXPECT_EQ(start >> 24, 0x3Fu);
    EXPECT_NEAR(int(start >> 16 & 0xFF), 0xF1, 2);
    EXPECT_NEAR(int(start >> 8 & 0xFF), 0x8D, 2);
    EXPECT_NEAR(int(start & 0xFF), 0x0D, 2);
    const uint32_t end = f.Pixel(618, 100);
    EXPECT_LE(end >> 24, 1u);
    EXPECT_NEAR(int(end >> 8 & 0xFF), 0xEF, 3);
}

}  // namespace
