#pragma once

#include <cstdint>

#include "world/entity.h"

struct Light;

// A point light of the level made from a "staticpointlight" record: owns its light in the
// renderer's list and the light's map.
class StaticPointLight : public Entity {
public:
    StaticPointLight(Application& app, uint32_t colour, float range, float x, float y);
    ~StaticPointLight() override;

    float x, y, range;
    uint32_t colour;
    Light* light = nullptr;
};
