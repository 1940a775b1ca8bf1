#pragma once

// Monotonic time in seconds. The game reads every time value through a Clock so that tests can
// drive the main loop with a scripted one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
};

// The real clock: steady, sub-microsecond resolution, never goes backwards.
class MonotonicClock final : public Clock {
public:
    double Now() override;
};

// Sleeps the calling thread (the lost-device wait of the renderer, the test programs).
void SleepSeconds(double seconds);
