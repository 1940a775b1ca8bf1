/*
 * Carries a simulated polygon back into its block's pixel outline on update, and rendering then
 * draws that outline with the block's texture coordinates.
 */
#include "world/rigid_block.h"

#include "app/application.h"
#include "physics/box2d_body.h"
#include "render/renderer.h"
#include "world/block.h"

RigidBlock::RigidBlock(Application& app, Block* block_) : Entity(app), block(block_) { type = ENTITY_RIGID_BLOCK; }

void RigidBlock::Update() {
    const phys::b2Shape* shape = block->Shape();
    // Without a polygon shape the outline keeps its last positions.
    if (!shape || shape->GetType() != phys::e_polygonShape) return;
    const auto* polygon = static_cast<const phys::b2PolygonShape*>(shape);
    const phys::b2XForm xf = block->body->GetXForm();
    // The smaller count keeps the loop inside both vertex arrays should they differ.
    const int count = std::min<int>(block->vertexCount, polygon->GetVertexCount());
    for (int i = 0; i < count; ++i) {
        const phys::b2Vec2 p = phys::b2Mul(xf, polygon->GetVertices()[i]);
        block->vertices[i] = {p.x * PIXELS_PER_METRE, p.y * PIXELS_PER_METRE};
    }
}

void RigidBlock::Render() {
    app.renderer->DrawTexturedPolygon(block->texture, block->vertices, block->texCoords, block->vertexCount);
}
