/*
 * On its first effective Start, makes one weapon, moves it into the entity manager and passes a
 * plain pointer to the player's inventory.
 */
#include "weapons/player_equip.h"

#include "weapons/inventory.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"

PlayerEquip::PlayerEquip(Application& app, int weaponType_, int magazines_)
    : Entity(app), weaponType(weaponType_), magazines(magazines_) {}

void PlayerEquip::Start() {
    // Without a manager the flag stays clear, so a later Start can still succeed.
    if (started || !manager) return;
    started = true;
    std::unique_ptr<Weapon> made = MakeWeapon(app, weaponType, magazines);
    if (!made) return;
    auto* weapon = static_cast<Weapon*>(manager->Add(std::move(made)));
    if (Inventory* inventory = Inventory::Of(manager->FindByType(ENTITY_PLAYER))) inventory->AddWeapon(weapon);
}
