#pragma once

// The entity of a "player_equip" record: at the start of the level it makes one weapon, adds it
// to the level and gives it to the player. The record's position is not used.

#include "world/entity.h"

class PlayerEquip : public Entity {
public:
    PlayerEquip(Application& app, int weaponType, int magazines);

    // Once: the weapon of the type (any other type makes nothing), handed to the player's
    // inventory when there is a player; without one it stays loose where it was made.
    void Start() override;

    bool started = false;
    int weaponType;
    int magazines;
};
