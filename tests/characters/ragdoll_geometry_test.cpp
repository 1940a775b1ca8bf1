// The body's geometry: anchors that agree with the part positions, the hanging rule, outlines
// the physics library accepts.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/ragdoll_geometry.h"

using namespace ragdoll;

// Checks the joint, part and quad tables together with HangChild and RotateDown, without a world
// or an app. The first test ties each tabled anchor to the part positions and to the joint order.
// The next two rely on that: hanging the children in joint order rebuilds the body, and the two
// anchors of a joint coincide at other angles too. The last wants a strict turn the same way at
// every corner of the outlines.
TEST(RagdollGeometry, JointAnchorsAreTheWorldAnchorSeenFromEachPart) {
    // The anchors as tabled (rounded to five places).
    const struct {
        Joint joint;
        float parent, child;
    } rows[] = {{JOINT_NECK, -0.7f, 0.3f},          {JOINT_BACK_HIP, 0.5f, -0.25f},
                {JOINT_FRONT_HIP, 0.5f, -0.25f},    {JOINT_BACK_KNEE, 0.35f, -0.35f},
                {JOINT_FRONT_KNEE, 0.35f, -0.35f},  {JOINT_BACK_ANKLE, 0.25f, -0.25f},
                {JOINT_FRONT_ANKLE, 0.25f, -0.25f}, {JOINT_BACK_SHOULDER, -0.52222f, -0.28889f},
                {JOINT_FRONT_SHOULDER, -0.52222f, -0.28889f}, {JOINT_BACK_ELBOW, 0.3f, -0.25f},
                {JOINT_FRONT_ELBOW, 0.3f, -0.25f}};
    for (const auto& row : rows) {
        const JointShape& j = JOINT_SHAPES[row.joint];
        EXPECT_NEAR(j.parentAnchor, row.parent, 1e-5f) << row.joint;
        EXPECT_NEAR(j.childAnchor, row.child, 1e-5f) << row.joint;
        // Each anchor is the joint's world height less the part's own. For the neck, a torso at 2
        // and a head at 1 both put it at 1.3: 2 - 0.7 and 1 + 0.3.
        EXPECT_NEAR(j.parentAnchor, j.worldAnchor.y - PART_SHAPES[j.parent].position.y, 1e-6f) << row.joint;
        EXPECT_NEAR(j.childAnchor, j.worldAnchor.y - PART_SHAPES[j.child].position.y, 1e-6f) << row.joint;
        EXPECT_EQ(j.worldAnchor.x, 0.0f);
        // Walking the joints in order places every parent before its children.
        bool parentPlaced = j.parent == PART_INDEX_TORSO;
        // The torso hangs from no joint, so it counts as placed from the start. The hanging loop
        // in the next test reads at[j.parent] and would start from an unplaced point if a knee
        // came before its hip.
        for (int k = 0; k < row.joint; ++k) parentPlaced = parentPlaced || JOINT_SHAPES[k].child == j.parent;
        EXPECT_TRUE(parentPlaced) << row.joint;
    }
}

TEST(RagdollGeometry, HangingEveryPartAtAngleZeroRebuildsTheBody) {
    // From a torso at (1, 2): the places of the parts at construction, moved with it.
    Point at[PART_COUNT];
    at[PART_INDEX_TORSO] = {1.0f, 2.0f};
    for (const JointShape& j : JOINT_SHAPES)
        at[j.child] = HangChild(at[j.parent], 0.0f, j.parentAnchor, 0.0f, j.childAnchor);
    // Each height is the parent's plus the parent anchor less the child anchor. Down a leg: 2 +
    // 0.5 + 0.25 = 2.75, then + 0.7 = 3.45, then + 0.5 = 3.95.
    const float expectedY[PART_COUNT] = {1.0f, 2.0f, 2.75f, 2.75f, 3.45f, 3.45f, 3.95f, 3.95f,
                                         1.76667f, 1.76667f, 2.31667f, 2.31667f};
    for (int i = 0; i < PART_COUNT; ++i) {
        EXPECT_FLOAT_EQ(at[i].x, 1.0f) << i;
        EXPECT_NEAR(at[i].y, expectedY[i], 1e-5f) << i;
        EXPECT_NEAR(at[i].y - 2.0f, PART_SHAPES[i].position.y - PART_SHAPES[PART_INDEX_TORSO].position.y, 1e-5f) << i;
    }
}

TEST(RagdollGeometry, AHungChildMeetsItsParentAtTheAnchorWhateverTheAngles) {
    const Point parent = {3.0f, -1.0f};
    for (const JointShape& j : JOINT_SHAPES) {
        for (float parentAngle : {-2.5f, 0.0f, 0.7f}) {
            for (float childAngle : {-1.0f, 0.3f, 3.0f}) {
                const Point child = HangChild(parent, parentAngle, j.parentAnchor, childAngle, j.childAnchor);
                const Point onParent = RotateDown(j.parentAnchor, parentAngle);
                const Point onChild = RotateDown(j.childAnchor, childAngle);
                EXPECT_NEAR(parent.x + onParent.x, child.x + onChild.x, 1e-5f);
                EXPECT_NEAR(parent.y + onParent.y, child.y + onChild.y, 1e-5f);
            }
        }
    }
    // R(angle) (0, y) turns clockwise on screen (y down): a quarter turn takes (0, 1) to (-1, 0).
    EXPECT_NEAR(RotateDown(1.0f, 1.5707964f).x, -1.0f, 1e-6f);
    EXPECT_NEAR(RotateDown(1.0f, 1.5707964f).y, 0.0f, 1e-6f);
}

TEST(RagdollGeometry, OutlinesAreConvexAndCounterClockwise) {
    auto turnsLeftEverywhere = [](const Point* p, int n) {
        for (int i = 0; i < n; ++i) {
            const Point a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
            // The cross product of two successive edges: (0, 0), (1, 0), (1, 1) gives 1 and
            // passes. Zero fails as well, so three points in a line or a repeated point are
            // refused.
            if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0.0f) return false;
        }
        return true;
    };
    for (int i = 0; i < PART_COUNT; ++i)
        EXPECT_TRUE(turnsLeftEverywhere(PART_SHAPES[i].outline, PART_SHAPES[i].vertexCount)) << i;
    for (const Point* quad : {HEAD_QUAD, TORSO_QUAD, FOOT_QUAD}) EXPECT_TRUE(turnsLeftEverywhere(quad, 4));
    EXPECT_NEAR(TORSO_QUAD[0].y, -1.04737f, 1e-5f);
}
