#pragma once

#include "platform/clock.h"

// The frame-time base shared by the main loop and every lazy creation of a device object.
// `lastFrameTime` is the start of the current frame; a creation bracketed by BeginLoadTimer and
// ExcludeLoadTime moves it forward by the time the creation took, so loading in the middle of a
// frame is not simulated in the next frame's delta.
class FrameTimer {
public:
    explicit FrameTimer(Clock& clock) : clock_(&clock) {}

    double GetTime() const { return clock_->Now(); }
    void BeginLoadTimer() { loadStartTime = GetTime(); }
    // Without an open bracket there is nothing to exclude.
    void ExcludeLoadTime() {
        if (loadStartTime == 0) return;
        lastFrameTime += GetTime() - loadStartTime;
        loadStartTime = 0;
    }

    double loadStartTime = 0;
    double lastFrameTime = 0;

private:
    Clock* clock_;
};
