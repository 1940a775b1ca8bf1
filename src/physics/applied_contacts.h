#pragma once

// Contact records a character has already acted on. The contact buffer keeps a frame's records
// through every tick of that frame, so a hit found by one tick is found again by the next; damage
// taken from a record must be taken once. The records themselves are never changed (the bullet
// pools read them later in the same tick): the character remembers the indices it applied, and
// forgets them when the buffer has been emptied since. It also remembers the shape that made each
// hit: one bullet through two overlapping parts (both feet), or touching one at two points, makes
// several records, and is still one hit.

#include <cstdint>

#include "physics/physics_world.h"

class AppliedContacts {
public:
    static constexpr int kCapacity = 32;  // hits one character takes in one frame, at most

    explicit AppliedContacts(const PhysicsWorld& world) : world_(world) {}

    // A predicate for PhysicsWorld::FindContactIf with this object as the context: the record is
    // foreign (IsForeignContact), has not been marked applied since the last emptying, and does
    // not touch the source of a record marked since then.
    static bool AcceptNew(const ContactRecord& record, void* context);
    bool IsApplied(const ContactRecord& record) const;
    // Remembers the record as applied, with `source`, the record's shape that is not the
    // character's own; a record outside the buffer is ignored. When the list is full the oldest
    // entry makes room.
    void MarkApplied(const ContactRecord& record, const phys::b2Shape* source);

private:
    int IndexOf(const ContactRecord& record) const;

    const PhysicsWorld& world_;
    uint32_t clearCount_ = 0;
    int indices_[kCapacity] = {};
    const phys::b2Shape* sources_[kCapacity] = {};
    int count_ = 0;
    int next_ = 0;
};

// The velocity of the contact's other body relative to `hit` (one of the record's two shapes):
// the record holds shape2's body minus shape1's, in the order the library chose, so it is negated
// when `hit` is shape2. A bullet's push along it goes the way the bullet flew.
phys::b2Vec2 VelocityOnto(const ContactRecord& record, const phys::b2Shape* hit);
