// The inventory: pick-up, merge, drop, selection, trigger and placement.

#include "weapons/inventory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/application.h"
#include "physics/box2d_world.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "weapons/bullet_manager.h"
#include "weapons/weapon.h"

namespace {

// Every living inventory, as plain pointers: the constructor adds and the destructor removes, so
// no entry outlives its object. Being a local static, the list is built on first use, whatever the
// order of static initialisation.
std::vector<Inventory*>& LiveInventories() {
    static std::vector<Inventory*> list;
    return list;
}

}  // namespace

phys::b2Vec2 Inventory::probePoint;

Inventory::Inventory(Application& app, Entity* owner_, bool player_, phys::b2Body* ownerBody_)
    : Entity(app), entities(EntityManager::Published(app)), owner(owner_), ownerBody(ownerBody_), player(player_) {
    LiveInventories().push_back(this);
}

Inventory::~Inventory() {
    auto& list = LiveInventories();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Inventory* Inventory::Of(const Entity* owner) {
    // An inventory may itself have a null owner, and without this check a null argument would
    // match it.
    if (!owner) return nullptr;
    for (Inventory* inventory : LiveInventories())
        if (inventory->owner == owner) return inventory;
    return nullptr;
}

void Inventory::Refilter(Weapon* weapon, bool carried) {
    // Depends on who holds the inventory, not on `carried`, so a dropped weapon keeps the mask of
    // its last holder until another inventory takes it.
    weapon->pool->shapeDef.filter.maskBits = player ? collision::MASK_PLAYER_BULLET : collision::MASK_OTHER_BULLET;
    phys::b2Shape* shape = weapon->body->GetShapeList();
    phys::b2FilterData filter = shape->GetFilterData();
    filter.categoryBits = carried ? collision::CATEGORY_CARRIED_WEAPON : collision::CATEGORY_DROPPED_WEAPON;
    filter.groupIndex = carried ? collision::GROUP_CARRIED_WEAPON : collision::GROUP_NONE;
    shape->SetFilterData(filter);
    // New filter data alone does not touch the pairs the broad phase already has; the world has to
    // be told to evaluate the shape again.
    app.physics->world->Refilter(shape);
}

bool Inventory::AddWeapon(Weapon* w) {
    // Held by someone (perhaps taken in the tick our reach list went stale): not ours to take.
    if (!w || w->held) return false;
    // Kinds are matched by the text of the display name. With 50 in reserve, a loose weapon's 30
    // and a maximum of 60, the carried reserve becomes 60 and the loose one keeps 30 - 10 = 20.
    // The sum is taken in 64 bits so that it cannot overflow before the cap.
    for (Weapon* c : weapons) {
        if (std::strcmp(c->kind.displayName, w->kind.displayName) != 0) continue;
        const int before = c->reserve;
        c->reserve = static_cast<int>(
            std::min<int64_t>(static_cast<int64_t>(c->reserve) + w->reserve, c->kind.maximumReserve));
        w->reserve -= c->reserve - before;
        if (w->loaded > c->loaded) {
            c->loaded = w->loaded;
            w->loaded = 0;
        }
        // True here means merged, not carried: the loose weapon does not join the list and its
        // held flag stays false.
        return true;
    }
    w->playerShot = player;
    Refilter(w, true);
    w->held = true;
    // Weapon::Render draws a weapon only while this owner is null, so from here on the weapon is
    // drawn through Inventory::Render alone.
    w->pool->userData->owner = owner;
    weapons.push_back(w);
    return true;
}

void Inventory::DropWeapon(Weapon* w) {
    auto it = std::find(weapons.begin(), weapons.end(), w);
    if (it == weapons.end()) return;
    w->playerShot = true;
    Refilter(w, false);
    w->pool->userData->owner = nullptr;
    w->held = false;
    w->trigger = false;
    if (weapons.size() <= 1) current = -1;
    weapons.erase(it);
}

void Inventory::DropAll() {
    while (!weapons.empty()) DropWeapon(weapons.front());
}

void Inventory::DropCurrent() {
    if (current == -1) return;
    // CurrentWeapon can be null when the index is past the end of the list; DropWeapon then finds
    // nothing and returns.
    DropWeapon(CurrentWeapon());
    current = -1;
}

Weapon* Inventory::CurrentWeapon() const {
    if (current < 0 || current >= WeaponCount()) return nullptr;
    return weapons[static_cast<size_t>(current)];
}

void Inventory::Select(int index) {
    // Weapon::Update fires on its own trigger flag without asking whether the weapon is current,
    // so a flag left set would keep an automatic weapon shooting after the switch.
    if (Weapon* w = CurrentWeapon()) w->trigger = false;
    current = static_cast<int16_t>(index);
}

void Inventory::Cycle(bool next) {
    if (weapons.empty()) return;
    if (Weapon* w = CurrentWeapon()) w->trigger = false;
    // With two weapons, forward runs -1, 0, 1, -1 and backward -1, 1, 0, -1.
    const int last = WeaponCount() - 1;
    if (next)
        current = static_cast<int16_t>(current >= last ? -1 : current + 1);
    else
        current = static_cast<int16_t>(current == -1 ? last : current - 1);
}

void Inventory::PullTrigger() {
    if (Weapon* w = CurrentWeapon()) w->trigger = true;
}

void Inventory::ReleaseTrigger() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    // Reload refuses while the cooldown runs, so letting go right after the last shot can leave
    // the magazine empty.
    if (w->loaded <= 0) w->Reload();
    w->trigger = false;
}

void Inventory::ReloadCurrent() {
    if (Weapon* w = CurrentWeapon()) w->Reload();
}

void Inventory::PlaceAll(const phys::b2Vec2& position, float angle, bool facingLeft) {
    for (Weapon* w : weapons) w->Place(position, angle, facingLeft);
}

bool Inventory::IsWeaponInReach(const Weapon* w) {
    return !w->held && phys::b2Distance(w->body->GetPosition(), probePoint) < kReach;
}

void Inventory::Update() {
    // Must come before the search: the lambda captures nothing, so IsWeaponInReach gets the centre
    // only through this static. Just the first inReachCount entries of inReach are current; later
    // ones may be left from an earlier search.
    probePoint = ownerBody->GetPosition();
    inReachCount = entities ? entities->FindWeaponsInReach(inReach, [](Entity* e) {
        return IsWeaponInReach(static_cast<Weapon*>(e));
    }) : 0;
}

void Inventory::Render() {
    if (Weapon* w = CurrentWeapon()) w->RenderSprite();
}
