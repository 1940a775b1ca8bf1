#include "world/level_manifest.h"

#include <fstream>

#include "world/blocks_file.h"

LevelManifest ReadLevelManifest(const std::string& path) {
    LevelManifest manifest;
    std::ifstream in(path, std::ios::binary);
    if (!in) return manifest;
    manifest.opened = true;
    std::string word;
    if (in >> word) manifest.blocksFile = ToDataPath(word);
    if (in >> word) manifest.entityFile = ToDataPath(word);
    if (in >> word) manifest.missionType = word;
    return manifest;
}
