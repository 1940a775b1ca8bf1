// Building a ragdoll body, turning it, asking which part was touched, and its collision filters.

#include "characters/ragdoll_body.h"

#include "app/application.h"
#include "characters/ragdoll_rig.h"
#include "physics/collision_table.h"
#include "render/renderer.h"

using namespace ragdoll;

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// The order the contact tests ask the parts in, with the bit each reports.
const struct {
    Part part;
    BodyPartBit bit;
} kTestOrder[PART_COUNT] = {
    {PART_INDEX_HEAD, PART_HEAD},           {PART_INDEX_TORSO, PART_TORSO},
    {PART_INDEX_BACK_UPPER_ARM, PART_BACK_ARM}, {PART_INDEX_BACK_FOREARM, PART_BACK_ARM},
    {PART_INDEX_FRONT_UPPER_ARM, PART_FRONT_ARM}, {PART_INDEX_FRONT_FOREARM, PART_FRONT_ARM},
    {PART_INDEX_BACK_THIGH, PART_LEGS},     {PART_INDEX_FRONT_THIGH, PART_LEGS},
    {PART_INDEX_BACK_SHIN, PART_LEGS},      {PART_INDEX_FRONT_SHIN, PART_LEGS},
    {PART_INDEX_BACK_FOOT, PART_FEET},      {PART_INDEX_FRONT_FOOT, PART_FEET},
};

// Which record each part carries.
constexpr RagdollRecord kPartRecord[PART_COUNT] = {
    RECORD_HEAD, RECORD_TORSO, RECORD_LEGS,      RECORD_LEGS,      RECORD_LEGS,      RECORD_LEGS,
    RECORD_LEGS, RECORD_LEGS,  RECORD_BACK_ARM, RECORD_FRONT_ARM, RECORD_BACK_ARM, RECORD_FRONT_ARM,
};

// Indexed by RagdollRecord, so the order has to follow that enum. The twelve parts share these
// five records, with thighs, shins and feet all using LEG.
const char* const kRecordNames[RECORD_COUNT] = {"HEAD", "TORSO", "BARM", "FARM", "LEG"};

Vector2 Scaled(Point p, float k) { return Vector2{p.x * k, p.y * k}; }

}  // namespace

// The steps depend on each other: the joints need both of their bodies in place at angle 0, and
// FinishParts multiplies the masses the shapes gave, so it must run exactly once. The rig comes
// last because it is handed a reference to this body.
RagdollBody::RagdollBody(Application& application, phys::b2Vec2 position, float scale, const std::string& texturePath,
                         int16_t group, BodyUserData* parent)
    : app(application), metresPerCharacterPixel(MetresPerCharacterPixel(scale)), scale_(scale) {
    const float k = ScaleFactor(scale);
    for (int r = 0; r < RECORD_COUNT; ++r) {
        records[r].name = kRecordNames[r];
        records[r].kind = BODY_PART;
        records[r].parent = parent;
        // Player::TakeBulletDamage compares this owner with itself to tell which side of a contact
        // is its own part. Without a parent the owner is null.
        records[r].owner = parent ? parent->owner : nullptr;
    }
    MakeParts(position, k, group);
    MakeQuads(k);
    MakeJoints(position, k);
    facing = 1;
    poseDrivesParts = 1;
    rootOffset.Set(ROOT_OFFSET.x * k, ROOT_OFFSET.y * k);
    rootPoint = parts[PART_INDEX_TORSO]->GetPosition();

    auto buffer = std::make_unique<RenderResource>();
    buffer->kind = RESOURCE_VERTEX_BUFFER;
    buffer->vertexBufferKey = VertexBufferKey{kVertexCapacity * sizeof(TexturedVertex),
                                              D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, TEXTURED_VERTEX_FVF,
                                              D3DPOOL_DEFAULT};
    // Ownership of the resource moves to the renderer; the destructor gives it up through
    // ReleaseResource.
    vertexBuffer = app.renderer->AddResource(std::move(buffer));
    atlas = app.renderer->LoadTexture(texturePath);
    BuildUvTables();
    FinishParts();
    rig = std::make_unique<RagdollRig>(*this);
}

// The rig was built on a reference to this body, so it goes first, while the parts still exist.
// Box2D does not allow bodies to be destroyed during a world step, so this must not run from a
// contact callback.
RagdollBody::~RagdollBody() {
    rig.reset();
    mirroredUv.reset();
    rightUv.reset();
    // The joints go with the first of their two bodies.
    for (phys::b2Body*& part : parts) {
        if (part) app.physics->world->DestroyBody(part);
        part = nullptr;
    }
    app.renderer->ReleaseResource(atlas);
    app.renderer->ReleaseResource(vertexBuffer);
}

void RagdollBody::MakeParts(phys::b2Vec2 position, float k, int16_t group) {
    phys::b2World& world = *app.physics->world;
    for (int i = 0; i < PART_COUNT; ++i) {
        const PartShape& shape = PART_SHAPES[i];
        phys::b2BodyDef bd;
        bd.position.Set(position.x + shape.position.x * k, position.y + shape.position.y * k);
        bd.angle = 0.0f;
        bd.allowSleep = true;
        bd.isSleeping = false;
        bd.fixedRotation = false;
        bd.isBullet = false;
        parts[i] = world.CreateBody(&bd);
        phys::b2PolygonDef pd;
        pd.vertexCount = shape.vertexCount;
        for (int v = 0; v < shape.vertexCount; ++v) pd.vertices[v].Set(shape.outline[v].x * k, shape.outline[v].y * k);
        pd.friction = kFriction;
        pd.restitution = kRestitution;
        pd.density = kDensity;
        pd.isSensor = false;
        pd.filter = collision::PartAsBuilt(group);
        parts[i]->CreateShape(&pd);
        // A body without mass is static in Box2D. This derives mass and inertia from the density,
        // and FinishParts later multiplies them.
        parts[i]->SetMassFromShapes();
        // The boxes and the thigh are drawn over their own collision outlines.
        if (shape.vertexCount == 4)
            for (int v = 0; v < 4; ++v) outlines_[i][v] = Scaled(shape.outline[v], k);
    }
}

void RagdollBody::MakeQuads(float k) {
    for (int v = 0; v < 4; ++v) {
        headQuad[v] = Scaled(HEAD_QUAD[v], k);
        torsoQuad[v] = Scaled(TORSO_QUAD[v], k);
        footQuad[v] = Scaled(FOOT_QUAD[v], k);
    }
}

void RagdollBody::MakeJoints(phys::b2Vec2 position, float k) {
    phys::b2World& world = *app.physics->world;
    for (int j = 0; j < JOINT_COUNT; ++j) {
        const JointShape& shape = JOINT_SHAPES[j];
        phys::b2RevoluteJointDef jd;
        // Every part is still at angle 0, so the reference angle is 0.
        jd.Initialize(parts[shape.parent], parts[shape.child],
                      phys::b2Vec2(position.x + shape.worldAnchor.x * k, position.y + shape.worldAnchor.y * k));
        jd.enableLimit = true;
        jd.lowerAngle = shape.lowerDegrees * kDegreesToRadians;
        jd.upperAngle = shape.upperDegrees * kDegreesToRadians;
        jd.enableMotor = false;
        // Two parts sharing a joint do not collide with each other, so contacts between them
        // cannot work against the joint.
        jd.collideConnected = false;
        joints[j] = static_cast<phys::b2RevoluteJoint*>(world.CreateJoint(&jd));
    }
}

void RagdollBody::FinishParts() {
    for (int i = 0; i < PART_COUNT; ++i) {
        phys::b2Body* part = parts[i];
        // Twice the mass, 25 times the inertia about the centre of mass, the centre kept.
        phys::b2MassData md;
        md.mass = kMassFactor * part->GetMass();
        md.center = part->GetLocalCenter();
        md.I = kInertiaFactor * part->GetInertia();
        part->SetMass(&md);
        part->SetLinearDamping(kLinearDamping);
        part->SetAngularDamping(kAngularDamping);
        part->GetShapeList()->SetUserData(HitEffectToUserData(HIT_BLOOD));
        // The body keeps a raw pointer into records, so the records must stay in place for as long
        // as the parts live.
        part->SetUserData(&records[kPartRecord[i]]);
    }
}

// Mirroring works on the present state, so a call for the side already faced has to do nothing: a
// second flip would undo the first. The pose is not touched here; mirroring it is left to
// MirrorPose.
void RagdollBody::SetFacing(bool right) {
    if (right == (facing != 0)) return;
    // The feet: mirrored in x, the corners swapped pairwise so the outline stays counter-clockwise.
    auto* backFoot = static_cast<phys::b2PolygonShape*>(parts[PART_INDEX_BACK_FOOT]->GetShapeList());
    const phys::b2Vec2* c = backFoot->GetVertices();
    // Copied out before ResetVertices overwrites the corners c points at. Corners (-1,-1), (3,-1),
    // (3,1), (-1,1) become (-3,-1), (1,-1), (1,1), (-3,1), the same winding; negating x alone
    // would reverse it. Both feet take the back foot's outline.
    const phys::b2Vec2 mirrored[4] = {phys::b2Vec2(-c[1].x, c[1].y), phys::b2Vec2(-c[0].x, c[0].y),
                                      phys::b2Vec2(-c[3].x, c[3].y), phys::b2Vec2(-c[2].x, c[2].y)};
    for (int foot : {PART_INDEX_BACK_FOOT, PART_INDEX_FRONT_FOOT})
        static_cast<phys::b2PolygonShape*>(parts[foot]->GetShapeList())->ResetVertices(mirrored, 4, false);
    // Each drawn corner keeps its own y and takes the negated x of its pair partner. The temporary
    // array is needed because writing straight into footQuad would read corners already changed.
    const Vector2 quad[4] = {{-footQuad[1].x, footQuad[0].y},
                             {-footQuad[0].x, footQuad[1].y},
                             {-footQuad[3].x, footQuad[2].y},
                             {-footQuad[2].x, footQuad[3].y}};
    for (int v = 0; v < 4; ++v) footQuad[v] = quad[v];
    // The limbs bend the other way; the neck keeps its limits.
    for (int j = JOINT_BACK_HIP; j < JOINT_COUNT; ++j) {
        const float lower = joints[j]->GetLowerLimit();
        const float upper = joints[j]->GetUpperLimit();
        // Negating a range swaps its ends: limits of -10 and 120 degrees become -120 and 10, so
        // lower stays below upper.
        joints[j]->SetLimits(-upper, -lower);
    }
    currentUv = right ? rightUv.get() : mirroredUv.get();
    facing = right ? 1 : 0;
}

// While the body faces left, pose is held in mirrored form: Player::AimArm unmirrors a copy,
// blends it into pose, then calls this to restore the form. Two calls cancel out.
void RagdollBody::MirrorPose() { ::MirrorPose(pose); }

// The first part in kTestOrder with a contact wins, so touching both head and torso reports the
// head. The result is a bit shared by several parts, not a part index, and 0 means no contact.
uint8_t RagdollBody::TouchingPart(ContactRecord** out) {
    for (const auto& entry : kTestOrder)
        if (app.physics->CollectContacts(parts[entry.part]->GetShapeList(), out, 1) > 0) return entry.bit;
    return 0;
}

uint8_t RagdollBody::HitPart(ContactRecord** out) {
    for (const auto& entry : kTestOrder)
        if (app.physics->FindContactIf(parts[entry.part]->GetShapeList(), out, IsForeignContact) > 0)
            return entry.bit;
    return 0;
}

// The predicate decides which contacts count, so a part whose contacts are all refused is passed
// over and the next one is asked. Player::TakeBulletDamage uses this to skip hits already applied,
// and the returned bit picks its damage factor.
uint8_t RagdollBody::HitPart(ContactRecord** out, ContactPredicateWithContext predicate, void* context) {
    for (const auto& entry : kTestOrder)
        if (app.physics->FindContactIf(parts[entry.part]->GetShapeList(), out, predicate, context) > 0)
            return entry.bit;
    return 0;
}

template <typename Change>
void RagdollBody::ChangeFilters(Change change) {
    // The filter is copied, changed and stored back, so fields the change leaves alone keep their
    // values. Refilter is needed because Box2D otherwise keeps the collision pairs it made under
    // the old filter. Only the first shape is handled, which suffices as MakeParts gives each part
    // one.
    for (phys::b2Body* part : parts) {
        phys::b2Shape* shape = part->GetShapeList();
        phys::b2FilterData filter = shape->GetFilterData();
        change(filter);
        shape->SetFilterData(filter);
        app.physics->world->Refilter(shape);
    }
}

// Replaces the group passed to the constructor on every part; category and mask stay as they were.
void RagdollBody::SetRagdollGroup() {
    ChangeFilters([](phys::b2FilterData& f) { f.groupIndex = kEditorGroup; });
}

void RagdollBody::SetPartCategory(uint16_t category) {
    ChangeFilters([category](phys::b2FilterData& f) { f.categoryBits = category; });
}

void RagdollBody::SetPartMask(uint16_t mask) {
    ChangeFilters([mask](phys::b2FilterData& f) { f.maskBits = mask; });
}

// Category 0 shares no bit with any mask, so the category test fails against everything. Switching
// back on writes kCollidingCategory, not whatever SetPartCategory had set before.
void RagdollBody::EnablePartCollision(bool on) { SetPartCategory(on ? kCollidingCategory : 0); }

// With poseDrivesParts at 0 the parts are left to the physics. Otherwise they are woken and their
// velocities cleared, so motion from an earlier step does not carry them off the pose. rootPoint,
// pose and baseAngle must be up to date before the call, since the placement uses all three.
void RagdollBody::ApplyPose() {
    if (!poseDrivesParts) return;
    for (phys::b2Body* part : parts) {
        part->WakeUp();
        part->SetLinearVelocity(phys::b2Vec2(0.0f, 0.0f));
        part->SetAngularVelocity(0.0f);
    }
    rig->PlaceParts(rootPoint, pose, baseAngle);
}
