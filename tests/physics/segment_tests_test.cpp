// The segment helpers of the physics world on real shapes.
#include <gtest/gtest.h>

#include <vector>

#include "physics/collision_table.h"
#include "physics/segment_tests.h"
#include "physics_test_util.h"

using namespace physics_test;
using namespace collision;

namespace {

struct Scene {
    Scene() {
        near = StaticBox(t.world, 2.0f, 0.0f, 0.5f, 1.0f)->GetShapeList();  // enters at x 1.5
        near->SetFilterData(FILTER_SOLID_BLOCK);
        far = StaticBox(t.world, 5.0f, 0.0f, 0.5f, 1.0f)->GetShapeList();  // enters at x 4.5
        far->SetFilterData(FILTER_SOLID_BLOCK);
        zone = StaticBox(t.world, 1.0f, 0.0f, 0.2f, 1.0f)->GetShapeList();
        zone->SetFilterData(FILTER_TRIGGER_ZONE);
        bullet = StaticBox(t.world, 0.5f, 0.0f, 0.1f, 0.1f)->GetShapeList();
        bullet->SetFilterData(FILTER_NEW_BULLET);
        nonSolid = StaticBox(t.world, 0.8f, 0.0f, 0.1f, 1.0f)->GetShapeList();
        nonSolid->SetFilterData(FILTER_NONSOLID_BLOCK);
        segment.p1.Set(0.0f, 0.0f);
        segment.p2.Set(10.0f, 0.0f);
    }
    TestWorld t;
    b2Shape *near, *far, *zone, *bullet, *nonSolid;
    b2Segment segment;
};

}  // namespace

TEST(SegmentTests, ClosestHitIsTheNearerBlockInEitherOrder) {
    Scene s;
    const std::vector<std::vector<b2Shape*>> orders = {
        {s.near, s.far, s.zone, s.bullet, s.nonSolid},
        {s.far, s.near, s.bullet, s.zone, s.nonSolid},
        {s.zone, s.bullet, s.nonSolid, s.far, s.near},
    };
    for (auto shapes : orders) {
        float fraction = -1.0f;
        b2Vec2 normal;
        EXPECT_EQ(ClosestShapeHitBySegment(shapes.data(), static_cast<int>(shapes.size()), &fraction, &normal,
                                           s.segment),
                  s.near);
        EXPECT_NEAR(fraction, 0.15f, 1e-5f);
        EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
    }
    std::vector<b2Shape*> onlySkipped = {s.zone, s.bullet, s.nonSolid};
    float fraction = -1.0f;
    b2Vec2 normal;
    EXPECT_EQ(ClosestShapeHitBySegment(onlySkipped.data(), 3, &fraction, &normal, s.segment), nullptr);
    EXPECT_EQ(fraction, -1.0f);
}

TEST(SegmentTests, FirstShapeHitFollowsTheListAndTheGroupRule) {
    Scene s;
    std::vector<b2Shape*> shapes = {s.zone, s.far, s.near};
    float fraction = 0.0f;
    b2Vec2 normal;
    // Not of group -1, any category: the zone (group 0) comes first.
    EXPECT_EQ(FirstShapeHitBySegment(shapes.data(), 3, &fraction, &normal, -1, false, 0xFFFF, s.segment), s.zone);
    // Only group -1: the first listed block, though it is the farther one.
    EXPECT_EQ(FirstShapeHitBySegment(shapes.data(), 3, &fraction, &normal, -1, true, 0xFFFF, s.segment), s.far);
    EXPECT_NEAR(fraction, 0.45f, 1e-5f);
    // The category mask leaves only the zone's bit 0x0004 out.
    EXPECT_EQ(FirstShapeHitBySegment(shapes.data(), 3, &fraction, &normal, 5, false, 0x0004, s.segment), s.zone);
    EXPECT_EQ(FirstShapeHitBySegment(shapes.data(), 3, &fraction, &normal, 5, false, 0x4000, s.segment), nullptr);
}

TEST(SegmentTests, FirstBodyHitLooksAtEachBodysFirstShapeOnly) {
    TestWorld t;
    b2Body* other = StaticBox(t.world, 8.0f, 3.0f, 0.5f, 0.5f);
    other->GetShapeList()->SetFilterData(FILTER_SOLID_BLOCK);
    b2Body* body = StaticBox(t.world, 5.0f, 0.0f, 0.5f, 0.5f);  // off the segment; first in body order
    body->GetShapeList()->SetFilterData(FILTER_SOLID_BLOCK);
    b2PolygonDef second;
    second.SetAsBox(0.5f, 0.5f, b2Vec2(-3.0f, 3.0f), 0.0f);  // on the segment, but the body's second shape
    second.filter = FILTER_SOLID_BLOCK;
    b2Shape* onSegment = body->CreateShape(&second);
    ASSERT_EQ(body->GetShapeList(), onSegment);  // newest first: this one is the first shape now
    b2Segment segment;
    segment.p1.Set(0.0f, 3.0f);
    segment.p2.Set(10.0f, 3.0f);
    EXPECT_EQ(FirstBodyHitBySegment(&t.world, 0, 0xFFFF, segment), onSegment);
    // Its own group is skipped, so the line of sight passes to the other body.
    other->GetShapeList()->SetFilterData(Filter(0xBFFF, 0xFFFF, -3));
    EXPECT_EQ(FirstBodyHitBySegment(&t.world, -1, 0xFFFF, segment), other->GetShapeList());
    // Swap which shape is first: a body whose first shape misses is passed over.
    ASSERT_TRUE(body->DestroyShape(onSegment));
    b2PolygonDef offSegment;
    offSegment.SetAsBox(0.5f, 0.5f);
    second.filter = FILTER_SOLID_BLOCK;
    body->CreateShape(&second);  // on the segment again, now first
    body->CreateShape(&offSegment);  // newest, off the segment
    EXPECT_EQ(FirstBodyHitBySegment(&t.world, -1, 0xFFFF, segment), other->GetShapeList());
}
