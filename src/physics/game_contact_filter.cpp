#include "physics/game_contact_filter.h"

#include "physics/body_user_data.h"
#include "physics/box2d_body.h"

bool GameContactFilter::ShouldCollide(phys::b2Shape* shape1, phys::b2Shape* shape2) {
    const phys::b2FilterData& f1 = shape1->GetFilterData();
    const phys::b2FilterData& f2 = shape2->GetFilterData();
    if (f1.groupIndex == f2.groupIndex && f1.groupIndex != 0) return f1.groupIndex > 0;

    // A character's parts never touch its own main body, a bullet never the one that fired it.
    const auto* data1 = static_cast<const BodyUserData*>(shape1->GetBody()->GetUserData());
    const auto* data2 = static_cast<const BodyUserData*>(shape2->GetBody()->GetUserData());
    if (ShareOwner(data1, data2)) return false;

    return (f1.maskBits & f2.categoryBits) != 0 && (f2.maskBits & f1.categoryBits) != 0;
}
