#pragma once

// -1, 0 or 1 by the sign of x.
inline float Sign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }

// A countdown that has run out (0 or below), and its counterpart, one still running.
inline bool IsNonPositive(float value) { return value <= 0.0f; }
inline bool IsPositive(float value) { return value > 0.0f; }
