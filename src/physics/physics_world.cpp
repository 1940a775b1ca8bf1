/*
 * Collects the world's contact points in one flat buffer and lets game code search it afterwards.
 * During a world step the listener calls end in Record, which appends in report order. The queries
 * scan from the front, so "first" means first reported, and they return pointers into the buffer,
 * valid only until ClearContacts lets new records overwrite them. Destroying a shape marks its
 * records dead, which keeps them out of later queries.
 */
#include "physics/physics_world.h"

#include <cmath>

#include "physics/body_user_data.h"

PhysicsWorld::PhysicsWorld(float minX_, float minY_, float maxX_, float maxY_)
    : contacts_(new ContactRecord[kMaxContacts]), minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_) {
    phys::b2AABB box;
    box.lowerBound.Set(minX, minY);
    box.upperBound.Set(maxX, maxY);
    // The gravity and sleeping members already hold their in-class defaults here, since those are
    // set before the constructor body runs.
    world = std::make_unique<phys::b2World>(box, phys::b2Vec2(gravityX, gravityY), allowSleeping);
    world->SetContactListener(this);
    world->SetDestructionListener(this);
}

PhysicsWorld::~PhysicsWorld() {
    // The world's bodies go first, while the buffer they report into still exists.
    world.reset();
}

void PhysicsWorld::Record(const phys::b2ContactPoint& point, ContactState state) {
    // A full buffer drops further points, removals included, so a frame's records can be
    // incomplete.
    if (contactCount >= kMaxContacts) return;
    ContactRecord& record = contacts_[contactCount];
    // Assigns only the contact point part of the record; the state left from an earlier frame is
    // replaced separately below.
    static_cast<phys::b2ContactPoint&>(record) = point;
    record.state = state;
    ++contactCount;
}

// DestroyBody reports its Remove points before this call, so those fresh records are marked dead
// too.
void PhysicsWorld::SayGoodbye(phys::b2Shape* shape) {
    for (int i = 0; i < contactCount; ++i)
        if (contacts_[i].Touches(shape)) contacts_[i].state = CONTACT_DEAD;
}

bool IsHardImpact(const ContactRecord& record) {
    // Only speed along the normal counts, in either direction: velocity (3, 0.5) against normal
    // (0, 1) gives 0.5 and is no impact, (0, -2) gives 2 and is.
    return std::fabs(record.velocity.x * record.normal.x + record.velocity.y * record.normal.y) > 1.0f;
}

// Follows the shapes to their bodies, so it must not get a CONTACT_DEAD record, whose pointers may
// dangle. FindContactIf passes added records only.
bool IsForeignContact(const ContactRecord& record) {
    const auto* data1 = static_cast<const BodyUserData*>(record.shape1->GetBody()->GetUserData());
    const auto* data2 = static_cast<const BodyUserData*>(record.shape2->GetBody()->GetUserData());
    return !ShareOwner(data1, data2);
}

ContactRecord* PhysicsWorld::FindImpactContact(const phys::b2Shape* shape) {
    for (int i = 0; i < contactCount; ++i) {
        ContactRecord& r = contacts_[i];
        if (r.state == CONTACT_ADDED && r.Touches(shape) && IsHardImpact(r)) return &r;
    }
    return nullptr;
}

int PhysicsWorld::CollectContacts(const phys::b2Shape* shape, ContactRecord** output, int maximum) {
    int collected = 0;
    for (int i = 0; i < contactCount && collected < maximum; ++i) {
        ContactRecord& r = contacts_[i];
        if (r.state == CONTACT_ADDED && r.Touches(shape)) output[collected++] = &r;
        // Order matters: an add followed by its removal returns 1 with that record consumed, while
        // a removal met before anything is collected cancels nothing. Callers must check the state
        // of what they get.
        if (r.state == CONTACT_REMOVED && r.Touches(shape) && collected > 0) {
            for (int k = 0; k < collected; ++k) {
                if (output[k]->shape1 == r.shape1 || output[k]->shape1 == r.shape2) {
                    output[k]->state = CONTACT_CONSUMED;
                    break;
                }
            }
        }
    }
    return collected;
}

int PhysicsWorld::FindContactIf(const phys::b2Shape* shape, ContactRecord** output, ContactPredicate predicate) {
    // The plain predicate rides in the context of the general form.
    return FindContactIf(
        shape, output, [](const ContactRecord& r, void* plain) { return (*static_cast<ContactPredicate*>(plain))(r); },
        &predicate);
}

int PhysicsWorld::FindContactIf(const phys::b2Shape* shape, ContactRecord** output,
                                ContactPredicateWithContext predicate, void* context) {
    for (int i = 0; i < contactCount; ++i) {
        ContactRecord& r = contacts_[i];
        if (r.state == CONTACT_ADDED && r.Touches(shape) && predicate(r, context)) {
            output[0] = &r;
            return 1;
        }
    }
    return 0;
}
