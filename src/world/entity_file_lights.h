#pragma once

#include <string>
#include <vector>

#include "world/entity_file_records.h"

class Application;
class EntityManager;

// Makes a StaticPointLight for every light record read and adds it to the manager.
void AddStaticPointLights(Application& app, EntityManager& manager, const EntityFileLights& content);

// Makes a StaticPointLight for every "staticpointlight" record of an entity file and adds it to
// the manager. Until the game's entity loader exists this is how a level's lights come to life.
// Returns false when the file could not be opened; problems are added to `warnings`.
bool LoadStaticPointLights(Application& app, EntityManager& manager, const std::string& path,
                           std::vector<std::string>* warnings);
