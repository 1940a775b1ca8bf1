// The skeleton and the character model on the stand-in body: the animation choice, blending,
// one-shots and overlays, loop wrapping, footstep frames, mirroring and the impact sound.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/sound.h"
#include "characters/animation_list.h"
#include "characters/ragdoll_body.h"
#include "characters/ragdoll_geometry.h"
#include "physics/box2d_body.h"
#include "model_fixture.h"
#include "physics/physics_world.h"

namespace {

// Every name the choice can ask for, and two that it never does.
const char* const kChoiceNames[] = {"stand", "hangon", "ldr_up", "ldr_dn", "ldr_st", "lie", "crawl",
                                    "grb_wk", "gbd_wk", "fly", "stealthwalk", "stealthcrouch", "crouchrun",
                                    "slow_walk", "run", "grb_st", "gbd_st", "crouch"};

// Each test starts from a freshly written list and the model built from it. The entries keep the
// order of the names, so "stand" is index 0, "punch1" 18 and "weaponchange" 19. A test that needs
// another list writes it and builds a second model, since this one has already been made.
class SkeletonTest : public ModelTest {
protected:
    SkeletonTest() {
        std::vector<std::pair<std::string, Animation>> entries;
        float mark = 1.0f;
        // Each looping animation gets its own mark, from 1 for "stand" up to 18 for "crouch", so
        // that a pose tells which animation it was sampled from. The last key's xpos is twice the
        // mark: the punch, marked 100, ends at 200.
        for (const char* name : kChoiceNames) entries.push_back({name, Marked(mark++, 60.0f)});
        entries.push_back({"punch1", Marked(100.0f, 20.0f)});
        Animation arms = Marked(0.0f, 24.0f);
        for (KeyFrame& key : arms.keys) {
            // Every channel of every key is first set to the pass-through value and the two arm
            // channels are then overwritten. The order matters: the other way round the overlay
            // would carry no arm values at all.
            for (float Pose::*channel : POSE_CHANNEL) key.pose.*channel = Skeleton::kOverlayPassThrough;
            key.pose.fuarm = 0.5f;
            key.pose.flarm = -0.5f;
        }
        entries.push_back({"weaponchange", arms});
        WriteList(entries);
        model = MakeModel();
        skeleton = model->skeleton.get();
    }
    // Runs whole model updates, including the animation choice. At normal speed a tick moves an
    // animation by half a frame, so a test waits two ticks for each frame it wants to pass.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) model->Update();
    }
    int Index(const char* name) { return IndexOf(*model, name); }

    std::unique_ptr<CharacterModel> model;
    Skeleton* skeleton = nullptr;
};

// Most rows set several flags at once to pin the order of precedence, not just the mapping.
// Hanging beats the ladder, the ladder beats walking, holding beats being airborne, and stealth,
// slow or lie without a flag they depend on still give "stand".
TEST_F(SkeletonTest, TheFlagsChooseTheLoopingAnimation) {
    const struct {
        uint32_t flags;
        const char* name;
    } rows[] = {
        {0, "stand"},
        {MODEL_HANGING | MODEL_LADDER, "hangon"},
        {MODEL_LADDER | MODEL_MOVING | MODEL_LADDER_UP, "ldr_up"},
        {MODEL_LADDER | MODEL_MOVING, "ldr_dn"},
        {MODEL_LADDER | MODEL_LADDER_UP, "ldr_st"},
        {MODEL_CRAWL | MODEL_LIE | MODEL_MOVING, "lie"},
        {MODEL_CRAWL, "crawl"},
        {MODEL_MOVING | MODEL_HOLDING | MODEL_AIRBORNE, "grb_wk"},
        {MODEL_MOVING | MODEL_HELD, "gbd_wk"},
        {MODEL_MOVING | MODEL_AIRBORNE | MODEL_STEALTH, "fly"},
        {MODEL_MOVING | MODEL_STEALTH | MODEL_SLOW, "stealthwalk"},
        {MODEL_MOVING | MODEL_STEALTH | MODEL_CROUCH, "stealthcrouch"},
        {MODEL_MOVING | MODEL_CROUCH | MODEL_SLOW, "crouchrun"},
        {MODEL_MOVING | MODEL_SLOW, "slow_walk"},
        {MODEL_MOVING, "run"},
        {MODEL_HOLDING | MODEL_CROUCH, "grb_st"},
        {MODEL_HELD, "gbd_st"},
        {MODEL_AIRBORNE | MODEL_CROUCH, "fly"},
        {MODEL_CROUCH, "crouch"},
        {MODEL_STEALTH, "stand"},
        {MODEL_SLOW | MODEL_LADDER_UP | MODEL_LIE, "stand"},
    };
    // One model runs through all rows without being reset, so each choice also has to replace the
    // animation left by the row before. The final row leaves "stand" playing, which the scripted
    // check below relies on.
    for (const auto& row : rows) {
        model->flags = row.flags;
        model->ChooseAnimation();
        EXPECT_EQ(skeleton->mainIndex, Index(row.name)) << row.name << " " << row.flags;
    }
    // A cutscene's model keeps what it was told to play.
    model->flags = MODEL_SCRIPTED | MODEL_MOVING;
    // Without the scripted flag, moving would select "run" here, as a row above shows. Finding
    // "stand" still in place proves that the choice was skipped.
    model->ChooseAnimation();
    EXPECT_EQ(skeleton->mainIndex, Index("stand"));
}

TEST_F(SkeletonTest, ANameTheListLacksKeepsTheCurrentAnimation) {
    // This replaces the list written by the fixture. With two entries "run" has index 1, so
    // falling back to the first animation could not be mistaken for keeping the current one.
    WriteList({{"stand", Marked(1.0f, 60.0f)}, {"run", Marked(2.0f, 60.0f)}});
    auto small = MakeModel();
    small->flags = MODEL_MOVING;
    small->ChooseAnimation();
    ASSERT_EQ(small->skeleton->mainIndex, 1);
    small->flags = MODEL_CROUCH;  // no "crouch" in this list
    small->ChooseAnimation();
    EXPECT_EQ(small->skeleton->mainIndex, 1);
    // An unknown name has to be ignored by all three ways of playing. The exact comparison of the
    // flags below also shows that neither one-shot flag is left set, which would otherwise block
    // the choice with nothing to finish.
    small->Play("nothing");
    small->PlayOnce("nothing", false);
    small->PlayOnce("nothing", true);
    EXPECT_EQ(small->skeleton->mainIndex, 1);
    EXPECT_EQ(small->skeleton->overlayIndex, -1);
    EXPECT_EQ(small->flags, MODEL_CROUCH);
}

TEST_F(SkeletonTest, AChangeBlendsOverATenthOfASecond) {
    Tick(3);
    // Copied before the flags change, because the blend must start from the last pose sampled
    // before the switch and the next tick overwrites sampledPose.
    const Pose standPose = skeleton->sampledPose;
    model->flags = MODEL_MOVING;
    Tick();
    EXPECT_EQ(skeleton->mainIndex, Index("run"));
    // A tenth of a second is 12 ticks, and the weight of the old pose drops by a twelfth on each.
    // The tick that makes the switch already counts, giving 11/12, and the 11 ticks below bring it
    // to exactly 0, where the output equals the sampled pose.
    EXPECT_NEAR(skeleton->blendWeight, 11.0f / 12.0f, 1e-6f);
    EXPECT_EQ(skeleton->blendSource.xpos, standPose.xpos);
    Tick(11);
    EXPECT_EQ(skeleton->blendWeight, 0.0f);
    EXPECT_EQ(skeleton->outputPose.xpos, skeleton->sampledPose.xpos);
    // The running name again changes nothing, not even the blend or the time.
    const float time = skeleton->mainTime;
    model->Play("run");
    EXPECT_EQ(skeleton->blendWeight, 0.0f);
    EXPECT_EQ(skeleton->mainTime, time);
    // Played once, the running animation restarts unblended.
    model->PlayOnce("run", false);
    EXPECT_EQ(skeleton->mainTime, 0.0f);
    EXPECT_EQ(skeleton->blendWeight, 0.0f);
    EXPECT_TRUE(model->HasFlags(MODEL_ONESHOT_MAIN));
    EXPECT_EQ(skeleton->mainOneShot, 1);
    // While nothing plays the blend is frozen.
    model->Play("stand");
    // Play has just set the weight to 1. With playing at 0, five ticks would otherwise have taken
    // it down to 7/12.
    skeleton->playing = 0;
    Tick(5);
    EXPECT_EQ(skeleton->blendWeight, 1.0f);
}

// Main and overlay one-shots have separate flags and indices, but the choice clears them together.
// While the main one-shot runs, it also keeps an overlay that has already finished, and both cases
// below depend on which of the two ends first.
TEST_F(SkeletonTest, AMainOneShotBlocksTheChoiceAndHoldsAFinishedOverlay) {
    model->PlayOnce("punch1", false);
    model->PlayOnce("weaponchange", true);
    model->flags |= MODEL_MOVING;
    // The punch (20 frames) ends before the overlay (24 frames).
    Tick(2 * 20);
    EXPECT_TRUE(skeleton->IsMainFinished());
    EXPECT_EQ(skeleton->mainIndex, Index("punch1"));
    EXPECT_EQ(skeleton->sampledPose.xpos, 200.0f);  // its last key holds, as stored
    Tick();  // the choice ends the punch and starts the run
    EXPECT_EQ(skeleton->mainIndex, Index("run"));
    EXPECT_FALSE(model->HasFlags(MODEL_ONESHOT_MAIN));
    EXPECT_EQ(skeleton->overlayIndex, Index("weaponchange"));  // 24 frames: still running

    // A main one-shot that outlasts a finished overlay keeps it until the main one ends.
    model->PlayOnce("weaponchange", true);
    model->PlayOnce("stand", false);
    // "stand" lasts 60 frames, or 120 ticks, and the overlay 24 frames, or 48 ticks. After 60
    // ticks the overlay is therefore finished while the main one-shot is only halfway.
    Tick(2 * 30);
    EXPECT_TRUE(skeleton->IsOverlayFinished());
    EXPECT_EQ(skeleton->overlayIndex, Index("weaponchange"));
    EXPECT_TRUE(model->HasFlags(MODEL_ONESHOT_OVERLAY));
    // These ticks bring the total to 121. The main one-shot reaches its end on tick 120, and the
    // choice at the next tick clears both flags, drops the overlay and returns to "run", since the
    // moving flag is still set.
    Tick(2 * 30 + 1);
    EXPECT_EQ(skeleton->overlayIndex, -1);
    EXPECT_FALSE(model->HasFlags(MODEL_ONESHOT_OVERLAY | MODEL_ONESHOT_MAIN));
    EXPECT_EQ(skeleton->mainIndex, Index("run"));
}

TEST_F(SkeletonTest, AnOverlayOfPassThroughValuesChangesOnlyTheArms) {
    model->flags = MODEL_MOVING;
    // The blend into "run" takes 12 ticks. Waiting 20 leaves the overlay as the only thing that
    // can make the output differ from the sampled pose.
    Tick(20);
    model->PlayOnce("weaponchange", true);
    Tick();
    const Pose& out = skeleton->outputPose;
    // The comparisons are exact: the arms take the overlay's values outright instead of mixing
    // with the run, and a pass-through channel must not be altered even by rounding.
    for (int c = 0; c < POSE_CHANNELS; ++c) {
        const float Pose::*channel = POSE_CHANNEL[c];
        if (channel == &Pose::fuarm) EXPECT_EQ(out.*channel, 0.5f);
        else if (channel == &Pose::flarm) EXPECT_EQ(out.*channel, -0.5f);
        else EXPECT_EQ(out.*channel, skeleton->sampledPose.*channel) << POSE_CHANNEL_NAME[c];
    }
}

// A time equal to the length is kept, so a loop can rest on its last frame, and only a time beyond
// it wraps: 60.5 in 60 gives 0.5, but 120 gives 60. A zero or negative length gives 0.
TEST_F(SkeletonTest, LoopTimesWrapIntoTheLength) {
    const struct {
        float time, length, expected;
    } rows[] = {
        {60.5f, 60.0f, 0.5f}, {60.0f, 60.0f, 60.0f}, {120.0f, 60.0f, 60.0f}, {59.0f, 60.0f, 59.0f},
        {5.0f, 0.0f, 0.0f},   {5.0f, -3.0f, 0.0f},   {7.0f, 2.0f, 1.0f},
    };
    for (const auto& row : rows) EXPECT_EQ(WrapLoopTime(row.time, row.length), row.expected) << row.time;
    // Subtracting 1e-30 from 5 leaves the float unchanged, so wrapping by repeated subtraction
    // alone would never end for such a length.
    const float tiny = WrapLoopTime(5.0f, 1e-30f);  // returns, within the length
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LE(tiny, 1e-30f);

    // In the skeleton: 59.5 and a step of 1 continue at 0.5.
    app().tickDt = 1.0 / 60.0;
    skeleton->mainTime = 59.5f;
    skeleton->Update();
    EXPECT_FLOAT_EQ(skeleton->mainTime, 0.5f);
    // A length of zero or almost zero must not hang the update either. Only the upper bound is
    // checked, as the exact remainder has no meaning at this scale.
    for (float length : {0.0f, 1e-30f}) {
        skeleton->animations[skeleton->mainIndex].length = length;
        skeleton->mainTime = 30.0f;
        skeleton->Update();
        EXPECT_LE(skeleton->mainTime, length);
    }
}

// A frame counts as passed both on the tick that lands on it and on the tick that leaves it. At
// speed 1 a tick is 0.5 frames, so frame 10 is hit exactly at tick 20 and counts twice per loop, 6
// in all. At 0.6 a tick is 0.3 frames, which steps over 10 between 9.9 and 10.2 and counts once
// per loop, 3 in all.
TEST_F(SkeletonTest, PassedFrameOncePerLoopTwiceWhenATickEndsOnIt) {
    for (const auto& [speed, expected] : {std::pair{0.6f, 3}, std::pair{1.0f, 6}}) {
        skeleton->mainTime = 0.0f;
        skeleton->mainSpeed = speed;
        int passes = 0;
        for (int tick = 0; tick < static_cast<int>(3 * 60 * 2 / speed); ++tick) {  // three loops of 60 frames
            // The skeleton is updated directly, so the model's choice takes no part and the time
            // and speed set above stay in control.
            skeleton->Update();
            passes += skeleton->PassedFrame(10.0f);
        }
        EXPECT_EQ(passes, expected) << speed;
    }
}

TEST_F(SkeletonTest, ALeftFacingBodyGetsTheMirroredPose) {
    model->flags = MODEL_MOVING;
    Tick(7);
    skeleton->body->SetFacing(false);
    Tick();
    // A copy of the output is mirrored here and compared with the body's pose, which shows that
    // mirroring happens on the way to the body.
    Pose mirrored = skeleton->outputPose;
    MirrorPose(mirrored);
    for (float Pose::*channel : POSE_CHANNEL) EXPECT_EQ(skeleton->body->pose.*channel, mirrored.*channel);
    EXPECT_GT(skeleton->outputPose.xpos, 0.0f);  // the skeleton's own pose stays right-facing
}

// Whether a contact sounds depends on its speed and on how directly it meets the surface,
// whichever way the normal points. Loudness is not proportional to speed: 4 m/s gives full volume
// and 1 m/s gives 0.5, not 0.25. The row along the surface moves at 4 m/s with 3 m/s of it along
// the normal, a cosine of 0.75, and still stays silent.
TEST_F(SkeletonTest, HardContactsPlayTheImpactSoundAtMostEveryTenthOfASecond) {
    auto* voice = dynamic_cast<FakeStaticVoice*>(skeleton->impactSound->buffer.get());
    ASSERT_NE(voice, nullptr);
    const struct {
        const char* what;
        float vx, vy, nx, ny;
        bool plays;
        float volume;
    } rows[] = {
        {"head-on at 4 m/s: full volume", 0.0f, 4.0f, 0.0f, -1.0f, true, 1.0f},
        {"at 1 m/s", 0.0f, 1.0f, 0.0f, 1.0f, true, 0.5f},
        {"slow", 0.0f, 0.1f, 0.0f, 1.0f, false, 0.0f},
        {"just along the surface", 0.75f * 4.0f, std::sqrt(1.0f - 0.5625f) * 4.0f, 1.0f, 0.0f, false, 0.0f},
        {"glancing", 4.0f, 0.4f, 0.0f, 1.0f, false, 0.0f},
        {"no speed at all", 0.0f, 0.0f, 0.0f, 1.0f, false, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ContactRecord contact;
        contact.position.Set(1.5f, -2.0f);
        contact.velocity.Set(row.vx, row.vy);
        contact.normal.Set(row.nx, row.ny);
        // The cooldown is cleared for each row, as a sound played by the row before would
        // otherwise silence this one.
        skeleton->impactCooldown = 0.0f;
        const int before = voice->state.plays;
        skeleton->UpdateImpactSound(&contact, 1.0f / 120.0f);
        EXPECT_EQ(voice->state.plays - before, row.plays ? 1 : 0);
        if (row.plays) {
            EXPECT_FLOAT_EQ(skeleton->impactSound->ownVolume, row.volume);
            // The voice is placed in pixels at 20 per metre, so the contact at (1.5, -2) m is
            // heard at (30, -40).
            EXPECT_FLOAT_EQ(voice->state.x, 30.0f);
            EXPECT_FLOAT_EQ(voice->state.y, -40.0f);
            EXPECT_EQ(skeleton->impactCooldown, Skeleton::kImpactCooldown);
        }
    }
    // Two hard contacts 0.05 s apart play once; one a tick over 0.1 s after the first plays again.
    ContactRecord hard;
    hard.velocity.Set(0.0f, 4.0f);
    hard.normal.Set(0.0f, 1.0f);
    skeleton->impactCooldown = 0.0f;
    const int before = voice->state.plays;
    int tick = 0;
    // Ticks without a contact still pass null, because the call is also what runs the cooldown
    // down. Tick 6 is 0.05 s after the first hit and stays silent; tick 13 is about 0.108 s after
    // it and plays.
    for (; tick < 14; ++tick) skeleton->UpdateImpactSound(tick == 0 || tick == 6 || tick == 13 ? &hard : nullptr, 1.0f / 120.0f);
    EXPECT_EQ(voice->state.plays - before, 2);
}

TEST_F(SkeletonTest, ATickHearsThePartTheBodyReportsTouching) {
    auto* voice = dynamic_cast<FakeStaticVoice*>(skeleton->impactSound->buffer.get());
    ASSERT_NE(voice, nullptr);
    ContactRecord contact;
    // The record names the head's own shape, which is how it is matched to this body. It goes in
    // through the physics world, so the whole path from a reported contact to the sound is
    // covered.
    contact.shape1 = skeleton->body->parts[ragdoll::PART_INDEX_HEAD]->GetShapeList();
    contact.position.Set(1.5f, -2.0f);
    contact.velocity.Set(0.0f, 4.0f);
    contact.normal.Set(0.0f, 1.0f);
    app().physics->OnContactAdded(contact);
    Tick();
    EXPECT_EQ(voice->state.plays, 1);
    EXPECT_FLOAT_EQ(voice->state.x, 30.0f);
    EXPECT_FLOAT_EQ(voice->state.y, -40.0f);
    Tick();  // the same record is not new again within the cooldown
    EXPECT_EQ(voice->state.plays, 1);
    app().physics->ClearContacts();
}

// The list may be absent, empty or shorter than its count says, and the skeleton still ends up
// with at least one animation. Positions follow the list entries, so a file that cannot be read
// leaves a placeholder instead of shifting the indices after it.
TEST_F(ModelTest, ListsYieldOneAnimationPerEntry) {
    const struct {
        const char* what;
        std::string list;  // "" writes no list file
        size_t animations;
        bool placeholderFirst;
        std::vector<std::pair<std::string, int>> names;
    } rows[] = {
        {"no list file", "", 1, true, {}},
        {"count 0", "0 anim/a.anm a", 1, true, {}},
        {"count -3", "-3 anim/a.anm a", 1, true, {}},
        {"count 9 with two entries", "9 anim/a.anm a anim/b.anm b", 2, false, {{"a", 0}, {"b", 1}}},
        {"a repeated name names the later entry", "3 anim/a.anm x anim/b.anm y anim/b.anm x", 3, false,
         {{"x", 2}, {"y", 1}}},
        {"an unreadable entry still takes its place", "2 anim/missing.anm a anim/b.anm b", 2, true,
         {{"a", 0}, {"b", 1}}},
    };
    ASSERT_TRUE(SaveAnimationFile("anim/a.anm", Marked(1.0f, 60.0f)));
    ASSERT_TRUE(SaveAnimationFile("anim/b.anm", Marked(2.0f, 60.0f)));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row's list must go first, or the row without a list file would read that
        // one.
        std::filesystem::remove(CharacterModel::kAnimationList);
        if (!row.list.empty()) std::ofstream(CharacterModel::kAnimationList) << row.list;
        auto model = MakeModel();
        ASSERT_EQ(model->skeleton->animations.size(), row.animations);
        EXPECT_EQ(model->skeleton->animations[0].placeholder, row.placeholderFirst);
        EXPECT_EQ(model->names.size(), row.names.size());
        for (const auto& [name, index] : row.names) EXPECT_EQ(model->names.at(name), index);
        model->Update();  // the main channel always names an animation
    }
    Skeleton bare(app(), phys::b2Vec2(0.0f, 0.0f), 3.2f, "", -2, nullptr);
    // A placeholder is not worth a file, so saving fails while it is all there is. A failed load
    // adds nothing, and a successful one appends behind the placeholder, which gives the size of 2
    // below.
    EXPECT_FALSE(bare.SaveAnimation("anim/none.anm"));
    EXPECT_FALSE(bare.LoadAnimation("anim/missing.anm"));
    EXPECT_TRUE(bare.LoadAnimation("anim/b.anm"));
    ASSERT_EQ(bare.animations.size(), 2u);
    EXPECT_TRUE(bare.animations[0].placeholder);
    // With the placeholder removed, b.anm is the only animation left to save. Its mark of 2 comes
    // back as 4 in the second key of the copy.
    bare.animations.erase(bare.animations.begin());
    EXPECT_TRUE(bare.SaveAnimation("anim/copy.anm"));
    Animation copy;
    EXPECT_TRUE(LoadAnimationFile("anim/copy.anm", copy));
    EXPECT_EQ(copy.keys[1].pose.xpos, 4.0f);
}

}  // namespace
