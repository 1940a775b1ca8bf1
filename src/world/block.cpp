#include "world/block.h"

#include <cmath>

#include "world/physics/box2d_body.h"

Vector2 Block::Mean() const {
    Vector2 m;
    if (vertexCount <= 0) return m;
    for (int i = 0; i < vertexCount; ++i) {
        m.x += vertices[i].x;
        m.y += vertices[i].y;
    }
    m.x /= static_cast<float>(vertexCount);
    m.y /= static_cast<float>(vertexCount);
    return m;
}

phys::b2Shape* Block::Shape() const { return body ? body->GetShapeList() : nullptr; }

void Block::ComputeTexCoords() {
    const Vector2 m = Mean();
    for (int i = 0; i < vertexCount; ++i) {
        const float dx = (vertices[i].x - m.x) / scaleX, dy = (vertices[i].y - m.y) / scaleY;
        const float a = std::atan2(dy, dx) - rotation * 0.017453292f;
        const float r = std::sqrt(dx * dx + dy * dy);
        texCoords[i] = {uOffset + r * std::cos(a), vOffset + r * std::sin(a)};
    }
}
