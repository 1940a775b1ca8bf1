/*
 * Tests a segment against shapes and picks one by filter data and hit order. Two searches work on
 * an array the caller has gathered, the third walks the world's body list. Filters are checked
 * before geometry, and only the closest search compares distances; the others stop at their first
 * hit.
 */
#include "physics/segment_tests.h"

#include "physics/collision_table.h"

using phys::b2Body;
using phys::b2FilterData;
using phys::b2Segment;
using phys::b2Shape;
using phys::b2Vec2;
using phys::b2World;

namespace {

// Places the shape by its body's current transform. Any result other than a miss counts as a hit.
bool Hits(b2Shape* shape, float* fraction, b2Vec2* normal, const b2Segment& segment, float maxFraction) {
    return shape->TestSegment(shape->GetBody()->GetXForm(), fraction, normal, segment, maxFraction) != phys::e_missCollide;
}

}  // namespace

b2Shape* FirstShapeHitBySegment(b2Shape** shapes, int count, float* fraction, b2Vec2* normal, int16_t groupKey,
                                bool sameGroup, uint16_t categoryMask, const b2Segment& segment) {
    for (int i = 0; i < count; ++i) {
        b2Shape* shape = shapes[i];
        const b2FilterData& f = shape->GetFilterData();
        // With sameGroup set only shapes of groupKey remain; otherwise exactly those are left out.
        if (sameGroup ? f.groupIndex != groupKey : f.groupIndex == groupKey) continue;
        if ((f.categoryBits & categoryMask) == 0) continue;
        if (Hits(shape, fraction, normal, segment, 1.0f)) return shape;
    }
    return nullptr;
}

b2Shape* ClosestShapeHitBySegment(b2Shape** shapes, int count, float* fraction, b2Vec2* normal,
                                  const b2Segment& segment) {
    float best = 1.0f;
    b2Shape* result = nullptr;
    for (int i = 0; i < count; ++i) {
        b2Shape* shape = shapes[i];
        const b2FilterData& f = shape->GetFilterData();
        if (f.groupIndex == collision::GROUP_NEVER_TOUCH) continue;
        if ((f.categoryBits & collision::CATEGORY_SEGMENT_BLOCKERS) == 0) continue;
        // The nearest fraction so far is both the limit and the output, so each hit shortens the
        // segment for the rest: after a hit at 0.6, only nearer shapes can replace it.
        if (Hits(shape, &best, normal, segment, best)) result = shape;
    }
    // Without a hit the caller's fraction keeps its old value.
    if (result) *fraction = best;
    return result;
}

b2Shape* FirstBodyHitBySegment(b2World* world, int16_t groupKey, uint16_t categoryMask, const b2Segment& segment) {
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        // The head of the shape list stands for the whole body: its filter decides, and it alone
        // is tested.
        b2Shape* shape = body->GetShapeList();
        if (!shape) continue;
        const b2FilterData& f = shape->GetFilterData();
        if (f.groupIndex == groupKey || (f.categoryBits & categoryMask) == 0) continue;
        float fraction = 0.0f;
        b2Vec2 normal;
        if (Hits(shape, &fraction, &normal, segment, 1.0f)) return shape;
    }
    return nullptr;
}
