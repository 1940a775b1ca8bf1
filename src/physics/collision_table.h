#pragma once

// The category, mask and group of every kind of shape in the game. Level blocks carry every
// category bit except the bullets' 0x4000; only bullets touch living ragdoll parts; trigger zones
// touch only category 0x0002 (the player's main body); shapes of group -2 (and the dead and limp
// enemy parts of group -123) never touch one another.

#include <cstdint>

#include "physics/box2d_shape.h"

namespace collision {

constexpr phys::b2FilterData Filter(uint16_t category, uint16_t mask, int16_t group) {
    phys::b2FilterData f;
    f.categoryBits = category;
    f.maskBits = mask;
    f.groupIndex = group;
    return f;
}

// Categories.
constexpr uint16_t CATEGORY_BLOCK = 0xBFFF;
constexpr uint16_t CATEGORY_TRIGGER = 0x0004;
constexpr uint16_t CATEGORY_PLAYER = 0x0002;
constexpr uint16_t CATEGORY_ENEMY = 0x0004;
constexpr uint16_t CATEGORY_DEAD_ENEMY = 0x0000;
constexpr uint16_t CATEGORY_TURRET = 0x0001;
constexpr uint16_t CATEGORY_LOOSE_WEAPON = 0x0004;
constexpr uint16_t CATEGORY_CARRIED_WEAPON = 0x0000;
constexpr uint16_t CATEGORY_DROPPED_WEAPON = 0x0004;
constexpr uint16_t CATEGORY_BULLET = 0x4000;
constexpr uint16_t CATEGORY_PARKED_BULLET = 0x0000;
constexpr uint16_t CATEGORY_PART_AS_BUILT = 0x0001;
constexpr uint16_t CATEGORY_LIVING_PLAYER_PART = 0x2000;
constexpr uint16_t CATEGORY_LIVING_ENEMY_PART = 0x8000;
constexpr uint16_t CATEGORY_DEAD_PART = 0x0004;
constexpr uint16_t CATEGORY_LIMP_PART = 0x0002;
constexpr uint16_t CATEGORY_EDITOR_PART = 0x0000;

// Masks.
constexpr uint16_t MASK_ALL = 0xFFFF;
constexpr uint16_t MASK_NONE = 0x0000;
constexpr uint16_t MASK_TRIGGER = 0x0002;
constexpr uint16_t MASK_PLAYER = 0xFFF7;
constexpr uint16_t MASK_ENEMY = 0xFFFB;
constexpr uint16_t MASK_LOOSE_PISTOL = 0xBFFD;
constexpr uint16_t MASK_LOOSE_WEAPON = 0xBFFF;  // submachine gun, silenced pistol
constexpr uint16_t MASK_NEW_BULLET = 0xFFFD;
constexpr uint16_t MASK_PLAYER_BULLET = 0xFFFB;  // pool of a weapon the player picked up
constexpr uint16_t MASK_OTHER_BULLET = 0x7FFD;   // pool of a weapon another character picked up
constexpr uint16_t MASK_LIVING_PART = 0x4000;
constexpr uint16_t MASK_DEAD_PART = 0xFFF9;
constexpr uint16_t MASK_LIMP_PART = 0x7FF9;
constexpr uint16_t MASK_BROKEN_BLOCK = 0x0000;  // category kept
constexpr uint16_t MASK_DEAD_PLAYER = 0x0000;   // category and group kept

// Groups.
constexpr int16_t GROUP_NONE = 0;
constexpr int16_t GROUP_SOLID_BLOCK = -1;
constexpr int16_t GROUP_NEVER_TOUCH = -2;  // non-solid blocks, turrets, carried weapons, living parts, holds
constexpr int16_t GROUP_LADDER = -192;
constexpr int16_t GROUP_PLAYER = 36;
constexpr int16_t GROUP_ENEMY = -36;
constexpr int16_t GROUP_HELD = -2;  // the player holding an enemy, and the held enemy
constexpr int16_t GROUP_BROKEN_BLOCK = -2;
constexpr int16_t GROUP_CARRIED_WEAPON = -2;
constexpr int16_t GROUP_CHARACTER_PARTS = -2;  // the group every character model builds its parts with
constexpr int16_t GROUP_DEAD_ENEMY_PART = -123;  // also the limp enemy's and the animation editor's parts

// Rows of the table that set all three.
constexpr phys::b2FilterData FILTER_SOLID_BLOCK = Filter(CATEGORY_BLOCK, MASK_ALL, GROUP_SOLID_BLOCK);
constexpr phys::b2FilterData FILTER_NONSOLID_BLOCK = Filter(CATEGORY_BLOCK, MASK_NONE, GROUP_NEVER_TOUCH);
constexpr phys::b2FilterData FILTER_SOLID_LADDER = Filter(CATEGORY_BLOCK, MASK_ALL, GROUP_LADDER);
constexpr phys::b2FilterData FILTER_NONSOLID_LADDER = Filter(CATEGORY_BLOCK, MASK_NONE, GROUP_LADDER);
constexpr phys::b2FilterData FILTER_RIGID_BLOCK = Filter(CATEGORY_BLOCK, MASK_ALL, GROUP_NONE);
constexpr phys::b2FilterData FILTER_TRIGGER_ZONE = Filter(CATEGORY_TRIGGER, MASK_TRIGGER, GROUP_NONE);
constexpr phys::b2FilterData FILTER_PLAYER_BODY = Filter(CATEGORY_PLAYER, MASK_PLAYER, GROUP_PLAYER);
constexpr phys::b2FilterData FILTER_ENEMY_BODY = Filter(CATEGORY_ENEMY, MASK_ENEMY, GROUP_ENEMY);
constexpr phys::b2FilterData FILTER_DEAD_ENEMY_BODY = Filter(CATEGORY_DEAD_ENEMY, MASK_NONE, GROUP_NONE);
constexpr phys::b2FilterData FILTER_TURRET = Filter(CATEGORY_TURRET, MASK_ALL, GROUP_NEVER_TOUCH);
constexpr phys::b2FilterData FILTER_LOOSE_PISTOL = Filter(CATEGORY_LOOSE_WEAPON, MASK_LOOSE_PISTOL, GROUP_NONE);
constexpr phys::b2FilterData FILTER_LOOSE_WEAPON = Filter(CATEGORY_LOOSE_WEAPON, MASK_LOOSE_WEAPON, GROUP_NONE);
constexpr phys::b2FilterData FILTER_NEW_BULLET = Filter(CATEGORY_BULLET, MASK_NEW_BULLET, GROUP_NONE);
constexpr phys::b2FilterData FILTER_PLAYER_BULLET = Filter(CATEGORY_BULLET, MASK_PLAYER_BULLET, GROUP_NONE);
constexpr phys::b2FilterData FILTER_OTHER_BULLET = Filter(CATEGORY_BULLET, MASK_OTHER_BULLET, GROUP_NONE);
constexpr phys::b2FilterData FILTER_LIVING_PLAYER_PART =
    Filter(CATEGORY_LIVING_PLAYER_PART, MASK_LIVING_PART, GROUP_NEVER_TOUCH);
constexpr phys::b2FilterData FILTER_LIVING_ENEMY_PART =
    Filter(CATEGORY_LIVING_ENEMY_PART, MASK_LIVING_PART, GROUP_NEVER_TOUCH);
constexpr phys::b2FilterData FILTER_DEAD_PLAYER_PART = Filter(CATEGORY_DEAD_PART, MASK_DEAD_PART, GROUP_NEVER_TOUCH);
constexpr phys::b2FilterData FILTER_DEAD_ENEMY_PART = Filter(CATEGORY_DEAD_PART, MASK_DEAD_PART, GROUP_DEAD_ENEMY_PART);
constexpr phys::b2FilterData FILTER_LIMP_ENEMY_PART = Filter(CATEGORY_LIMP_PART, MASK_LIMP_PART, GROUP_DEAD_ENEMY_PART);
constexpr phys::b2FilterData FILTER_EDITOR_PART = Filter(CATEGORY_EDITOR_PART, MASK_ALL, GROUP_DEAD_ENEMY_PART);
// A ragdoll part as built: category 1, mask 0xFFFF, and the group its owner gives.
constexpr phys::b2FilterData PartAsBuilt(int16_t group) { return Filter(CATEGORY_PART_AS_BUILT, MASK_ALL, group); }

// Categories skipped by the closest-hit segment test (only bits 0x0002, 0x0004 and 0x4000: main
// bodies of characters, trigger zones, loose weapons, dead and limp parts, bullets).
constexpr uint16_t CATEGORY_SEGMENT_BLOCKERS = 0xBFF9;

}  // namespace collision
