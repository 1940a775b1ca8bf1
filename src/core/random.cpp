#include "core/random.h"

#include <climits>
#include <cmath>

namespace {

uint32_t randomState = 1;

}  // namespace

int NextRandomValue() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

float RandomRange(float a, float b) {
    // In double precision, and kept inside int so huge ranges from level files cannot overflow.
    double span = std::trunc((static_cast<double>(b) - static_cast<double>(a)) * 100.0);
    if (std::isnan(span)) return 0.0f;
    if (span > INT_MAX) span = INT_MAX;
    if (span < -INT_MAX) span = -INT_MAX;
    const int n = static_cast<int>(span);
    if (n == 0) return 0.0f;
    const int k = NextRandomValue() % (n < 0 ? -n : n);
    return static_cast<float>(static_cast<double>(a) + k / 100.0);
}

uint32_t GetRandomState() { return randomState; }
void SetRandomState(uint32_t state) { randomState = state; }
