#include "world/entity_file_records.h"

#include <gtest/gtest.h>

#include <string>

TEST(EntityFileLights, LightsAreReadAndProblemsNamedBriefly) {
    struct Row {
        const char* name;
        std::string text;
        size_t lights;
        std::string warning;  // a piece of the one warning, or empty for none
    };
    const std::string longWord(10 << 20, 'w');
    const Row rows[] = {
        {"lights among other records", "3\nplayer 1 2\nstaticpointlight 1 2 30 300 0 0 255\nweapon 1 2 1 3\n", 1, ""},
        {"a range of 0 skips the light", "1\nstaticpointlight 1 2 0 1 1 1 1\n", 0, "record 1: light range"},
        {"an unknown kind stops the reading", "2\nstaticpointlight 1 2 3 4 5 6 7\nrobot\n", 1, "record 2: unknown kind \"robot\""},
        {"a 10 MB word is quoted by its start", "1\n" + longWord, 0, "unknown kind \"wwwwwwwwww"},
        {"a count out of range", "65537\n", 0, "record count"},
    };
    for (const Row& row : rows) {
        const EntityFileLights content = ParseEntityFileLights(row.text, "level.ent");
        EXPECT_TRUE(content.opened);
        EXPECT_EQ(content.lights.size(), row.lights) << row.name;
        if (row.warning.empty()) {
            EXPECT_TRUE(content.warnings.empty()) << row.name;
            continue;
        }
        ASSERT_EQ(content.warnings.size(), 1u) << row.name;
        EXPECT_NE(content.warnings[0].find("level.ent: "), std::string::npos) << row.name;
        EXPECT_NE(content.warnings[0].find(row.warning), std::string::npos) << content.warnings[0].substr(0, 200);
        EXPECT_LT(content.warnings[0].size(), 120u) << row.name;
    }
    const EntityFileLights red = ParseEntityFileLights("1 staticpointlight 1 2 30 300 0 0 255", "level.ent");
    ASSERT_EQ(red.lights.size(), 1u);
    EXPECT_EQ(red.lights[0].colour, 0xFF2C0000u) << "each channel modulo 256";
    EXPECT_EQ(red.lights[0].range, 30.0f);
}

TEST(EntityFileLights, PlayerAndEquipmentRecordsAreKept) {
    const EntityFileLights content =
        ParseEntityFileLights("4\nplayer 150 168.5\nplayer_equip 0 0 1 3\nplayer 1e30 0\nplayer_equip 0 0 2 x\n", "level.ent");
    ASSERT_EQ(content.players.size(), 1u);
    EXPECT_EQ(content.players[0].x, 150.0f);
    EXPECT_EQ(content.players[0].y, 168.5f);
    ASSERT_EQ(content.equipment.size(), 1u);
    EXPECT_EQ(content.equipment[0].weaponType, 1);
    EXPECT_EQ(content.equipment[0].magazines, 3);
    ASSERT_EQ(content.warnings.size(), 2u);
    EXPECT_NE(content.warnings[0].find("record 3: player position out of range"), std::string::npos);
    EXPECT_NE(content.warnings[1].find("record 4: a value cannot be read"), std::string::npos);
}
