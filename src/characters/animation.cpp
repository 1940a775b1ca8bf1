#include "characters/animation.h"

namespace {

// (time - from) / span within 0..1, reckoned in double so that no file's key times can make it
// overflow or turn NaN.
float Fraction(float time, float from, double span) {
    const double f = (static_cast<double>(time) - from) / span;
    if (!(f > 0.0)) return 0.0f;
    return f < 1.0 ? static_cast<float>(f) : 1.0f;
}

}  // namespace

std::size_t Animation::Find(float time, const KeyFrame*& exact) const {
    exact = nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time == time) {
            exact = &keys[i];
            return i;
        }
        if (keys[i].time > time) return i;
    }
    return keys.size();
}

void Animation::Between(std::size_t next, float time, Pose& out) const {
    // Before the first key there is nothing to come from: the first key holds.
    if (next == 0) {
        out = keys[0].pose;
        return;
    }
    const KeyFrame& a = keys[next - 1];
    const KeyFrame& b = keys[next];
    LerpPose(a.pose, out, b.pose, Fraction(time, a.time, static_cast<double>(b.time) - a.time));
}

void Animation::SampleLooped(float time, Pose& out) const {
    if (keys.empty()) {
        out = Pose{};
        return;
    }
    const KeyFrame* exact = nullptr;
    const std::size_t next = Find(time, exact);
    if (exact) {
        out = exact->pose;
    } else if (next < keys.size()) {
        Between(next, time, out);
    } else {
        // After the last key: on toward the first key, taken to lie at length + its own time. A
        // file whose last key lies at or past that point has no way back: the last key holds.
        const KeyFrame& last = keys.back();
        const KeyFrame& first = keys.front();
        const double span = static_cast<double>(first.time) + length - last.time;
        if (span > 0.0) LerpPose(last.pose, out, first.pose, Fraction(time, last.time, span));
        else out = last.pose;
    }
}

void Animation::SampleClamped(float time, Pose& out) const {
    if (keys.empty()) {
        out = Pose{};
        return;
    }
    const KeyFrame* exact = nullptr;
    const std::size_t next = Find(time, exact);
    if (exact) out = exact->pose;
    else if (next < keys.size()) Between(next, time, out);
    else out = keys.back().pose;
}

Animation Animation::Placeholder() {
    Animation animation;
    animation.keys.resize(1);
    animation.length = 1.0f;
    animation.keyCount = 1;
    animation.placeholder = true;
    return animation;
}
