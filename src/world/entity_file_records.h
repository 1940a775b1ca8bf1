#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entity file's records as far as the game reads them yet. Free of the game's objects, so the
// tests and the fuzzer can use it alone.

// More records than any level holds; a larger count is a damaged file.
inline constexpr int MAX_ENTITY_RECORDS = 65536;
// The most an entity file of MAX_ENTITY_RECORDS records can take; a larger file is no entity file.
inline constexpr size_t MAX_ENTITY_FILE_BYTES = 64u << 20;

// One "staticpointlight" record: position and range in level pixels, the ARGB colour.
struct PointLightRecord {
    float x = 0;
    float y = 0;
    float range = 0;
    uint32_t colour = 0;
};

// A "player" record: the position in level pixels.
struct PlayerRecord {
    float x = 0;
    float y = 0;
};

// A "player_equip" record: a weapon type and its magazine count (the position is not used).
struct PlayerEquipRecord {
    int weaponType = 0;
    int magazines = 0;
};

struct EntityFileLights {
    bool opened = false;  // false: the file could not be read (no warning then)
    std::vector<PointLightRecord> lights;
    // Until the game's entity loader reads every kind, the player and its equipment are also kept.
    std::vector<PlayerRecord> players;
    std::vector<PlayerEquipRecord> equipment;
    // One line per problem, naming the file and the record.
    std::vector<std::string> warnings;
};

// The "staticpointlight", "player" and "player_equip" records of an entity file's text; the other
// record kinds are read past.
// Problems (an unknown record, a value that cannot be read) stop the reading; `name` is the file
// named in the warnings.
EntityFileLights ParseEntityFileLights(std::string_view text, const std::string& name);
// The same for the file at `path`: one that is missing, is no regular file or is larger than
// MAX_ENTITY_FILE_BYTES is not opened.
EntityFileLights ReadEntityFileLights(const std::string& path);
