/*
 * Converts an authored animation into a playable one: column 0 of each row becomes the key's time
 * and column c + 1 its pose channel c.
 */
#include <numbers>

#include "animation_sources.h"

Animation BuildAnimation(const AnimationSource& source) {
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
    Animation animation;
    animation.length = source.length;
    for (const KeyRow& row : source.keys) {
        KeyFrame key;
        key.time = row[0];
        for (int c = 0; c < POSE_CHANNELS; ++c) {
            const float value = row[c + 1];
            // Only in an overlay is this number a mark, which must stay unscaled; elsewhere it is
            // an ordinary value.
            const bool passThrough = source.overlay && value == OVERLAY_PASS_THROUGH;
            // The offsets are pixels already; the angles are authored in degrees.
            key.pose.*POSE_CHANNEL[c] = c < 2 || passThrough ? value : value * kRadiansPerDegree;
        }
        animation.keys.push_back(key);
    }
    animation.keyCount = static_cast<unsigned>(animation.keys.size());
    return animation;
}
