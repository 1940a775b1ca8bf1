#pragma once

#include <string>

// A level manifest (".lev"): three words, the blocks file, the entity file and the mission type.
struct LevelManifest {
    std::string blocksFile;
    std::string entityFile;
    std::string missionType;  // "spmap": the single-player mission; empty: the manifest was short
    bool opened = false;      // false: the file could not be opened
};

// Each word that cannot be read stays empty (a missing file gives three empty words). The two
// paths are data paths: '\\' becomes '/'.
LevelManifest ReadLevelManifest(const std::string& path);
