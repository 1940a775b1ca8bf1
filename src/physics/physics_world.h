#pragma once

// The one physics world of the run. It records every contact point the world reports in a fixed
// buffer until the end of the frame, and answers the contact queries of characters, bullets,
// triggers and breakable blocks.

#include <cstdint>
#include <memory>

#include "physics/box2d_world.h"

enum ContactState : int16_t {
    CONTACT_ADDED = 0,
    CONTACT_PERSISTED = 1,
    CONTACT_REMOVED = 2,
    CONTACT_CONSUMED = 0x100,  // an added record CollectContacts cancelled
    CONTACT_DEAD = 0x200,      // names a shape that has been destroyed since
};

// One contact point as the world reported it, and what became of it.
struct ContactRecord : phys::b2ContactPoint {
    int16_t state = CONTACT_ADDED;

    bool Touches(const phys::b2Shape* shape) const { return shape1 == shape || shape2 == shape; }
};

// |velocity . normal| > 1 m/s: exactly 1 is no impact.
bool IsHardImpact(const ContactRecord& record);
// False when the two bodies share an owner (ShareOwner: the contact filter's rule).
bool IsForeignContact(const ContactRecord& record);

using ContactPredicate = bool (*)(const ContactRecord&);
// A predicate that reads its caller's state through `context`.
using ContactPredicateWithContext = bool (*)(const ContactRecord&, void* context);

class PhysicsWorld : public phys::b2ContactListener, public phys::b2DestructionListener {
public:
    static constexpr int kMaxContacts = 2048;
    static constexpr float kGravityY = 0.5f;

    // The world box in metres (accepted and not enforced); gravity (0, 0.5), sleeping allowed.
    PhysicsWorld(float minX, float minY, float maxX, float maxY);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnContactAdded(const phys::b2ContactPoint& point) { Record(point, CONTACT_ADDED); }
    void OnContactPersisted(const phys::b2ContactPoint& point) { Record(point, CONTACT_PERSISTED); }
    void OnContactRemoved(const phys::b2ContactPoint& point) { Record(point, CONTACT_REMOVED); }

    // Empties the contact buffer; the main loop calls it once per frame after drawing. Every
    // emptying is counted, so a reader can tell a record index of this frame from one of the last.
    void ClearContacts() {
        contactCount = 0;
        ++clearCount;
    }

    // The first added record touching the shape that is a hard impact; none otherwise.
    ContactRecord* FindImpactContact(const phys::b2Shape* shape);
    // Collects up to `maximum` added records touching the shape, in buffer order. A removed record
    // of the shape met on the way cancels the first collected record whose shape1 it names
    // (state CONTACT_CONSUMED; it stays in the output). Returns the number collected.
    int CollectContacts(const phys::b2Shape* shape, ContactRecord** output, int maximum);
    // The first added record touching the shape that the predicate accepts, at output[0]; 1 or 0.
    int FindContactIf(const phys::b2Shape* shape, ContactRecord** output, ContactPredicate predicate);
    // The same, the predicate called with `context` each time.
    int FindContactIf(const phys::b2Shape* shape, ContactRecord** output, ContactPredicateWithContext predicate,
                      void* context);

    // The buffer itself, records 0 .. contactCount - 1 (the bullet pools walk it directly).
    ContactRecord* contacts() { return contacts_.get(); }
    const ContactRecord* contacts() const { return contacts_.get(); }

private:
    std::unique_ptr<ContactRecord[]> contacts_;  // kMaxContacts records, allocated once

public:
    int16_t contactCount = 0;
    uint32_t clearCount = 0;  // times the buffer has been emptied
    std::unique_ptr<phys::b2World> world;

    float gravityX = 0.0f;
    float gravityY = kGravityY;
    bool allowSleeping = true;
    float minX, minY, maxX, maxY;

private:
    // The world's listener calls.
    void Add(const phys::b2ContactPoint* point) override { OnContactAdded(*point); }
    void Persist(const phys::b2ContactPoint* point) override { OnContactPersisted(*point); }
    void Remove(const phys::b2ContactPoint* point) override { OnContactRemoved(*point); }
    // A destroyed shape's records must match nothing, also when a new shape reuses its address.
    void SayGoodbye(phys::b2Shape* shape) override;
    void SayGoodbye(phys::b2Joint*) override {}

    void Record(const phys::b2ContactPoint& point, ContactState state);
};
