#pragma once

// The triangle every bullet flies as, pointing along +x: a sensor of density 1 in the filter of a
// bullet just fired. Its owner adds what only it needs (friction, user data).

#include "physics/box2d_shape.h"
#include "physics/collision_table.h"

inline phys::b2PolygonDef BulletTriangle() {
    phys::b2PolygonDef def;
    def.vertexCount = 3;
    def.vertices[0].Set(-0.1f, -0.1f);
    def.vertices[1].Set(0.1f, 0.0f);
    def.vertices[2].Set(-0.1f, 0.1f);
    def.density = 1.0f;
    def.isSensor = true;
    def.filter = collision::FILTER_NEW_BULLET;
    return def;
}
