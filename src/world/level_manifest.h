#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A level manifest (".lev"): three words, the blocks file, the entity file and the mission type.
struct LevelManifest {
    std::string blocksFile;
    std::string entityFile;
    std::string missionType;  // "spmap": the single-player mission; empty: the manifest was short
    bool opened = false;      // false: the file could not be opened
};

// Three paths and a word fit many times over; a larger file is no manifest.
inline constexpr size_t MAX_LEVEL_MANIFEST_BYTES = 64 * 1024;

// Each word that cannot be read stays empty. The two paths are data paths: '\\' becomes '/'.
LevelManifest ParseLevelManifest(std::string_view text);
// The manifest at `path`; a file that is missing, is no regular file or is larger than
// MAX_LEVEL_MANIFEST_BYTES is not opened and gives three empty words.
LevelManifest ReadLevelManifest(const std::string& path);
