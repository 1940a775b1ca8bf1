#pragma once

// The shape of a character's twelve-part body, free of the physics library so that the animation
// generator can check poses with it: where each part lies at construction, its collision outline,
// the eleven joints with their anchors and limits, the drawing outlines, and the rule that hangs a
// child part from its parent. Lengths are metres at the standard scale 3.2 (multiply by
// scale / 3.2 for another); y points down; outlines run (left, top), (right, top), (right,
// bottom), (left, bottom) for boxes, counter-clockwise in the physics library's sense. Facing
// right; a left-facing body mirrors the feet (the other outlines are symmetric).

#include <cmath>

namespace ragdoll {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

constexpr float STANDARD_SCALE = 3.2f;
// The factor every length is multiplied by at another scale.
constexpr float ScaleFactor(float scale) { return scale / STANDARD_SCALE; }
// Metres per character pixel, the unit of a pose's xpos and ypos: 0.05 at the standard scale.
constexpr float MetresPerCharacterPixel(float scale) { return scale / 64.0f; }

// The parts in the order the body keeps them.
enum Part {
    PART_INDEX_HEAD,
    PART_INDEX_TORSO,
    PART_INDEX_BACK_THIGH,
    PART_INDEX_FRONT_THIGH,
    PART_INDEX_BACK_SHIN,
    PART_INDEX_FRONT_SHIN,
    PART_INDEX_BACK_FOOT,
    PART_INDEX_FRONT_FOOT,
    PART_INDEX_BACK_UPPER_ARM,
    PART_INDEX_FRONT_UPPER_ARM,
    PART_INDEX_BACK_FOREARM,
    PART_INDEX_FRONT_FOREARM,
    PART_COUNT,
};

// The joints in the order the body keeps them.
enum Joint {
    JOINT_NECK,
    JOINT_BACK_HIP,
    JOINT_FRONT_HIP,
    JOINT_BACK_KNEE,
    JOINT_FRONT_KNEE,
    JOINT_BACK_ANKLE,
    JOINT_FRONT_ANKLE,
    JOINT_BACK_SHOULDER,
    JOINT_FRONT_SHOULDER,
    JOINT_BACK_ELBOW,
    JOINT_FRONT_ELBOW,
    JOINT_COUNT,
};

constexpr int MAX_OUTLINE_POINTS = 8;

struct PartShape {
    Point position;  // body position at construction, relative to the given position
    int vertexCount;
    Point outline[MAX_OUTLINE_POINTS];  // collision polygon, local, in vertex order
};

// Exact forms of the table's rounded numbers.
constexpr float TORSO_TOP = -1.2f / 1.9f;        // -0.63158
constexpr float UPPER_ARM_Y = -8.0f / 15.0f;     // -0.53333
constexpr float FOREARM_Y = 1.0f / 60.0f;        // 0.016667
constexpr float SHOULDER_Y = -37.0f / 45.0f;     // -0.82222, world anchor
constexpr float ELBOW_Y = -7.0f / 30.0f;         // -0.23333, world anchor

constexpr PartShape BoxShape(Point position, float x0, float y0, float x1, float y1) {
    return {position, 4, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}
constexpr PartShape THIGH_SHAPE = {{0.0f, 0.45f}, 4, {{-0.3f, -0.5f}, {0.3f, -0.5f}, {0.2f, 0.5f}, {-0.2f, 0.5f}}};

constexpr PartShape PART_SHAPES[PART_COUNT] = {
    {{0.0f, -1.3f}, 8, {{0.0f, -0.24f}, {0.225f, -0.225f}, {0.3f, 0.0f}, {0.225f, 0.225f},
                        {0.0f, 0.4f}, {-0.225f, 0.225f}, {-0.3f, 0.0f}, {-0.225f, -0.225f}}},
    BoxShape({0.0f, -0.3f}, -0.24f, TORSO_TOP, 0.24f, 0.48f),
    THIGH_SHAPE,
    THIGH_SHAPE,
    BoxShape({0.0f, 1.15f}, -0.2f, -0.4f, 0.2f, 0.4f),
    BoxShape({0.0f, 1.15f}, -0.2f, -0.4f, 0.2f, 0.4f),
    BoxShape({0.0f, 1.65f}, -0.15f, -0.1f, 0.45f, 0.1f),
    BoxShape({0.0f, 1.65f}, -0.15f, -0.1f, 0.45f, 0.1f),
    BoxShape({0.0f, UPPER_ARM_Y}, -0.125f, -0.35f, 0.125f, 0.35f),
    BoxShape({0.0f, UPPER_ARM_Y}, -0.125f, -0.35f, 0.125f, 0.35f),
    BoxShape({0.0f, FOREARM_Y}, -0.125f, -0.3f, 0.125f, 0.3f),
    BoxShape({0.0f, FOREARM_Y}, -0.125f, -0.3f, 0.125f, 0.3f),
};

struct JointShape {
    Part parent;
    Part child;
    Point worldAnchor;   // at construction, relative to the given position
    float parentAnchor;  // y of the anchor on the parent (its x is 0)
    float childAnchor;   // y of the anchor on the child (its x is 0)
    float lowerDegrees;  // limits while facing right
    float upperDegrees;
};

constexpr JointShape JOINT_SHAPES[JOINT_COUNT] = {
    {PART_INDEX_TORSO, PART_INDEX_HEAD, {0.0f, -1.0f}, -0.7f, 0.3f, -65.0f, 15.0f},
    {PART_INDEX_TORSO, PART_INDEX_BACK_THIGH, {0.0f, 0.2f}, 0.5f, -0.25f, -50.0f, 20.0f},
    {PART_INDEX_TORSO, PART_INDEX_FRONT_THIGH, {0.0f, 0.2f}, 0.5f, -0.25f, -50.0f, 20.0f},
    {PART_INDEX_BACK_THIGH, PART_INDEX_BACK_SHIN, {0.0f, 0.8f}, 0.35f, -0.35f, -20.0f, 150.0f},
    {PART_INDEX_FRONT_THIGH, PART_INDEX_FRONT_SHIN, {0.0f, 0.8f}, 0.35f, -0.35f, -20.0f, 150.0f},
    {PART_INDEX_BACK_SHIN, PART_INDEX_BACK_FOOT, {0.0f, 1.4f}, 0.25f, -0.25f, -5.0f, 5.0f},
    {PART_INDEX_FRONT_SHIN, PART_INDEX_FRONT_FOOT, {0.0f, 1.4f}, 0.25f, -0.25f, -5.0f, 5.0f},
    {PART_INDEX_TORSO, PART_INDEX_BACK_UPPER_ARM, {0.0f, SHOULDER_Y}, SHOULDER_Y + 0.3f, SHOULDER_Y - UPPER_ARM_Y,
     -135.0f, 60.0f},
    {PART_INDEX_TORSO, PART_INDEX_FRONT_UPPER_ARM, {0.0f, SHOULDER_Y}, SHOULDER_Y + 0.3f, SHOULDER_Y - UPPER_ARM_Y,
     -135.0f, 60.0f},
    {PART_INDEX_BACK_UPPER_ARM, PART_INDEX_BACK_FOREARM, {0.0f, ELBOW_Y}, ELBOW_Y - UPPER_ARM_Y, ELBOW_Y - FOREARM_Y,
     -50.0f, -10.0f},
    {PART_INDEX_FRONT_UPPER_ARM, PART_INDEX_FRONT_FOREARM, {0.0f, ELBOW_Y}, ELBOW_Y - UPPER_ARM_Y,
     ELBOW_Y - FOREARM_Y, -50.0f, -10.0f},
};

// Drawing outlines, local to their parts, corners (left, top), (right, top), (right, bottom),
// (left, bottom); every other part is drawn over its collision polygon.
constexpr Point HEAD_QUAD[4] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
// The torso box enlarged 1.5 times, its top raised by a further 0.1.
constexpr Point TORSO_QUAD[4] = {{-0.36f, 1.5f * TORSO_TOP - 0.1f},
                                 {0.36f, 1.5f * TORSO_TOP - 0.1f},
                                 {0.36f, 0.72f},
                                 {-0.36f, 0.72f}};
// The foot box with its top raised by 0.2 (the shoe above the sole); mirrored with the feet.
constexpr Point FOOT_QUAD[4] = {{-0.15f, -0.3f}, {0.45f, -0.3f}, {0.45f, 0.1f}, {-0.15f, 0.1f}};

// The rectangle of the texture atlas (u to the right, v down, 0..1; a 4 x 4 grid) each part's
// outline is stretched over, drawn facing right with the top toward the parent joint.
struct AtlasCell {
    float u0, v0, u1, v1;
};
constexpr AtlasCell ATLAS_CELLS[PART_COUNT] = {
    {0.0f, 0.0f, 0.5f, 0.5f},      // head
    {0.5f, 0.0f, 0.75f, 0.5f},     // torso
    {0.5f, 0.5f, 0.75f, 0.75f},    // back thigh
    {0.75f, 0.5f, 1.0f, 0.75f},    // front thigh
    {0.5f, 0.75f, 0.75f, 1.0f},    // back shin
    {0.75f, 0.75f, 1.0f, 1.0f},    // front shin
    {0.75f, 0.25f, 1.0f, 0.5f},    // back foot
    {0.75f, 0.0f, 1.0f, 0.25f},    // front foot
    {0.0f, 0.5f, 0.25f, 0.75f},    // back upper arm
    {0.25f, 0.5f, 0.5f, 0.75f},    // front upper arm
    {0.0f, 0.75f, 0.25f, 1.0f},    // back forearm
    {0.25f, 0.75f, 0.5f, 1.0f},    // front forearm
};

// Where the root point lies relative to the owner's main body.
constexpr Point ROOT_OFFSET = {0.0f, -0.6f};

// R(angle) (0, y): the point (0, y) of a part turned by `angle`.
inline Point RotateDown(float y, float angle) { return {-y * std::sin(angle), y * std::cos(angle)}; }

// Hangs a child from its parent: with the joint's anchors (0, p) on the parent at `parent` turned
// by `parentAngle` and (0, q) on the child turned by `childAngle`, the child's position is
// parent + R(parentAngle) (0, p) - R(childAngle) (0, q), so both anchors meet at one point.
inline Point HangChild(Point parent, float parentAngle, float p, float childAngle, float q) {
    const Point a = RotateDown(p, parentAngle);
    const Point b = RotateDown(q, childAngle);
    return {parent.x + a.x - b.x, parent.y + a.y - b.y};
}

}  // namespace ragdoll
