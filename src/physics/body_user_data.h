#pragma once

// What the game hangs on its physics bodies and shapes.

#include <string>

class Entity;

enum BodyKind {
    BODY_PLAYER = 1,
    BODY_TURRET = 2,
    BODY_ENEMY = 3,
    BODY_WEAPON = 4,
    BODY_BULLET = 5,
    BODY_PART = 6,
};

// The user data of a game body, created and owned by the object that creates the body. Level
// blocks, trigger zones and rigid blocks carry none.
struct BodyUserData {
    std::string name;
    BodyUserData* parent = nullptr;  // ragdoll parts: the record of the character's main body
    Entity* owner = nullptr;
    int kind = 0;  // BodyKind
};

// The one owner rule of the contact filter and of the contact queries: two bodies share an owner
// when both carry a record and both records name the same, real owner. Two records without an
// owner (the bullet pool of a dropped weapon, say) are not one owner.
inline bool ShareOwner(const BodyUserData* a, const BodyUserData* b) {
    return a && b && a->owner != nullptr && a->owner == b->owner;
}

// The user data of a shape: the hit effect a bullet spawns where it touches the shape (0: none).
enum HitEffectType {
    HIT_NONE = 0,
    HIT_SMOKE = 1000,
    HIT_BLOOD = 1001,
};

inline void* HitEffectToUserData(HitEffectType type) { return reinterpret_cast<void*>(static_cast<intptr_t>(type)); }
inline HitEffectType HitEffectFromUserData(void* data) {
    return static_cast<HitEffectType>(reinterpret_cast<intptr_t>(data));
}
