// The ledge probe: while falling or rising past a corner ahead of the head with bare hands, the
// player catches it and hangs 1.6 m below and 0.825 m back from it.
#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "physics/collision_table.h"
#include "weapons/inventory.h"

namespace {

// A proper hit of the segment on the shape (a start inside it is none), with its fraction.
bool ProperHit(const phys::b2Shape* shape, const phys::b2Segment& segment, float* fraction) {
    phys::b2Vec2 normal;
    return shape->TestSegment(shape->GetBody()->GetXForm(), fraction, &normal, segment, 1.0f) == phys::e_hitCollide;
}

}  // namespace

void Player::ProbeLedge() {
    if (letGoTimer > 0) return;
    const float dt = static_cast<float>(app.tickDt);
    const phys::b2Vec2 at = body->GetPosition();
    const phys::b2Vec2 v = Velocity();
    const float fs = FacingSign();
    const float reach = std::min(1.6f, (std::fabs(v.y) + 2.0f) * 25.0f * dt);

    phys::b2Segment down;
    down.p1.Set(at.x + 0.855f * fs, at.y - 1.605f);
    down.p2.Set(down.p1.x, down.p1.y + reach);
    phys::b2Segment across;
    across.p1.Set(facing ? at.x + 0.51f : at.x - 0.75f, at.y - 1.5f);
    across.p2.Set(at.x + 1.355f * fs, at.y - 1.5f);

    if (diveAngle != 0 || groundTimer > 0 || action != ACTION_NONE || std::fabs(v.y) < 0.05f || actionTimer > 0 ||
        inventory->CurrentWeapon())
        return;
    for (int i = 0; i < shapeCount; ++i) {
        const phys::b2Shape* shape = shapeList[i];
        if (shape->GetFilterData().groupIndex == collision::GROUP_NEVER_TOUCH) continue;
        // The head is inside a wall.
        if (shape->TestPoint(shape->GetBody()->GetXForm(), down.p1)) return;
    }
    for (int i = 0; i < shapeCount; ++i) {
        phys::b2Shape* shape = shapeList[i];
        const phys::b2FilterData& f = shape->GetFilterData();
        if ((f.categoryBits & 0x7FFF) == 0 || f.groupIndex == collision::GROUP_NEVER_TOUCH ||
            f.groupIndex == collision::GROUP_ENEMY || shape->GetBody()->GetUserData())
            continue;
        float fDown = 0.0f, fAcross = 0.0f;
        if (!ProperHit(shape, down, &fDown) || !ProperHit(shape, across, &fAcross)) continue;
        const phys::b2Vec2 corner(across.p1.x + fAcross * (across.p2.x - across.p1.x), down.p1.y + fDown * reach);
        const phys::b2Vec2 hang = corner + phys::b2Vec2(-0.825f * fs, 1.6f);
        actionTargetShape = shape;
        actionTarget = ActionTransform{};
        actionTarget.position = shape->GetBody()->GetLocalPoint(hang);
        actionStarted = true;
        action = ACTION_HANG;
        SetVelocity(0.0f, 0.0f);
        SetModelFlag(MODEL_HANGING, true);
        StopMainOneShot();
        jumpTimer = 0.0f;
        return;
    }
}
