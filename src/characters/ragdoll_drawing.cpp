// Drawing a ragdoll body from its atlas: every part's outline, turned and moved to its body,
// written as two triangles into one dynamic buffer and drawn with one call. All vertices lie at
// depth 0 with the depth test off, so the order of the parts is their layering.

#include "app/application.h"
#include "characters/ragdoll_body.h"
#include "platform/gl_device.h"
#include "render/renderer.h"

using namespace ragdoll;

namespace {

// Back limbs first (the torso covers them), then head and torso, then the front limbs over it.
constexpr Part kDrawOrder[PART_COUNT] = {
    PART_INDEX_BACK_FOREARM, PART_INDEX_BACK_UPPER_ARM, PART_INDEX_BACK_FOOT,  PART_INDEX_BACK_SHIN,
    PART_INDEX_BACK_THIGH,   PART_INDEX_HEAD,           PART_INDEX_TORSO,      PART_INDEX_FRONT_FOOT,
    PART_INDEX_FRONT_SHIN,   PART_INDEX_FRONT_THIGH,    PART_INDEX_FRONT_FOREARM, PART_INDEX_FRONT_UPPER_ARM,
};

// The world camera scaled by `factor` while alive, as it was afterwards.
class ScaledWorldCamera {
public:
    ScaledWorldCamera(Renderer& renderer, float factor) : renderer_(renderer) {
        renderer_.GetWorldCameraCenter(x_, y_);
        renderer_.GetWorldViewSize(w_, h_);
        renderer_.SetWorldCameraCenter(x_ * factor, y_ * factor);
        renderer_.SetWorldViewSize(w_ * factor, h_ * factor);
    }
    ~ScaledWorldCamera() {
        renderer_.SetWorldCameraCenter(x_, y_);
        renderer_.SetWorldViewSize(w_, h_);
    }
    ScaledWorldCamera(const ScaledWorldCamera&) = delete;
    ScaledWorldCamera& operator=(const ScaledWorldCamera&) = delete;

private:
    Renderer& renderer_;
    float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

void SetAddressing(GlDevice& device, uint32_t mode) {
    device.SetSamplerState(0, D3DSAMP_ADDRESSU, mode);
    device.SetSamplerState(0, D3DSAMP_ADDRESSV, mode);
}

}  // namespace

void RagdollBody::BuildUvTables() {
    rightUv = std::make_unique<RagdollUvTable>();
    mirroredUv = std::make_unique<RagdollUvTable>();
    for (int i = 0; i < PART_COUNT; ++i) {
        const AtlasCell& c = ATLAS_CELLS[i];
        (*rightUv)[i] = {Vector2{c.u0, c.v0}, Vector2{c.u1, c.v0}, Vector2{c.u1, c.v1}, Vector2{c.u0, c.v1}};
        // Flipped horizontally within the cell.
        (*mirroredUv)[i] = {Vector2{c.u1, c.v0}, Vector2{c.u0, c.v0}, Vector2{c.u0, c.v1}, Vector2{c.u1, c.v1}};
    }
    currentUv = facing ? rightUv.get() : mirroredUv.get();
}

const Vector2* RagdollBody::DrawOutline(int part) const {
    switch (part) {
    case PART_INDEX_HEAD: return headQuad;
    case PART_INDEX_TORSO: return torsoQuad;
    case PART_INDEX_BACK_FOOT:
    case PART_INDEX_FRONT_FOOT: return footQuad;
    default: return outlines_[part];
    }
}

namespace {

TexturedVertex* WritePart(const RagdollBody& body, int part, TexturedVertex* out) {
    const phys::b2Body* b = body.parts[part];
    const phys::b2Vec2 at = b->GetPosition();
    const Matrix world = MatrixMultiply(MatrixRotationZ(b->GetAngle()), MatrixTranslation(at.x, at.y, 0.0f));
    return FanToTriangleList((*body.currentUv)[part].data(), body.DrawOutline(part), 4, world, out);
}

}  // namespace

TexturedVertex* RagdollBody::BuildVertices(TexturedVertex* out) const {
    for (Part part : kDrawOrder) out = WritePart(*this, part, out);
    return out;
}

void RagdollBody::Draw(float factor) {
    Renderer& renderer = *app.renderer;
    GlDevice& device = *renderer.GetDevice();
    // Bordered, so a part's edge never picks up the opposite side of the atlas.
    SetAddressing(device, D3DTADDRESS_BORDER);
    if (!vertexBuffer->created) renderer.CreateResource(vertexBuffer);
    if (!atlas->created) renderer.CreateResource(atlas);
    GlVertexBuffer* buffer = vertexBuffer->vertexBuffer.get();
    auto* vertices = static_cast<TexturedVertex*>(buffer->Lock(0, 0, D3DLOCK_DISCARD));
    if (vertices) {
        BuildVertices(vertices);
        buffer->Unlock();
        device.SetFVF(TEXTURED_VERTEX_FVF);
        device.SetStreamSource(0, buffer, 0, sizeof(TexturedVertex));
        device.SetTexture(0, atlas->texture.get());
        ScaledWorldCamera camera(renderer, factor);
        device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, kDrawnVertices / 3);
    }
    device.SetTexture(0, nullptr);
    SetAddressing(device, D3DTADDRESS_WRAP);
}

void RagdollBody::DrawFrontArm() {
    Renderer& renderer = *app.renderer;
    GlDevice& device = *renderer.GetDevice();
    if (!atlas->created) renderer.CreateResource(atlas);
    device.SetFVF(TEXTURED_VERTEX_FVF);
    device.SetTexture(0, atlas->texture.get());
    TexturedVertex* out = WritePart(*this, PART_INDEX_FRONT_FOREARM, frontArm_);
    WritePart(*this, PART_INDEX_FRONT_UPPER_ARM, out);
    ScaledWorldCamera camera(renderer, metresPerCharacterPixel);
    device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, frontArm_, sizeof(TexturedVertex));
}
