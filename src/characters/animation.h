#pragma once

// Key-frame animations of the character skeleton, and the two ways one is sampled at a time in
// frames (1/60 s): looping, where the stretch from the last key to the length leads back to the
// first key, and clamped (played once), where the last key holds after its time.

#include <cstddef>
#include <vector>

#include "characters/pose.h"

// An overlay channel holding this value leaves the channel to the main animation.
constexpr float OVERLAY_PASS_THROUGH = 64.0f;

struct KeyFrame {
    Pose pose;
    float time = 0.0f;  // frames from the start of the animation
};

struct Animation {
    std::vector<KeyFrame> keys;  // ascending time
    float length = 0.0f;         // frames
    unsigned keyCount = 0;       // as the file stated; the size of `keys`
    // Stands in for a file that could not be read whole: one zero key at 0, length 1.
    bool placeholder = false;

    // The pose at `time` of a looping animation.
    void SampleLooped(float time, Pose& out) const;
    // The pose at `time` of an animation played once: the last key, as stored, after its time.
    void SampleClamped(float time, Pose& out) const;

    // The stand-in for an unreadable file.
    static Animation Placeholder();

private:
    // The index of the first key later than `time`, keys.size() when none is; `exact` is set to a
    // key whose time equals it.
    std::size_t Find(float time, const KeyFrame*& exact) const;
    void Between(std::size_t next, float time, Pose& out) const;
};
