#pragma once

// A character's weapons: the ordered list it carries (pick-up order), the current one or bare
// hands, and the loose weapons within its reach. The inventory turns a loose weapon into a carried
// one and back (collision filter, bullet mask, bullet owner), merges the ammunition of a second
// weapon of a kind it carries, selects, cycles, fires and reloads the current weapon, places every
// carried weapon on the holder's forearm and draws the current one.
//
// It has the entity layout but is never added to a manager: its character owns it and calls
// Update and Render. The weapons themselves belong to the entity manager.

#include <cstdint>
#include <vector>

#include "physics/box2d_math.h"
#include "world/entity.h"
#include "world/entity_manager.h"

class Weapon;

namespace phys {
class b2Body;
}

class Inventory : public Entity {
public:
    static constexpr float kReach = 2.5f;  // metres

    // `owner` is the holding character (its bullets never touch it), `ownerBody` its main body.
    Inventory(Application& app, Entity* owner, bool player, phys::b2Body* ownerBody);
    ~Inventory() override;

    // Refreshes the weapons in reach around the owner's body.
    void Update() override;
    // The current weapon with its bullets and effects; nothing for bare hands.
    void Render() override;
    // Hands, 0, 1, ..., last, hands: one step forward or back.
    virtual void Cycle(bool next);
    virtual void Unused() {}

    // Takes a loose weapon, or merges its ammunition into a carried one of the same kind (the
    // loose one keeps what does not fit). A weapon another inventory holds is refused: false, and
    // nothing changes.
    bool AddWeapon(Weapon* weapon);
    void DropWeapon(Weapon* weapon);
    void DropAll();
    void DropCurrent();
    // -1 for bare hands.
    void Select(int index);
    void PullTrigger();
    // Reloads an empty magazine, then lets go of the trigger.
    void ReleaseTrigger();
    void ReloadCurrent();
    // None for bare hands (or an index the list no longer has).
    Weapon* CurrentWeapon() const;
    int WeaponCount() const { return static_cast<int>(weapons.size()); }
    // Every carried weapon, current or not: position in metres, angle in radians, facing flag.
    void PlaceAll(const phys::b2Vec2& position, float angle, bool facingLeft);

    // Loose and less than the reach from the probe point the last Update wrote.
    static bool IsWeaponInReach(const Weapon* weapon);
    // The inventory of a character, none when it has none.
    static Inventory* Of(const Entity* owner);

    EntityManager* entities = nullptr;
    std::vector<Weapon*> weapons;
    int16_t current = -1;
    Entity* owner;
    phys::b2Body* ownerBody;
    Entity* inReach[EntityManager::kMaxWeaponsInReach] = {};
    int inReachCount = 0;
    bool player;

    // Shared by every inventory: written right before each search.
    static phys::b2Vec2 probePoint;

private:
    // The weapon's body gets the filter of a carried or a loose weapon, and its bullets their mask.
    void Refilter(Weapon* weapon, bool carried);
};
