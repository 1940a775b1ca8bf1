/*
 * Checks the parser of entity files, which takes the whole text at once and returns typed records
 * with warnings. A table of texts is parsed, each record is flattened to a short line, and lines
 * and warnings are compared in file order. Values are separated by any white space, so a record
 * need not have a line to itself. Further tests cover the mapping between kinds and their words,
 * and the reduced parse that returns just lights, players and equipment.
 */
#include "world/entity_file_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record as "word x y ..." for comparing whole files at once.
std::string Describe(const EntityRecord& r) {
    // Positions are cut to whole numbers, so the table can only tell them apart by their integer
    // part.
    std::string out = std::string(EntityRecordWord(r.kind)) + " " + std::to_string(int(r.x)) + " " + std::to_string(int(r.y));
    switch (r.kind) {
    case ENTITY_RECORD_WEAPON:
    case ENTITY_RECORD_PLAYER_EQUIP:
        return out + " " + std::to_string(r.weaponType) + " " + std::to_string(r.magazines);
    // Eight hex digits and the terminating zero fit well within the 16 bytes.
    case ENTITY_RECORD_STATIC_POINT_LIGHT: {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%08X", r.colour);
        return out + " " + std::to_string(int(r.range)) + " " + colour;
    }
    case ENTITY_RECORD_CUTSCENE: return out + " " + r.name + " " + r.scriptPath;
    default: return out;
    }
}

}  // namespace

TEST(EntityFile, RecordsInFileOrderAndProblemsNamedBriefly) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> records;
        std::vector<std::string> warnings;  // a piece of each warning, in order
    };
    // 10 << 20 is 10485760 characters, a single word without any white space.
    const std::string longWord(10 << 20, 'w');
    // Colour parts keep their low byte: 300 is 256 + 44 and gives 2C, -1 gives FF, 0 gives 00, and
    // the last part, 255, becomes the top byte, hence FF2CFF00. An unknown word uses up one record
    // without its values, so in "robot 5" the 5 is taken as record 2 and the player is no longer
    // reached. An unreadable value stops the parse, while a readable one out of range costs just
    // its own record.
    const Row rows[] = {
        {"every kind", "7\nplayer 1 2\nenemy_human 3 4\nenemy_turret 5 6\nweapon 7 8 2 3\n"
                       "staticpointlight 9 10 30 300 -1 0 255\ncutscene 0 0 intro level\\prolog\\intro.txt\n"
                       "player_equip 0 0 3 2\n",
         {"player 1 2", "enemy_human 3 4", "enemy_turret 5 6", "weapon 7 8 2 3", "staticpointlight 9 10 30 FF2CFF00",
          "cutscene 0 0 intro level/prolog/intro.txt", "player_equip 0 0 3 2"},
         {}},
        {"an unknown word uses up one record", "2\nrobot 5\nplayer 1 2\n", {},
         {"record 1: unknown kind \"robot\"", "record 2: unknown kind \"5\""}},
        {"the record after an unknown word is read", "2\nrobot\nplayer 1 2\n", {"player 1 2"}, {"record 1: unknown kind"}},
        {"weapon type 7 is read whole", "2\nweapon 1 2 7 3\nplayer 4 5\n", {"weapon 1 2 7 3", "player 4 5"}, {}},
        {"two players", "2 player 1 2 player 3 4", {"player 1 2", "player 3 4"}, {}},
        {"a truncated record builds nothing", "2\nplayer 1 2\nweapon 3 4 1\n", {"player 1 2"},
         {"record 2: a value cannot be read"}},
        {"a value that is not a number stops", "2\nplayer_equip 0 0 2 x\nplayer 1 2\n", {},
         {"record 1: a value cannot be read"}},
        {"numbers are finite decimals", "3\nplayer nan 2\nplayer 1 2\nplayer 3 4\n", {}, {"record 1: a value"}},
        {"CRLF line ends", "2\r\nplayer 1 2\r\ncutscene 0 0 a b.txt\r\n", {"player 1 2", "cutscene 0 0 a b.txt"}, {}},
        {"fewer records than the count", "3\nplayer 1 2\n", {"player 1 2"}, {"record 2: the file ends"}},
        {"positions and ranges out of range are skipped",
         "3\nplayer 1e30 0\nstaticpointlight 1 2 0 1 1 1 1\nenemy_human 1 2\n", {"enemy_human 1 2"},
         {"record 1: player position out of range", "record 2: light range out of range"}},
        {"a 10 MB word is quoted by its start", "1\n" + longWord, {}, {"unknown kind \"wwwwwwwwww"}},
        {"a count out of range", "65537\n", {}, {"record count"}},
        {"a count that is no number", "x\n", {}, {"record count"}},
    };
    for (const Row& row : rows) {
        const EntityFileContent content = ParseEntityFile(row.text, "level.ent");
        EXPECT_TRUE(content.opened);
        std::vector<std::string> records;
        for (const EntityRecord& record : content.records) records.push_back(Describe(record));
        EXPECT_EQ(records, row.records) << row.name;
        // This one is an ASSERT because the loop below indexes both lists by the same number.
        ASSERT_EQ(content.warnings.size(), row.warnings.size()) << row.name;
        for (size_t i = 0; i < row.warnings.size(); ++i) {
            EXPECT_EQ(content.warnings[i].rfind("level.ent: ", 0), 0u) << row.name;
            EXPECT_NE(content.warnings[i].find(row.warnings[i]), std::string::npos) << content.warnings[i].substr(0, 200);
            // The bound keeps a warning short even when the offending word is 10 MB long.
            EXPECT_LT(content.warnings[i].size(), 120u) << row.name;
        }
    }
}

// Each kind is turned into its word and looked up again, which also fails if two kinds share a
// word.
TEST(EntityFile, TheKindWordsAreExact) {
    for (int i = 0; i < ENTITY_RECORD_KIND_COUNT; ++i) {
        EntityRecordKind kind;
        // The kind is set by the lookup, so a failed lookup has to end the test before it is
        // compared.
        ASSERT_TRUE(FindEntityRecordKind(EntityRecordWord(EntityRecordKind(i)), kind));
        EXPECT_EQ(kind, i);
    }
    EntityRecordKind kind;
    EXPECT_FALSE(FindEntityRecordKind("Player", kind));
    EXPECT_FALSE(FindEntityRecordKind("", kind));
}

// The weapon record is counted and read like the others but appears in none of the three lists,
// and leaving it out is not worth a warning.
TEST(EntityFile, LightsPlayersAndEquipmentAloneForTheTools) {
    const EntityFileLights content = ParseEntityFileLights(
        "4\nplayer 150 168.5\nplayer_equip 0 0 1 3\nstaticpointlight 1 2 30 300 0 0 255\nweapon 1 2 1 1\n", "level.ent");
    ASSERT_EQ(content.players.size(), 1u);
    EXPECT_EQ(content.players[0].y, 168.5f);
    ASSERT_EQ(content.equipment.size(), 1u);
    EXPECT_EQ(content.equipment[0].magazines, 3);
    ASSERT_EQ(content.lights.size(), 1u);
    // The red part 300 wraps to 2C here too, so both parsers agree on colours.
    EXPECT_EQ(content.lights[0].colour, 0xFF2C0000u);
    EXPECT_TRUE(content.warnings.empty());
}
