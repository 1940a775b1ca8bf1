// A dead body falling through its skeleton: the landing is heard.
#include <gtest/gtest.h>

#include <memory>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "characters/skeleton.h"
#include "physics/game_contact_filter.h"
#include "ragdoll_fixture.h"

using phys::b2Vec2;

// Drops a limp skeleton onto a static block under the game's contact filter and watches the voice
// the fake device loaded last. Each tick steps the physics, updates the skeleton and then clears
// the contacts, in that order, so an update finds the contacts of its own step. The first play
// must be placed near the floor's top, and after 600 ticks the body must have gone quiet.
TEST_F(RagdollTest, ADeadBodyLandingThroughItsSkeletonPlaysTheImpactSound) {
    auto device = std::make_unique<FakeSoundDevice>();
    // Taken before the move, since the sound system owns the device from then on.
    FakeSoundDevice* sounds = device.get();
    app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
    GameContactFilter filter;
    world().SetContactFilter(&filter);
    {
        Skeleton skeleton(app(), b2Vec2(0.0f, 0.0f), 3.2f, "player/npc_default_tex.png",
                          collision::GROUP_CHARACTER_PARTS, &mainRecord);
        FakeStaticVoice* voice = sounds->lastStatic;
        ASSERT_NE(voice, nullptr) << "the impact sound is loaded";
        RagdollBody& body = *skeleton.body;
        // ApplyPose stops and places the parts only while this is set; cleared, it leaves them to
        // the physics.
        body.poseDrivesParts = 0;
        body.SetPartCategory(collision::CATEGORY_DEAD_PART);
        body.SetPartMask(collision::MASK_DEAD_PART);
        body.SetRagdollGroup();
        body.parts[ragdoll::PART_INDEX_TORSO]->SetLinearVelocity(b2Vec2(1.5f, 0.0f));
        // Centre 2.5 less half height 0.5 puts the top at 2 m, the 40 pixels expected of the voice
        // below.
        Block(b2Vec2(0.0f, 2.5f), 6.0f, 0.5f);  // its top 0.25 m under the soles
        int firstPlayTick = -1;
        for (int tick = 0; tick < 600; ++tick) {
            StepWorld();
            skeleton.Update();
            if (firstPlayTick < 0 && voice->state.plays > 0) {
                firstPlayTick = tick;
                // Where the body met the floor, in pixels.
                EXPECT_NEAR(voice->state.y, 2.0f * 20.0f, 0.1f * 20.0f);
                EXPECT_LT(std::fabs(voice->state.x), 2.0f * 20.0f);
            }
            physics().ClearContacts();
        }
        EXPECT_GE(firstPlayTick, 0) << "the landing was heard";
        EXPECT_GT(body.parts[ragdoll::PART_INDEX_TORSO]->GetPosition().y, 1.0f) << "it fell";
        // At rest nothing more is heard.
        const int plays = voice->state.plays;
        for (int tick = 0; tick < 60; ++tick) {
            StepWorld();
            skeleton.Update();
            physics().ClearContacts();
        }
        EXPECT_EQ(voice->state.plays, plays);
    }
    // The filter is a local of this test while the world belongs to the fixture, so the world must
    // drop its pointer first.
    world().SetContactFilter(nullptr);
}
