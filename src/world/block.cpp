/*
 * Measures a block's polygon from the mean of its vertices, so the physics outline and the texture
 * mapping share one origin.
 */
#include "world/block.h"

#include <cmath>

#include "physics/box2d_body.h"

Vector2 VertexMean(const Vector2* vertices, int count) {
    Vector2 m;
    // An empty polygon gives the default vector instead of a division by zero.
    if (count <= 0) return m;
    for (int i = 0; i < count; ++i) {
        m.x += vertices[i].x;
        m.y += vertices[i].y;
    }
    m.x /= static_cast<float>(count);
    m.y /= static_cast<float>(count);
    return m;
}

// The caller provides room for count points. A vertex 20 pixels right of the mean becomes x = 1.
void OutlineInMetres(const Vector2* vertices, int count, phys::b2Vec2* outline) {
    const Vector2 m = VertexMean(vertices, count);
    for (int i = 0; i < count; ++i)
        outline[i].Set((vertices[i].x - m.x) * METRES_PER_PIXEL, (vertices[i].y - m.y) * METRES_PER_PIXEL);
}

phys::b2Shape* Block::Shape() const { return body ? body->GetShapeList() : nullptr; }

// Both scales must be non-zero. With rotation 90, a vertex one scaleX right of the mean maps to
// (uOffset, vOffset - 1).
void Block::ComputeTexCoords() {
    const Vector2 m = Mean();
    for (int i = 0; i < vertexCount; ++i) {
        const float dx = (vertices[i].x - m.x) / scaleX, dy = (vertices[i].y - m.y) / scaleY;
        const float a = std::atan2(dy, dx) - rotation * 0.017453292f;
        const float r = std::sqrt(dx * dx + dy * dy);
        texCoords[i] = {uOffset + r * std::cos(a), vOffset + r * std::sin(a)};
    }
}
