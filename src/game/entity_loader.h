#pragma once

// The game's reader of a level's entity file: every record becomes a live entity, constructed
// and added to the manager at once and in file order (constructors look up what came before:
// cutscenes the player, enemies the fight music). A weapon record is placed where it says.

#include <string>
#include <vector>

class Application;
class EntityManager;

// Builds the entities of the file at `path`; returns the problems met (one line each), none for
// a missing file, which leaves the level without entities.
std::vector<std::string> LoadEntityFile(Application& app, EntityManager& manager, const std::string& path);
