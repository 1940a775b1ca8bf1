#pragma once

#include "input/input_system.h"  // Escape and Enter

// The keyboard codes the map editor tests (only the left-hand Shift and Ctrl).
inline constexpr int KEY_LEFT_SHIFT = 0x2A;
inline constexpr int KEY_LEFT_CTRL = 0x1D;
inline constexpr int KEY_F1 = 0x3B;
inline constexpr int KEY_TAB = 0x0F;
inline constexpr int KEY_DELETE = 0xD3;
