/*
 * Turns the records of an entity file into objects, one switch case per record kind, and hands
 * each to the manager as a raw pointer for it to own. Only weapons need a second step, since their
 * position is set after they are added. Problems met while reading travel back to the caller as
 * text.
 */
#include "game/entity_loader.h"

#include "characters/enemy.h"
#include "characters/player.h"
#include "characters/turret.h"
#include "cutscene/cutscene.h"
#include "weapons/player_equip.h"
#include "weapons/weapon.h"
#include "world/entity_file_records.h"
#include "world/entity_manager.h"
#include "world/static_point_light.h"

namespace {
constexpr float kMetresPerPixel = 0.05f;
}  // namespace

std::vector<std::string> LoadEntityFile(Application& app, EntityManager& manager, const std::string& path) {
    EntityFileContent content = ReadEntityFile(path);
    for (const EntityRecord& record : content.records) {
        switch (record.kind) {
        case ENTITY_RECORD_PLAYER: manager.Add(new Player(app, record.x, record.y)); break;
        case ENTITY_RECORD_WEAPON:
            // An unknown weapon type makes nothing.
            if (std::unique_ptr<Weapon> weapon = MakeWeapon(app, record.weaponType, record.magazines)) {
                // release() leaves the unique_ptr empty, so the object is reached from here on
                // through the pointer Add returns.
                Weapon* placed = static_cast<Weapon*>(manager.Add(weapon.release()));
                // Records hold pixels and physics bodies metres: x 200 becomes 10. The weapon's
                // own facing is passed back unchanged.
                placed->Place(phys::b2Vec2(record.x * kMetresPerPixel, record.y * kMetresPerPixel), 0.0f,
                              placed->facingLeft);
            }
            break;
        case ENTITY_RECORD_STATIC_POINT_LIGHT:
            manager.Add(new StaticPointLight(app, record.colour, record.range, record.x, record.y));
            break;
        case ENTITY_RECORD_CUTSCENE: manager.Add(new Cutscene(app, manager, record.name, record.scriptPath)); break;
        case ENTITY_RECORD_PLAYER_EQUIP: manager.Add(new PlayerEquip(app, record.weaponType, record.magazines)); break;
        case ENTITY_RECORD_ENEMY_HUMAN: manager.Add(new Enemy(app, record.x, record.y)); break;
        case ENTITY_RECORD_ENEMY_TURRET: manager.Add(new Turret(app, record.x, record.y)); break;
        default: break;
        }
    }
    // The warnings are a member of a local, which a plain return would copy; the move avoids that.
    return std::move(content.warnings);
}
