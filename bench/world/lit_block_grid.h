#pragma once

// The level benchmark's scene, also drawn by the golden-image test: 40 x 25 blocks of 16 x 19
// pixels over the 640 x 480 view (background, solid, blended and alpha-tested ones mixed, as a
// level's view holds them) and 8 point lights of radius 200 in two rows.

#include "app/application.h"
#include "render/renderer.h"
#include "world/block_flags.h"
#include "world/entity_manager.h"
#include "world/level_geometry.h"
#include "world/static_point_light.h"

inline constexpr int LIT_GRID_BLOCKS = 1000;
inline constexpr int LIT_GRID_LIGHTS = 8;

// Adds the blocks to `level` (marked loaded) and the lights to `manager`, and draws the lights'
// maps. Run in a directory that holds the data tree's level/tex and engine folders.
inline void BuildLitBlockGrid(Application& app, EntityManager& manager, LevelGeometry& level) {
    level.loaded = true;
    const char* textures[] = {"level/tex/concrete.png", "level/tex/stone.png", "level/tex/glass.png",
                              "level/tex/ladder.png"};
    const int flags[] = {0, BLOCK_SOLID, BLOCK_ALPHA_BLEND, BLOCK_ALPHA_TEST};
    for (int i = 0; i < LIT_GRID_BLOCKS; ++i) {
        const float x = float(i % 40) * 16, y = float(i / 40) * 19.2f;
        const int kind = (i * 7) % 4;
        BlockRecord block;
        block.texture = textures[kind];
        block.vertexCount = 4;
        block.vertices[0] = {x, y};
        block.vertices[1] = {x + 15, y};
        block.vertices[2] = {x + 15, y + 18};
        block.vertices[3] = {x, y + 18};
        block.flags = flags[kind];
        block.properties = "#";
        level.AddBlock(block);
    }
    for (int i = 0; i < LIT_GRID_LIGHTS; ++i) {
        const float x = 80.0f + float(i % 4) * 160, y = 120.0f + float(i / 4) * 240;
        manager.Add(new StaticPointLight(app, 0xFFFFC080, 200, x, y));
    }
    // As a level load does once its entities are in: every map drawn once, before any frame.
    app.renderer->RebuildLightMaps();
}
