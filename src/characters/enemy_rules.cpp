// The guard's small rules that need no world: the sign over its head.
#include "characters/enemy.h"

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

}  // namespace enemy
