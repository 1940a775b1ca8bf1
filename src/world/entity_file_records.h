#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entity file: a record count, then that many records, each a kind word and its values. The
// record words and their fields are kept here once, for the game's loader and the map editor
// alike. Free of the game's objects, so the tests and the fuzzer can use it alone.

// More records than any level holds; a larger count is a damaged file.
inline constexpr int MAX_ENTITY_RECORDS = 65536;
// The most an entity file of MAX_ENTITY_RECORDS records can take; a larger file is no entity file.
inline constexpr size_t MAX_ENTITY_FILE_BYTES = 64u << 20;
// Positions and light ranges beyond this many pixels are no level's.
inline constexpr float MAX_ENTITY_COORDINATE = 1e6f;

enum EntityRecordKind {
    ENTITY_RECORD_PLAYER,             // x, y
    ENTITY_RECORD_ENEMY_HUMAN,        // x, y
    ENTITY_RECORD_ENEMY_TURRET,       // x, y
    ENTITY_RECORD_WEAPON,             // x, y, weapon type, magazines
    ENTITY_RECORD_STATIC_POINT_LIGHT, // x, y, range, r, g, b, a
    ENTITY_RECORD_CUTSCENE,           // x, y, name, script path
    ENTITY_RECORD_PLAYER_EQUIP,       // x, y, weapon type, magazines
    ENTITY_RECORD_KIND_COUNT,
};

// The kind's word in the file ("player", "enemy_human", ...).
const char* EntityRecordWord(EntityRecordKind kind);

// The values after a kind's word, in file order: decimals, integers and single words.
enum EntityFieldType {
    ENTITY_FIELD_FLOAT,
    ENTITY_FIELD_INT,
    ENTITY_FIELD_WORD,
};
inline constexpr int MAX_ENTITY_FIELDS = 7;
// How many values follow the kind's word (0 for no kind).
int EntityRecordFieldCount(EntityRecordKind kind);
EntityFieldType EntityRecordFieldType(EntityRecordKind kind, int field);
// The kind of a word (exact, case matters); false for none of the seven.
bool FindEntityRecordKind(std::string_view word, EntityRecordKind& kind);

// One record with the values its kind has; the others stay at their defaults.
struct EntityRecord {
    EntityRecordKind kind = ENTITY_RECORD_PLAYER;
    float x = 0, y = 0;       // level pixels (read, unused, for cutscenes and equipment)
    int weaponType = 0;       // weapon and equipment
    int magazines = 0;        // weapon and equipment
    float range = 0;          // light, pixels
    uint32_t colour = 0;      // light, ARGB, each channel the low byte of its value
    std::string name;         // cutscene
    std::string scriptPath;   // cutscene, with '/' between folders
};

struct EntityFileContent {
    bool opened = false;  // false: the file could not be read (no warning then)
    // False when the reading stopped before the last record: the file holds more than was read.
    bool complete = true;
    std::vector<EntityRecord> records;  // in file order
    // One line per problem, naming the file and the record.
    std::vector<std::string> warnings;
};

// The records of an entity file's text; `name` is the file named in the warnings. A word that is
// none of the seven kinds uses up one record (what follows it is read as the next record's word);
// a value that cannot be read, or the end of the text, stops the reading, and nothing is made
// from a record whose values were not all read. A light without a usable range and a record whose
// position is out of range are skipped.
EntityFileContent ParseEntityFile(std::string_view text, const std::string& name);
// The same for the file at `path`: one that is missing, is no regular file or is larger than
// MAX_ENTITY_FILE_BYTES is not opened.
EntityFileContent ReadEntityFile(const std::string& path);

// A record to write: its kind and its values as texts, in field order.
struct EntityRecordTexts {
    EntityRecordKind kind = ENTITY_RECORD_PLAYER;
    std::vector<std::string> fields;
};

// The entity file's text: the count, then one line per record, decimals with six decimals and
// integers in decimal (each read from its text as the longest leading number, 0 without one; a
// decimal beyond the float range written as the largest float), words as they are, in the C
// locale whatever the process locale is. False when a record cannot be written: no kind, too few
// texts, or a word that is empty or holds white space (it would not read back as one word).
bool FormatEntityFile(const std::vector<EntityRecordTexts>& records, std::string& text);

// The lights, players and equipment of an entity file, for the tests and tools that want those
// kinds alone.
struct PointLightRecord {
    float x = 0, y = 0, range = 0;
    uint32_t colour = 0;
};
struct PlayerRecord {
    float x = 0, y = 0;
};
struct PlayerEquipRecord {
    int weaponType = 0;
    int magazines = 0;
};
struct EntityFileLights {
    bool opened = false;
    std::vector<PointLightRecord> lights;
    std::vector<PlayerRecord> players;
    std::vector<PlayerEquipRecord> equipment;
    std::vector<std::string> warnings;
};
EntityFileLights ParseEntityFileLights(std::string_view text, const std::string& name);
EntityFileLights ReadEntityFileLights(const std::string& path);
