#include "physics/game_contact_filter.h"

#include "physics/body_user_data.h"
#include "physics/box2d_body.h"

bool GameContactFilter::ShouldCollide(phys::b2Shape* shape1, phys::b2Shape* shape2) {
    const phys::b2FilterData& f1 = shape1->GetFilterData();
    const phys::b2FilterData& f2 = shape2->GetFilterData();
    if (f1.groupIndex == f2.groupIndex && f1.groupIndex != 0) return f1.groupIndex > 0;

    // Same owner: both bodies carry a record and both records name the same, real owner. Two
    // records without an owner (a bullet pool of a dropped weapon, say) are not one owner.
    const auto* data1 = static_cast<const BodyUserData*>(shape1->GetBody()->GetUserData());
    const auto* data2 = static_cast<const BodyUserData*>(shape2->GetBody()->GetUserData());
    if (data1 && data2 && data1->owner != nullptr && data1->owner == data2->owner) return false;

    return (f1.maskBits & f2.categoryBits) != 0 && (f2.maskBits & f1.categoryBits) != 0;
}
