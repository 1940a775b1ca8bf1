// Poses and sampling: interpolation along the shorter arc, mirroring, and the pose of an
// animation at a time, looped and clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "characters/animation.h"
#include "characters/pose.h"

namespace {

// Also the bound for an interpolated angle: the sampling test accepts a head of at most this size
// as normalised.
constexpr float kPi = std::numbers::pi_v<float>;

// Channels 0 and 1 are the offsets, so the loop starts at 2 and touches only angles. Each angle
// gets its own value, so swapped channels show up: Filled(0, 0) has head 0.02 (channel 2) and
// torso 0.03 (channel 3).
Pose Filled(float offset, float angle) {
    Pose pose;
    pose.xpos = offset;
    pose.ypos = -offset;
    for (int c = 2; c < POSE_CHANNELS; ++c) pose.*POSE_CHANNEL[c] = angle + 0.01f * c;
    return pose;
}

TEST(LerpAngle, TakesTheShorterArcAndNormalises) {
    const struct {
        float a, b, t, expected;
    } rows[] = {
        {0.1f, 0.3f, 0.5f, 0.2f},
        {3.0f, -3.0f, 0.5f, kPi},       // through pi, not through 0
        {3.5f, 3.6f, 0.5f, -2.7332f},   // within -pi..pi, not 3.55
        {4.0f, 1.0f, 0.0f, 4.0f - 2.0f * kPi},  // t = 0 normalises a
        {0.0f, 1.0f, 1.0f, 1.0f},
    };
    // Pi and -pi are the same angle, and rounding decides which one comes out, so results near
    // them are compared by size alone. From 3.0 to -3.0 the short way is 0.2832, and half of it
    // added to 3.0 gives 3.1416.
    for (const auto& row : rows) {
        const float got = LerpAngle(row.a, row.b, row.t);
        if (std::fabs(row.expected) > 3.1f) EXPECT_NEAR(std::fabs(got), std::fabs(row.expected), 1e-4f) << row.a;
        else EXPECT_NEAR(got, row.expected, 1e-4f) << row.a << " " << row.b << " " << row.t;
    }
    for (float t : {0.0f, 0.3f, 1.0f, 7.0f}) EXPECT_EQ(LerpAngle(1.0f, 1.0f, t), 1.0f);
    EXPECT_EQ(LerpAngle(10.0f, 10.0f, 0.5f), 10.0f);  // equal angles pass through unnormalised
}

TEST(LerpPose, BlendsOffsetsLinearlyAndMirroringTwiceRestores) {
    Pose a = Filled(0.0f, 0.0f), b = Filled(8.0f, 0.4f), out;
    // Filled gave b an offset of -8 here. With both ends equal, the blend has to return the value
    // exactly.
    b.ypos = a.ypos;
    LerpPose(a, out, b, 0.25f);
    EXPECT_FLOAT_EQ(out.xpos, 2.0f);
    EXPECT_EQ(out.ypos, a.ypos);
    // Torso runs from 0.03 to 0.43, and a quarter of that 0.4 is 0.1.
    EXPECT_NEAR(out.torso, 0.03f + 0.1f, 1e-5f);
    LerpPose(a, out, b, 1.0f);
    EXPECT_NEAR(out.ffoot, b.ffoot, 1e-6f);

    Pose m = Filled(3.0f, 0.5f);
    MirrorPose(m);
    EXPECT_EQ(m.xpos, -3.0f);
    EXPECT_EQ(m.ypos, -3.0f);  // kept
    EXPECT_EQ(m.head, -(0.5f + 0.02f));
    MirrorPose(m);
    const Pose original = Filled(3.0f, 0.5f);
    // Changing a sign loses no bits, so two mirrorings can be compared for exact equality.
    for (int c = 0; c < POSE_CHANNELS; ++c) EXPECT_EQ(m.*POSE_CHANNEL[c], original.*POSE_CHANNEL[c]);
}

// Keys at `times` with xpos = 10 x index and torso = index (an angle that stays in range).
Animation Keys(std::initializer_list<float> times, float length) {
    Animation animation;
    float i = 0.0f;
    for (float time : times) {
        KeyFrame key;
        key.time = time;
        key.pose.xpos = 10.0f * i;
        key.pose.torso = i;
        key.pose.head = 10.0f + 0.01f * i;  // out of range: only copied keys keep it
        animation.keys.push_back(key);
        i += 1.0f;
    }
    // The count is a field apart from the vector and does not follow push_back, so it is set once
    // all keys are in.
    animation.keyCount = static_cast<unsigned>(animation.keys.size());
    animation.length = length;
    return animation;
}

// The way back of a looped animation runs from the last key to the length. With keys at 0 and 30
// and length 60, time 45 is 15 of 30 along it, so xpos is halfway from 10 to 0.
TEST(AnimationSampling, LoopedAndClamped) {
    const struct {
        const char* what;
        Animation animation;
        float time;
        bool looped;
        float xpos;  // expected
        bool exactHead;  // a key copied as stored
    } rows[] = {
        {"an exact key keeps its stored values", Keys({0, 30}, 60), 30.0f, true, 10.0f, true},
        {"an exact key, clamped", Keys({0, 30}, 60), 0.0f, false, 0.0f, true},
        {"between keys", Keys({0, 30}, 60), 15.0f, true, 5.0f, false},
        {"looped after the last key, halfway back to the first", Keys({0, 30}, 60), 45.0f, true, 5.0f, false},
        {"clamped after the last key holds it as stored", Keys({0, 30}, 60), 45.0f, false, 10.0f, true},
        {"clamped past a last key at the length", Keys({0, 60}, 60), 61.0f, false, 10.0f, true},
        {"looped past a last key at the length: no way back", Keys({0, 60}, 60), 60.5f, true, 10.0f, true},
        {"before a first key at 5, looped", Keys({5, 30}, 60), 0.0f, true, 0.0f, true},
        {"before a first key at 5, clamped", Keys({5, 30}, 60), 0.0f, false, 0.0f, true},
        {"looped with no way back (last key beyond the length)", Keys({0, 80}, 60), 90.0f, true, 10.0f, true},
        {"a single key leads back to itself", Keys({0}, 60), 20.0f, true, 0.0f, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Pose out;
        out.ypos = 99.0f;
        if (row.looped) row.animation.SampleLooped(row.time, out);
        else row.animation.SampleClamped(row.time, out);
        // A last key at the length leaves a way back of zero ticks. Dividing by it would give
        // infinity or NaN, in channels the later checks don't read too.
        for (int c = 0; c < POSE_CHANNELS; ++c) EXPECT_TRUE(std::isfinite(out.*POSE_CHANNEL[c])) << c;
        EXPECT_NEAR(out.xpos, row.xpos, 1e-4f);
        // Stored heads are 10.0 and 10.01, far outside pi, so the size tells a copied key from a
        // blended one.
        if (row.exactHead) EXPECT_GT(out.head, 9.9f);  // a stored key, copied
        else EXPECT_LE(std::fabs(out.head), kPi);      // interpolated, so normalised
    }
}

}  // namespace
