#pragma once

#include <string>

#include "platform/matrix.h"
#include "world/blocks_file.h"

class Entity;
struct Occluder;
struct RenderResource;
namespace phys {
class b2Body;
class b2Shape;
struct b2Vec2;
}  // namespace phys

// Pixels per metre between level coordinates and the physics world.
inline constexpr float PIXELS_PER_METRE = 20.0f;
inline constexpr float METRES_PER_PIXEL = 0.05f;

// The mean of the vertices (not the area centroid): where a block's body sits and the point its
// texture offsets refer to.
Vector2 VertexMean(const Vector2* vertices, int count);
// The outline relative to the vertices' mean, in metres: what a block's shape is made of.
void OutlineInMetres(const Vector2* vertices, int count, phys::b2Vec2* outline);

// One convex polygon of the level with its texture mapping, flags, property text, physics body,
// shadow occluder and, in play, the trigger or rigid-block entity made for it.
struct Block {
    Vector2 texCoords[MAX_BLOCK_VERTICES];
    phys::b2Body* body = nullptr;  // owned: destroyed with the block
    Vector2 vertices[MAX_BLOCK_VERTICES];
    int vertexCount = 0;
    Occluder* occluder = nullptr;  // owned through the renderer; none for rigid blocks
    RenderResource* texture = nullptr;  // one reference, shared by file name; may be the stand-in
    std::string texturePath;  // as the blocks file or the editor named it: what saving writes
    float uOffset = 0;
    float vOffset = 0;
    float scaleX = 1;  // pixels of outline per unit of texture coordinate
    float scaleY = 1;
    float rotation = 0;  // degrees
    int flags = 0;
    Entity* attached = nullptr;  // not owned: the entity manager owns it
    std::string properties;

    Vector2 Mean() const { return VertexMean(vertices, vertexCount); }
    // The first shape of the block's body, or none.
    phys::b2Shape* Shape() const;
    // Texture coordinates from the offsets, the scales and the rotation: the mean maps to
    // (uOffset, vOffset) and the mapping turns by the rotation.
    void ComputeTexCoords();
};
