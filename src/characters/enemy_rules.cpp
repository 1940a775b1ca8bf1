// The guard's small rules that need no world: the sign over its head and the tint it is drawn in.
#include "characters/enemy.h"

namespace {

uint32_t LitChannel(uint32_t light, uint32_t ambient) {
    const float c = light / 255.0f + ambient / 255.0f;
    if (c >= 1.0f) return 255;
    if (c <= 0.0f) return 0;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

}  // namespace

namespace enemy {

const char* AlertSign(bool aliveAndAwake, bool alerted, bool suspicious, float suspicion) {
    static const char* const DOTS[5] = {".", "..", "...", "....", "....."};
    if (!aliveAndAwake) return "";
    if (alerted) return "!";
    if (!suspicious) return "";
    if (suspicion <= 0.0f) return "?";
    float level = suspicion * 0.5f;
    if (level > 4.0f) level = 4.0f;
    return DOTS[static_cast<int>(level)];
}

uint32_t LitColour(uint32_t light, uint32_t ambient) {
    uint32_t colour = 0;
    for (int shift : {24, 16, 8, 0}) colour |= LitChannel(light >> shift & 0xFF, ambient >> shift & 0xFF) << shift;
    return colour;
}

}  // namespace enemy
