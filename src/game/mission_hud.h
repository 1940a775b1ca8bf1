#pragma once

// The mission's health bar: 46 pixels tall at health 100, growing upward from y 128, its red
// falling from 250 (empty) toward green as it grows.

#include <cstdint>

namespace mission_hud {
constexpr uint32_t PANEL_COLOUR = 0xD43F5443;
constexpr float PANEL_X = 30, PANEL_Y = 80, PANEL_WIDTH = 10, PANEL_HEIGHT = 50;
constexpr float BAR_X = 32, BAR_BOTTOM = 128, BAR_WIDTH = 6;
constexpr float BAR_PIXELS_PER_HEALTH = 46.0f / 100.0f;
constexpr uint32_t BANNER_BAND_COLOUR = 0xC8203024;
constexpr uint32_t BANNER_TEXT_COLOUR = 0xFF40AF4B;
constexpr uint32_t RETRY_WAIT_COLOUR = 0xFFB84B41;
constexpr uint32_t RETRY_READY_COLOUR = 0xFFB8AFA5;
constexpr const char* BANNER_TEXT = "Mission completed";
constexpr const char* RETRY_TEXT = "Press 'Enter' to retry, any other key to exit level";
}  // namespace mission_hud

struct HealthBar {
    float height = 0;     // pixels
    uint32_t colour = 0;  // ARGB
};

// The bar for a health value. Any finite health gives a byte of red (its value modulo 256, never
// negative, however large the health); health that is no number gives an empty bar.
HealthBar MissionHealthBar(float health);
