// The contact bridge: turns the library's begin/end/pre-solve callbacks into point records.
#include "physics/box2d_internal.h"  // first: it tames the library's macros

namespace phys {

// A shared non-zero group decides alone: two shapes in group -1 never touch, two in group 2 always
// do. Otherwise each mask must accept the other's category, so one willing side is not enough:
// category 2 with mask 4 against category 4 with mask 1 is rejected, since 2 & 1 is 0.
bool phys::b2ContactFilter::ShouldCollide(b2Shape* shape1, b2Shape* shape2) {
    const b2FilterData& f1 = shape1->GetFilterData();
    const b2FilterData& f2 = shape2->GetFilterData();
    if (f1.groupIndex == f2.groupIndex && f1.groupIndex != 0) return f1.groupIndex > 0;
    return (f1.maskBits & f2.categoryBits) != 0 && (f1.categoryBits & f2.maskBits) != 0;
}

// Raising the depth makes Locked() true during the game's filter, so body changes attempted from
// it are refused. The filter pointer is used unchecked and must never be null.
bool WorldImpl::ShouldCollide(::b2Fixture* fixtureA, ::b2Fixture* fixtureB) {
    ++callbackDepth;
    const bool result = filter->ShouldCollide(ShapeOf(fixtureA), ShapeOf(fixtureB));
    --callbackDepth;
    return result;
}

void WorldImpl::Report(Kind kind, ::b2Contact* contact, const PointMemo& point) {
    // Only the report is skipped; the callers keep the memos current. A listener installed later
    // therefore gets Persist, not Add, for points that already exist.
    if (!listener) return;
    ::b2Fixture* fixtureA = contact->GetFixtureA();
    ::b2Fixture* fixtureB = contact->GetFixtureB();
    b2ContactPoint cp;
    cp.shape1 = ShapeOf(fixtureA);
    cp.shape2 = ShapeOf(fixtureB);
    cp.position = point.position;
    const ::b2Vec2 p = ToLib(point.position);
    // Taken from the bodies as they move now, even for a Remove, whose position, normal and
    // separation come from the memo.
    cp.velocity = FromLib(fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                          fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(p));
    cp.normal = point.normal;
    cp.separation = point.separation;
    cp.friction = contact->GetFriction();
    cp.restitution = contact->GetRestitution();
    cp.id.key = point.key;
    // Removes can arrive outside a step, for instance from DestroyShape, when the library's own
    // lock is off; the depth keeps the world locked for the listener then too.
    ++callbackDepth;
    switch (kind) {
    case ADD: listener->Add(&cp); break;
    case PERSIST: listener->Persist(&cp); break;
    case REMOVE: listener->Remove(&cp); break;
    }
    --callbackDepth;
}

// Matches the new manifold's points with the memo by feature key: a known key persists, a new
// one is added, and a key no longer present is removed. The memo then holds the new points.
void WorldImpl::UpdatePoints(::b2Contact* contact, const ::b2Manifold& manifold, ContactMemo& memo) {
    // A copy, because memo is overwritten in place below while the old keys are still needed for
    // the comparison.
    const ContactMemo old = memo;
    memo.count = manifold.pointCount;
    if (manifold.pointCount > 0) {
        ::b2WorldManifold wm;
        const ::b2Fixture* fixtureA = contact->GetFixtureA();
        const ::b2Fixture* fixtureB = contact->GetFixtureB();
        // The radii are needed because the library measures points and separations between the
        // rounded surfaces, not the core outlines.
        wm.Initialize(&manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                      fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
        for (int i = 0; i < manifold.pointCount; ++i) {
            PointMemo& p = memo.points[i];
            p.position = FromLib(wm.points[i]);
            p.normal = FromLib(wm.normal);
            p.separation = wm.separations[i];
            p.key = manifold.points[i].id.key;
        }
    }
    // Old keys 5 and 7 against new keys 7 and 9 give Persist for 7, Add for 9 and then Remove for
    // 5. With no new points this loop does nothing and every old point is removed.
    for (int i = 0; i < memo.count; ++i) {
        bool known = false;
        for (int j = 0; j < old.count; ++j) known = known || old.points[j].key == memo.points[i].key;
        Report(known ? PERSIST : ADD, contact, memo.points[i]);
    }
    for (int j = 0; j < old.count; ++j) {
        bool kept = false;
        for (int i = 0; i < memo.count; ++i) kept = kept || old.points[j].key == memo.points[i].key;
        if (!kept) Report(REMOVE, contact, old.points[j]);
    }
}

void WorldImpl::BeginContact(::b2Contact* contact) {
    // Solid contacts report their points from PreSolve, which follows at once.
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
    ContactMemo& memo = memos[contact];
    // Remembers the contact's slot so that EndContact can drop it without searching the list.
    memo.sensorIndex = static_cast<int>(sensorContacts.size());
    sensorContacts.push_back(contact);
    ::b2Manifold manifold;
    // The library only tests sensors for overlap and leaves their manifold empty, so the points
    // are computed here.
    contact->Evaluate(&manifold, contact->GetFixtureA()->GetBody()->GetTransform(),
                      contact->GetFixtureB()->GetBody()->GetTransform());
    UpdatePoints(contact, manifold, memo);
}

void WorldImpl::PreSolve(::b2Contact* contact, const ::b2Manifold*) {
    // The current manifold is used and the library's old one ignored, since the memo already holds
    // the points last reported. The first call for a contact creates an empty memo, so all its
    // points come out as Add.
    UpdatePoints(contact, *contact->GetManifold(), memos[contact]);
}

void WorldImpl::EndContact(::b2Contact* contact) {
    auto it = memos.find(contact);
    // No memo means no point was ever reported for this contact, so there is nothing to remove.
    if (it == memos.end()) return;
    const ContactMemo old = it->second;
    // The last entry fills the gap: dropping slot 0 of a, b, c leaves c, b, and c's index changes
    // from 2 to 0. When the contact is itself the last entry, its memo needs no new index.
    if (old.sensorIndex >= 0) {
        ::b2Contact* moved = sensorContacts.back();
        sensorContacts[static_cast<size_t>(old.sensorIndex)] = moved;
        sensorContacts.pop_back();
        if (moved != contact) memos[moved].sensorIndex = old.sensorIndex;
    }
    memos.erase(it);
    // Reports from the copy, as the memo is already erased; the contact's fixtures must still be
    // alive for this.
    for (int j = 0; j < old.count; ++j) Report(REMOVE, contact, old.points[j]);
}

// The library calls PreSolve for solid contacts only, so without this pass a sensor's points would
// never change between begin and end.
void WorldImpl::UpdateSensorContacts() {
    for (size_t i = 0; i < sensorContacts.size(); ++i) {
        ::b2Contact* contact = sensorContacts[i];
        ::b2Body* bodyA = contact->GetFixtureA()->GetBody();
        ::b2Body* bodyB = contact->GetFixtureB()->GetBody();
        // The library leaves pairs without an awake moving body alone; so do we.
        const bool activeA = bodyA->IsAwake() && bodyA->GetType() != ::b2_staticBody;
        const bool activeB = bodyB->IsAwake() && bodyB->GetType() != ::b2_staticBody;
        // A skipped contact keeps its memo, so its points count as known and persist once a body
        // wakes.
        if (!activeA && !activeB) continue;
        ::b2Manifold manifold;
        contact->Evaluate(&manifold, bodyA->GetTransform(), bodyB->GetTransform());
        UpdatePoints(contact, manifold, memos[contact]);
    }
}

}  // namespace phys
