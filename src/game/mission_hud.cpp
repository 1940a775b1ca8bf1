#include "game/mission_hud.h"

#include <cmath>

HealthBar MissionHealthBar(float health) {
    HealthBar bar;
    const float h = health * mission_hud::BAR_PIXELS_PER_HEALTH;
    bar.height = h > 0.0f && std::isfinite(h) ? h : 0.0f;
    // The integer part of 3h taken modulo 256 as a double, so no float-to-int conversion overflows.
    double whole = std::fmod(std::trunc(3.0 * double(bar.height)), 256.0);
    const int red = (250 - static_cast<int>(whole)) & 0xFF;
    bar.colour = 0xFF000000u | uint32_t(red) << 16 | 144u << 8 | 89u;
    return bar;
}
