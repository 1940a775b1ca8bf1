// The immediate-mode drawing operations: each builds its vertices on the spot, sets the vertex
// format and the stage-0 texture (and leaves them so), and draws from memory.

#include <cstring>

#include "platform/gl_device.h"
#include "render/renderer.h"

namespace {

// Pi / 180, so 90 degrees become about 1.5708.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

}  // namespace

// Creates the resource on first use, then binds it with the textured vertex format. False means a
// null texture, and callers then draw nothing.
bool Renderer::PrepareTexture(RenderResource* texture) {
    if (!texture) return false;
    if (!texture->created) CreateResource(texture);
    device_->SetTexture(0, texture->texture.get());
    device_->SetFVF(TEXTURED_VERTEX_FVF);
    return true;
}

// The corners run from top left through top right and bottom right to bottom left, and u[i], v[i]
// belong to corner i. The fan splits them into triangles 0-1-2 and 0-2-3.
void Renderer::DrawTexturedQuad(RenderResource* texture, const FloatRect& r, const float u[4], const float v[4]) {
    if (!PrepareTexture(texture)) return;
    const TexturedVertex quad[4] = {{r.left, r.top, 0, u[0], v[0]},
                                    {r.right, r.top, 0, u[1], v[1]},
                                    {r.right, r.bottom, 0, u[2], v[2]},
                                    {r.left, r.bottom, 0, u[3], v[3]}};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(TexturedVertex));
}

// Covers the back buffer with opaque white. Blending is not set here, so the state already in
// force decides how the white combines with the picture.
void Renderer::DrawFullScreenQuad() {
    const float w = static_cast<float>(params_.backBufferWidth), h = static_cast<float>(params_.backBufferHeight);
    const ScreenVertex quad[4] = {
        {0, 0, 0, 1, 0xFFFFFFFFu}, {w, 0, 0, 1, 0xFFFFFFFFu}, {w, h, 0, 1, 0xFFFFFFFFu}, {0, h, 0, 1, 0xFFFFFFFFu}};
    device_->SetTexture(0, nullptr);
    device_->SetFVF(SCREEN_VERTEX_FVF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
}

void Renderer::DrawColorRect(const FloatRect& r, uint32_t color) {
    const ColoredVertex quad[4] = {
        {r.left, r.top, 0, color}, {r.right, r.top, 0, color}, {r.right, r.bottom, 0, color}, {r.left, r.bottom, 0, color}};
    // Stage 0 keeps the texture of an earlier call, so untextured drawing has to unbind it first.
    device_->SetTexture(0, nullptr);
    device_->SetFVF(COLORED_VERTEX_FVF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ColoredVertex));
}

void Renderer::DrawTexturedRect(RenderResource* texture, const FloatRect* rect) {
    if (!rect) return;
    static const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    // Clamped, so the edges of the picture do not pick up texels of the opposite side.
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    DrawTexturedQuad(texture, *rect, u, v);
    // Goes back to wrap, not to the mode found on entry: a caller that had chosen clamping must
    // set it again.
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// Draws a 3 x 3 grid whose corners keep their size while the edges stretch one way and the center
// both ways. `border` is in the rectangle's units, `borderSize` a fraction of the texture. For a
// rectangle from 0 to 100 with border 10 and borderSize 0.25, the lines lie at 0, 10, 90, 100 and
// take coordinates 0, 0.25, 0.75, 1. The rectangle should be at least two borders wide and high,
// or the inner lines cross.
void Renderer::DrawNineSlice(RenderResource* texture, const FloatRect* rect, float border, float borderSize) {
    if (!rect || !PrepareTexture(texture)) return;
    const float xs[4] = {rect->left, rect->left + border, rect->right - border, rect->right};
    const float ys[4] = {rect->top, rect->top + border, rect->bottom - border, rect->bottom};
    const float ts[4] = {0, borderSize, 1 - borderSize, 1};
    // 9 cells of 2 triangles with 3 corners each make 54 vertices, which matches the 18 triangles
    // drawn below.
    TexturedVertex vertices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const TexturedVertex a{xs[col], ys[row], 0, ts[col], ts[row]};
            const TexturedVertex b{xs[col + 1], ys[row], 0, ts[col + 1], ts[row]};
            const TexturedVertex c{xs[col + 1], ys[row + 1], 0, ts[col + 1], ts[row + 1]};
            const TexturedVertex d{xs[col], ys[row + 1], 0, ts[col], ts[row + 1]};
            // Triangles a-b-c and a-c-d share the diagonal and run the same way round, so culling
            // treats both alike.
            vertices[n++] = a;
            vertices[n++] = b;
            vertices[n++] = c;
            vertices[n++] = a;
            vertices[n++] = c;
            vertices[n++] = d;
        }
    }
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 18, vertices, sizeof(TexturedVertex));
}

void Renderer::DrawRotatedTexturedRect(RenderResource* texture, const FloatRect* rect, float angle, bool mirror,
                                       float pivotX, float pivotY) {
    if (!rect) return;
    static const float u[4] = {0, 1, 1, 0}, mirroredU[4] = {1, 0, 0, 1}, v[4] = {0, 0, 1, 1};
    // The steps apply from the inside out: the pivot moves to the origin, the rotation happens
    // there, then everything moves back. The pivot itself therefore stays in place; rotating first
    // would swing the rectangle around the origin instead.
    const Matrix world =
        MatrixMultiply(MatrixMultiply(MatrixTranslation(-pivotX, -pivotY, 0), MatrixRotationZ(angle * DEGREES_TO_RADIANS)),
                       MatrixTranslation(pivotX, pivotY, 0));
    device_->SetTransform(D3DTS_WORLD, world);
    DrawTexturedQuad(texture, *rect, mirror ? mirroredU : u, v);
    // Later drawing would otherwise be rotated too. A world matrix the caller had set before is
    // not brought back.
    device_->SetTransform(D3DTS_WORLD, MatrixIdentity());
}

void Renderer::DrawTexturedRectUV(const FloatRect* rect, const FloatRect* textureRect, RenderResource* texture) {
    if (!rect || !textureRect) return;
    const FloatRect& t = *textureRect;
    // Spreads the two opposite corners over the four in the order DrawTexturedQuad expects.
    // `textureRect` is in texture fractions, not texels.
    const float u[4] = {t.left, t.right, t.right, t.left}, v[4] = {t.top, t.top, t.bottom, t.bottom};
    DrawTexturedQuad(texture, *rect, u, v);
}

void Renderer::DrawSpriteFrame(const FloatRect* rect, const FloatRect* textureRect, RenderResource* texture, int frame) {
    if (!rect || !textureRect) return;
    const FloatRect& t = *textureRect;
    // Frames lie side by side, and the step is the right edge itself, which equals the frame's
    // width when left is 0. With left 0 and right 0.25, frame 2 covers 0.5 to 0.75.
    const float shift = static_cast<float>(frame) * t.right;
    const float u[4] = {t.left + shift, t.right + shift, t.right + shift, t.left + shift};
    const float v[4] = {t.top, t.top, t.bottom, t.bottom};
    DrawTexturedQuad(texture, *rect, u, v);
}

// The color is fixed: opaque red.
void Renderer::DrawLine(float x1, float y1, float x2, float y2) {
    const ColoredVertex line[2] = {{x1, y1, 0, 0xFFFF0000u}, {x2, y2, 0, 0xFFFF0000u}};
    device_->SetTexture(0, nullptr);
    device_->SetFVF(COLORED_VERTEX_FVF);
    device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(ColoredVertex));
}

// The corners must follow the outline in order, either way round; given crosswise, the two
// triangles would overlap and leave a gap.
void Renderer::DrawColorQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                             uint32_t color) {
    const ColoredVertex quad[4] = {{x1, y1, 0, color}, {x2, y2, 0, color}, {x3, y3, 0, color}, {x4, y4, 0, color}};
    device_->SetTexture(0, nullptr);
    device_->SetFVF(COLORED_VERTEX_FVF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ColoredVertex));
}

// Unlike DrawColorRect, this places the rectangle at depth_ instead of 0. It builds in the scratch
// array shared with DrawPolygon, so nothing there outlasts the call.
void Renderer::DrawFilledRect(float x, float y, float width, float height, uint32_t color) {
    ColoredVertex* q = coloredScratch_;
    q[0] = {x, y, depth_, color};
    q[1] = {x + width, y, depth_, color};
    q[2] = {x + width, y + height, depth_, color};
    q[3] = {x, y + height, depth_, color};
    device_->SetTexture(0, nullptr);
    device_->SetFVF(COLORED_VERTEX_FVF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, q, sizeof(ColoredVertex));
}

void Renderer::DrawPolygon(const Vector2* points, int count, uint32_t fillColor, uint32_t outlineColor) {
    // The outline repeats the first point, so the scratch array holds one point fewer.
    if (!points || count < 3 || count > MAX_POLYGON_POINTS) return;
    device_->SetTexture(0, nullptr);
    device_->SetFVF(COLORED_VERTEX_FVF);
    for (int i = 0; i < count; ++i) coloredScratch_[i] = {points[i].x, points[i].y, 0, fillColor};
    // A fan of n points makes n - 2 triangles, all from the first point. The fill is right for
    // convex shapes; a hollow in the outline can be painted over.
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<uint32_t>(count - 2), coloredScratch_, sizeof(ColoredVertex));
    // Overwrites the fill's vertices, so the fill has to be drawn first. The modulo closes the
    // outline: 4 points are written as 0, 1, 2, 3, 0 and give 4 segments.
    for (int i = 0; i <= count; ++i) coloredScratch_[i] = {points[i % count].x, points[i % count].y, 0, outlineColor};
    device_->DrawPrimitiveUP(D3DPT_LINESTRIP, static_cast<uint32_t>(count), coloredScratch_, sizeof(ColoredVertex));
}

void Renderer::DrawRotatedPolygon(const Vector2* points, int count, uint32_t fillColor, uint32_t outlineColor,
                                  float angle, float x, float y) {
    // Rotates around the origin of the points' own coordinates and then moves that origin to (x,
    // y), so the points should be given relative to the desired center.
    device_->SetTransform(D3DTS_WORLD,
                          MatrixMultiply(MatrixRotationZ(angle * DEGREES_TO_RADIANS), MatrixTranslation(x, y, 0)));
    DrawPolygon(points, count, fillColor, outlineColor);
    device_->SetTransform(D3DTS_WORLD, MatrixIdentity());
}

void Renderer::DrawTexturedPolygon(RenderResource* texture, const Vector2* points, const Vector2* uvs, int count) {
    // No closing point is added here, so the whole scratch array can be used.
    if (!points || !uvs || count < 3 || count > SCRATCH_VERTICES) return;
    if (!PrepareTexture(texture)) return;
    for (int i = 0; i < count; ++i) texturedScratch_[i] = {points[i].x, points[i].y, depth_, uvs[i].x, uvs[i].y};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<uint32_t>(count - 2), texturedScratch_, sizeof(TexturedVertex));
}

// Transforms the points on the CPU and writes the fan as separate triangles, so fans with
// different matrices can share one draw. Returns the position after the last vertex, where the
// next fan can go on; refused input returns `out` unmoved. The caller provides room for 3 * (count
// - 2) vertices: 5 points give 3 triangles, so 9.
TexturedVertex* FanToTriangleList(const Vector2* uvs, const Vector2* points, int count, const Matrix& matrix,
                                  TexturedVertex* out) {
    if (!uvs || !points || !out || count < 3 || count > MAX_FAN_POINTS) return out;
    TexturedVertex fan[MAX_FAN_POINTS];
    for (int i = 0; i < count; ++i) {
        const Vector4 p = Vec2Transform(points[i], matrix);
        // Only x and y of the transformed point are kept; depth is 0 whatever the matrix does to
        // z.
        fan[i] = {p.x, p.y, 0, uvs[i].x, uvs[i].y};
    }
    for (int k = 0; k + 2 < count; ++k) {
        *out++ = fan[0];
        *out++ = fan[k + 1];
        *out++ = fan[k + 2];
    }
    return out;
}
