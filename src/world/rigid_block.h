#pragma once

#include "world/entity.h"

struct Block;

// A loose block moved by the physics world: copies its body's pose into the block's outline each
// tick and draws the block where it is.
class RigidBlock : public Entity {
public:
    RigidBlock(Application& app, Block* block);

    void Update() override;
    void Render() override;

    Block* block;  // not owned
};
