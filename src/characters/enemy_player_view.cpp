// What a guard's sight reads of the player beyond the character base.
#include "characters/enemy_view.h"
#include "characters/player.h"

bool IsDivingFast(const Character& player) {
    if (player.type != ENTITY_PLAYER || !player.body) return false;
    const phys::b2Vec2 v = player.body->GetLinearVelocity();
    // Only a Player dives; any other character behind a player record reads as upright.
    const auto* real = dynamic_cast<const Player*>(&player);
    return real && real->diveAngle != 0.0f && v.x * v.x + v.y * v.y > 0.1f;
}
