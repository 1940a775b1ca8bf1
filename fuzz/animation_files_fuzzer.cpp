// Feeds arbitrary bytes to the ".anm" reader, the ".anc" reader and the samplers: an accepted
// animation must be finite, sample to finite poses anywhere, and read back the same after a write.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "characters/animation_file.h"
#include "characters/animation_list.h"

namespace {

void CheckFinite(const Pose& pose) {
    for (int c = 0; c < POSE_CHANNELS; ++c)
        if (!std::isfinite(pose.*POSE_CHANNEL[c])) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Animation animation;
    const bool whole = ParseAnimation(text, animation);
    if (animation.keys.empty() || animation.keys.size() > MAX_ANIMATION_KEYS || animation.keys.size() != animation.keyCount)
        __builtin_trap();
    if (whole == animation.placeholder || !(animation.length > 0.0f)) __builtin_trap();
    Pose pose;
    for (float time : {-1.0f, 0.0f, 0.5f * animation.length, animation.length, 2.0f * animation.length}) {
        animation.SampleLooped(time, pose);
        CheckFinite(pose);
        animation.SampleClamped(time, pose);
        CheckFinite(pose);
    }
    if (whole) {
        std::ostringstream out;
        WriteAnimation(out, animation);
        Animation again;
        if (!ParseAnimation(out.str(), again) || again.keys.size() != animation.keys.size()) __builtin_trap();
    }
    const AnimationList list = ParseAnimationList(text);
    if (list.entries.size() > static_cast<size_t>(list.announced > 0 ? list.announced : 0)) __builtin_trap();
    return 0;
}
