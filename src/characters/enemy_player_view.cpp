// What a guard's sight reads of the player beyond the character base.
#include "characters/character.h"
#include "characters/enemy_view.h"

bool IsDivingFast(const Character& player) {
    (void)player;
    return false;
}
