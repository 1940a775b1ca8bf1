#pragma once

#include <cstdint>

// The program's one random generator: a linear congruential generator that is never seeded, so
// every run draws the same sequence (state x 214013 + 2531011 mod 2^32, value (state >> 16) &
// 0x7FFF, first state 1). Everything that draws random numbers uses it; rand() is a different
// generator.
int NextRandomValue();

// A random float from a upward in steps of 0.01: a + (r mod |n|) / 100 with n = (b - a) x 100
// truncated toward zero; 0.0 (not a) when the range is narrower than 0.01.
float RandomRange(float a, float b);

// The generator's state, for tests that need the sequence from a known point.
uint32_t GetRandomState();
void SetRandomState(uint32_t state);
