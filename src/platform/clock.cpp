/*
 * Reads steady time as fractional seconds, meaningful only as differences, and returns at once
 * from non-positive sleeps.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

double MonotonicClock::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
