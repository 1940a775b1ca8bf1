/*
 * Poses the figure by walking the joints outward from the torso, then measures its soles and
 * hands. Positions stay in metres while the joints are hung, and become pixels again as each point
 * is read off.
 */
#include "figure_points.h"

#include <algorithm>
#include <cmath>

#include "characters/ragdoll_geometry.h"

using namespace ragdoll;

namespace {

constexpr float kMetresPerPixel = MetresPerCharacterPixel(STANDARD_SCALE);

// The part's angle relative to its parent; a part without a case here, the torso included, gives 0
// and so would turn rigidly with its parent.
float Channel(const Pose& pose, Part part) {
    switch (part) {
    case PART_INDEX_HEAD: return pose.head;
    case PART_INDEX_BACK_THIGH: return pose.buleg;
    case PART_INDEX_FRONT_THIGH: return pose.fuleg;
    case PART_INDEX_BACK_SHIN: return pose.blleg;
    case PART_INDEX_FRONT_SHIN: return pose.flleg;
    case PART_INDEX_BACK_FOOT: return pose.bfoot;
    case PART_INDEX_FRONT_FOOT: return pose.ffoot;
    case PART_INDEX_BACK_UPPER_ARM: return pose.buarm;
    case PART_INDEX_FRONT_UPPER_ARM: return pose.fuarm;
    case PART_INDEX_BACK_FOREARM: return pose.blarm;
    case PART_INDEX_FRONT_FOREARM: return pose.flarm;
    default: return 0.0f;
    }
}

// A part's local point in the figure, in pixels.
FigurePoint Local(Point at, float angle, Point local) {
    // Rotates, moves to the part's position, then converts: at 90 degrees a local (0, 1) becomes
    // an offset of (-1, 0).
    const float c = std::cos(angle), s = std::sin(angle);
    return {(at.x + local.x * c - local.y * s) / kMetresPerPixel, (at.y + local.x * s + local.y * c) / kMetresPerPixel};
}

}  // namespace

FigurePoints MeasureFigure(const Pose& pose) {
    Point at[PART_COUNT];
    float angle[PART_COUNT] = {};
    at[PART_INDEX_TORSO] = {pose.xpos * kMetresPerPixel, pose.ypos * kMetresPerPixel};
    angle[PART_INDEX_TORSO] = pose.torso;
    // Angles add up along the chain: a thigh at 0.3 under a torso at 0.1 stands at 0.4.
    // JOINT_SHAPES must list a joint after the one that places its parent, since at[] starts
    // unset.
    for (const JointShape& j : JOINT_SHAPES) {
        angle[j.child] = angle[j.parent] + Channel(pose, j.child);
        at[j.child] = HangChild(at[j.parent], angle[j.parent], j.parentAnchor, angle[j.child], j.childAnchor);
    }
    FigurePoints points;
    const auto sole = [&](Part foot) {
        const PartShape& shape = PART_SHAPES[foot];
        // The outline's bottom edge: corners 2 and 3.
        return std::max(Local(at[foot], angle[foot], shape.outline[2]).y, Local(at[foot], angle[foot], shape.outline[3]).y);
    };
    points.backSole = sole(PART_INDEX_BACK_FOOT);
    points.frontSole = sole(PART_INDEX_FRONT_FOOT);
    const auto hand = [&](Part forearm) {
        // x = 0 keeps the point on the forearm's own axis, at the depth of outline corner 2.
        return Local(at[forearm], angle[forearm], {0.0f, PART_SHAPES[forearm].outline[2].y});
    };
    points.backHand = hand(PART_INDEX_BACK_FOREARM);
    points.frontHand = hand(PART_INDEX_FRONT_FOREARM);
    return points;
}
