#pragma once

// A character's physical and visible body: twelve rigid parts joined by eleven limited hinges.
// While the character lives, the parts are placed from its pose every tick (ApplyPose) and serve
// as hit zones; once its owner clears poseDrivesParts they fall as a ragdoll. The body is drawn
// from one texture atlas in a single draw.
//
// Parts and joints are kept in the orders of ragdoll_geometry.h; every length there is
// multiplied by scale / 3.2. The body owns its parts (destroyed with it; their joints go with
// them), the five part records and the rig that poses it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "characters/pose.h"
#include "characters/ragdoll_geometry.h"
#include "physics/body_user_data.h"
#include "physics/box2d_world.h"
#include "physics/physics_world.h"
#include "platform/matrix.h"
#include "render/vertex_formats.h"

class Application;
class RagdollRig;
struct RenderResource;

// What the contact tests report: one of these bits, or 0 for no part.
enum BodyPartBit : uint8_t {
    PART_HEAD = 1,
    PART_TORSO = 2,
    PART_BACK_ARM = 4,   // back upper arm and forearm
    PART_FRONT_ARM = 8,  // front upper arm and forearm
    PART_LEGS = 16,      // both thighs and shins
    PART_FEET = 32,
};

// The part records, in the order the body keeps them.
enum RagdollRecord {
    RECORD_HEAD,
    RECORD_TORSO,
    RECORD_BACK_ARM,
    RECORD_FRONT_ARM,
    RECORD_LEGS,
    RECORD_COUNT,
};

// The texture coordinates of each part's four outline corners.
using RagdollUvTable = std::array<std::array<Vector2, 4>, ragdoll::PART_COUNT>;

class RagdollBody {
public:
    static constexpr int kVertexCapacity = 88;  // the buffer's room
    static constexpr int kDrawnVertices = 72;   // twelve parts, two triangles each
    static constexpr float kFriction = 0.1f;
    static constexpr float kRestitution = 0.3f;
    static constexpr float kDensity = 1.0f;
    static constexpr float kMassFactor = 2.0f;
    static constexpr float kInertiaFactor = 25.0f;
    static constexpr float kLinearDamping = 0.05f;
    static constexpr float kAngularDamping = 0.25f;
    static constexpr int16_t kEditorGroup = -123;
    static constexpr uint16_t kCollidingCategory = 0x0004;  // EnablePartCollision (true)

    // Builds the body at `position` (m) for `scale` (3.2 standard), its parts in the collision
    // group `group`; the part records hang from `parent` (the character's main-body record) and
    // name its owner, or none without one. The atlas is loaded by name on the first draw.
    RagdollBody(Application& app, phys::b2Vec2 position, float scale, const std::string& texturePath, int16_t group,
                BodyUserData* parent);
    ~RagdollBody();
    RagdollBody(const RagdollBody&) = delete;
    RagdollBody& operator=(const RagdollBody&) = delete;

    // Mirrors the feet, the foot outline, the limb joints' limits and the texture when the facing
    // changes; the same facing again does nothing.
    void SetFacing(bool right);
    // The body's own pose, mirrored.
    void MirrorPose();

    // The first part, in the fixed order head, torso, back arm, front arm, thighs, shins, feet,
    // with a contact added this frame; its bit and the record at out[0], or 0.
    uint8_t TouchingPart(ContactRecord** out);
    // The same for a contact the predicate accepts: by default any but the character's own (its
    // own parts and main body never count); the context is handed to the predicate.
    uint8_t HitPart(ContactRecord** out);
    uint8_t HitPart(ContactRecord** out, ContactPredicateWithContext predicate, void* context);

    // Each changes the filter of all twelve part shapes and refilters them.
    void SetRagdollGroup();
    void SetPartCategory(uint16_t category);
    void SetPartMask(uint16_t mask);
    // Category 4 when on, 0 when off.
    void EnablePartCollision(bool on);

    // While poseDrivesParts: wakes every part, stops it and places it from the pose.
    void ApplyPose();
    // Draws the twelve parts; `factor` turns the renderer's pixel camera into metres.
    void Draw(float factor);
    // Draws the front forearm and upper arm again (over a held weapon).
    void DrawFrontArm();
    void BuildUvTables();
    // Writes the 72 vertices of Draw's triangle list; returns the position after them.
    TexturedVertex* BuildVertices(TexturedVertex* out) const;
    // The outline a part is drawn with (four corners, local, m).
    const Vector2* DrawOutline(int part) const;

    bool FacingRight() const { return facing != 0; }

    Application& app;
    RenderResource* atlas = nullptr;
    RenderResource* vertexBuffer = nullptr;
    const RagdollUvTable* currentUv = nullptr;
    std::unique_ptr<RagdollUvTable> mirroredUv;
    std::unique_ptr<RagdollUvTable> rightUv;
    phys::b2Vec2 rootOffset;
    uint8_t facing = 1;
    phys::b2Vec2 rootPoint;
    float baseAngle = 0.0f;
    Pose pose;
    uint8_t poseDrivesParts = 1;
    Vector2 headQuad[4] = {};
    Vector2 torsoQuad[4] = {};
    Vector2 footQuad[4] = {};
    BodyUserData records[RECORD_COUNT];
    float metresPerCharacterPixel;
    phys::b2Body* parts[ragdoll::PART_COUNT] = {};
    phys::b2RevoluteJoint* joints[ragdoll::JOINT_COUNT] = {};
    std::unique_ptr<RagdollRig> rig;

private:
    template <typename Change>
    void ChangeFilters(Change change);
    void MakeQuads(float k);
    void MakeParts(phys::b2Vec2 position, float k, int16_t group);
    void MakeJoints(phys::b2Vec2 position, float k);
    void FinishParts();

    float scale_;
    Vector2 outlines_[ragdoll::PART_COUNT][4] = {};  // the other parts' collision boxes, scaled
    TexturedVertex frontArm_[12] = {};
};
