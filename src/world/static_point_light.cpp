#include "world/static_point_light.h"

#include <memory>

#include "app/application.h"
#include "render/renderer.h"

StaticPointLight::StaticPointLight(Application& app, uint32_t colour_, float range_, float x_, float y_)
    : Entity(app), x(x_), y(y_), range(range_), colour(colour_) {
    type = ENTITY_GENERIC;
    Renderer& renderer = *app.renderer;
    light = renderer.AddLight();
    light->x = x;
    light->y = y;
    light->radius = range;
    light->color = colour;
    light->enabled = 1;
    auto map = std::make_unique<RenderResource>();
    map->kind = RESOURCE_RENDER_TARGET;
    map->renderTarget.width = LIGHT_MAP_SIZE;
    map->renderTarget.height = LIGHT_MAP_SIZE;
    map->renderTarget.format = D3DFMT_A8R8G8B8;
    light->lightMap = renderer.AddResource(std::move(map));
    renderer.CreateResource(light->lightMap);
    // The map is drawn once the level's entities are loaded (all lights in one pass), not here:
    // redrawing every earlier light for each new one made loading n lights cost n squared maps.
}

StaticPointLight::~StaticPointLight() {
    Renderer& renderer = *app.renderer;
    renderer.ReleaseResource(light->lightMap);
    renderer.RemoveLight(light);
}
