// Placing a ragdoll's parts from a pose and aiming its front arm.

#include "characters/ragdoll_rig.h"

#include <cmath>

#include "app/application.h"
#include "characters/ragdoll_body.h"
#include "platform/message_box.h"

using namespace ragdoll;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHeadTurnRate = 5.0f;  // of the remaining difference per second
constexpr float kHeadTurnLimit = kPi / 4.0f;

const char* const kNonFiniteCaption = "SSSSHHHH CRAP! !!! !!!!";
bool g_reportedRoot = false;
bool g_reportedOffset = false;

// The box is shown on the first occurrence of the run only: placement runs every tick, and a box
// each time would stop play.
void ReportOnce(bool& reported, const char* text) {
    if (reported) return;
    reported = true;
    ShowMessageBox(nullptr, text, kNonFiniteCaption, MESSAGE_ICON_WARNING);
}

// Which channel turns each joint's child, in joint order.
constexpr float Pose::*kChannels[JOINT_COUNT] = {&Pose::head,  &Pose::buleg, &Pose::fuleg, &Pose::blleg,
                                                 &Pose::flleg, &Pose::bfoot, &Pose::ffoot, &Pose::buarm,
                                                 &Pose::fuarm, &Pose::blarm, &Pose::flarm};

}  // namespace

RagdollRig::RagdollRig(RagdollBody& owner) : body(owner), metresPerCharacterPixel(owner.metresPerCharacterPixel) {
    for (int i = 0; i < PART_COUNT; ++i) parts[i] = owner.parts[i];
    for (int j = 0; j < JOINT_COUNT; ++j) joints[j] = owner.joints[j];
}

void RagdollRig::ResetReportedNonFinite() {
    g_reportedRoot = false;
    g_reportedOffset = false;
}

void RagdollRig::HangAt(int joint, float angle) {
    const JointShape& shape = JOINT_SHAPES[joint];
    phys::b2Body* parent = parts[shape.parent];
    const phys::b2Vec2 at = parent->GetPosition();
    // The anchors as the joint holds them, in each body's own frame (x is 0 for every joint).
    const float p = joints[joint]->GetLocalAnchor1().y;
    const float q = joints[joint]->GetLocalAnchor2().y;
    const Point child = HangChild({at.x, at.y}, parent->GetAngle(), p, angle, q);
    parts[shape.child]->SetXForm(phys::b2Vec2(child.x, child.y), angle);  // refused when not finite
}

void RagdollRig::Hang(int joint, float relative) {
    HangAt(joint, parts[JOINT_SHAPES[joint].parent]->GetAngle() + relative);
}

void RagdollRig::PlaceParts(const phys::b2Vec2& root, const Pose& pose, float baseAngle) {
    const float s = metresPerCharacterPixel;
    const phys::b2Vec2 torso(root.x + s * pose.xpos, root.y + s * pose.ypos);
    if (!std::isfinite(root.y)) ReportOnce(g_reportedRoot, "CRAP 11111");
    if (!std::isfinite(pose.ypos)) ReportOnce(g_reportedOffset, "CRAP 22222");
    parts[PART_INDEX_TORSO]->SetXForm(torso, baseAngle + pose.torso);
    // The joint table lists every parent before its children.
    for (int j = 0; j < JOINT_COUNT; ++j) Hang(j, pose.*kChannels[j]);
}

void RagdollRig::AimFrontArm(float aimAngle, float bend) {
    if (!std::isfinite(aimAngle) || !std::isfinite(bend)) return;
    const bool right = body.FacingRight();
    const float c = (right ? 1.0f : -1.0f) * bend;
    // The upper arm turns by +c/2, the forearm by -0.9 c; each points along its direction.
    HangAt(JOINT_FRONT_SHOULDER, aimAngle + c / 2.0f - kPi / 2.0f);
    HangAt(JOINT_FRONT_ELBOW, aimAngle - 0.9f * c - kPi / 2.0f);
    // The head looks halfway along the aim, straight ahead beyond 45 degrees.
    float target = right ? aimAngle / 2.0f : (aimAngle - kPi) / 2.0f;
    if (target > kHeadTurnLimit || target < -kHeadTurnLimit) target = 0.0f;
    headTurn += kHeadTurnRate * static_cast<float>(body.app.tickDt) * (target - headTurn);
    Hang(JOINT_NECK, headTurn);
}
