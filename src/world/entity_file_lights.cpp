/*
 * Turns the light records of an entity file into StaticPointLight entities held by the manager;
 * the player and equipment records read along with them are not used here.
 */
#include "world/entity_file_lights.h"

#include "world/entity_manager.h"
#include "world/static_point_light.h"

bool LoadStaticPointLights(Application& app, EntityManager& manager, const std::string& path,
                           std::vector<std::string>* warnings) {
    EntityFileLights content = ReadEntityFileLights(path);
    if (!content.opened) return false;
    AddStaticPointLights(app, manager, content);
    // Warnings are appended, so one list can gather those of several files; a null list drops
    // them.
    if (warnings) warnings->insert(warnings->end(), content.warnings.begin(), content.warnings.end());
    return true;
}

void AddStaticPointLights(Application& app, EntityManager& manager, const EntityFileLights& content) {
    for (const PointLightRecord& light : content.lights)
        manager.Add(new StaticPointLight(app, light.colour, light.range, light.x, light.y));
}
