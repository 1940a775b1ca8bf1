/*
 * Keeps a ring of applied record indices and their source shapes, valid for one filling of the
 * world's contact buffer.
 */
#include "physics/applied_contacts.h"

bool AppliedContacts::AcceptNew(const ContactRecord& record, void* context) {
    // Unchecked cast: the context has to be an AppliedContacts.
    const auto* self = static_cast<const AppliedContacts*>(context);
    return IsForeignContact(record) && !self->IsApplied(record);
}

int AppliedContacts::IndexOf(const ContactRecord& record) const {
    const ContactRecord* first = world_.contacts();
    if (&record < first || &record >= first + world_.contactCount) return -1;
    return static_cast<int>(&record - first);
}

bool AppliedContacts::IsApplied(const ContactRecord& record) const {
    if (clearCount_ != world_.clearCount) return false;  // emptied since: nothing applied yet
    const int index = IndexOf(record);
    // A record outside the buffer has index -1, which is never stored, so only its shapes can
    // match.
    for (int i = 0; i < count_; ++i)
        if (indices_[i] == index || record.Touches(sources_[i])) return true;
    return false;
}

void AppliedContacts::MarkApplied(const ContactRecord& record, const phys::b2Shape* source) {
    const int index = IndexOf(record);
    if (index < 0) return;
    // Stale entries are dropped here, at the first mark after an emptying.
    if (clearCount_ != world_.clearCount) {
        clearCount_ = world_.clearCount;
        count_ = next_ = 0;
    }
    indices_[next_] = index;
    sources_[next_] = source;
    // After 32 entries this wraps to 0, the oldest.
    next_ = (next_ + 1) % kCapacity;
    if (count_ < kCapacity) ++count_;
}

phys::b2Vec2 VelocityOnto(const ContactRecord& record, const phys::b2Shape* hit) {
    // With shape1's body at 10 and a resting `hit` as shape2, the record holds -10 and the result
    // is 10.
    return record.shape2 == hit ? -record.velocity : record.velocity;
}
