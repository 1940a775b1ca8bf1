/*
 * Checks how ReadLevelManifest turns a level file into its blocks file, entity file and mission
 * type. A table of texts is written to disk byte for byte and read back, covering too few words,
 * both kinds of line end and backslashes. Further tests cover a path with no file and sizes around
 * MAX_LEVEL_MANIFEST_BYTES, where a refusal shows as empty words.
 */
#include "world/level_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_data_dir.h"

struct ManifestCase {
    const char* label;
    const char* text;
    LevelManifest expected;
};

class LevelManifestRead : public testing::TestWithParam<ManifestCase> {};

TEST_P(LevelManifestRead, ReadsThreeWords) {
    TempDataDir dir;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the read. Binary mode keeps each "\r\n" as written.
    std::ofstream("level.lev", std::ios::binary) << GetParam().text;
    const LevelManifest manifest = ReadLevelManifest("level.lev");
    EXPECT_EQ(manifest.blocksFile, GetParam().expected.blocksFile);
    EXPECT_EQ(manifest.entityFile, GetParam().expected.entityFile);
    EXPECT_EQ(manifest.missionType, GetParam().expected.missionType);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelManifestRead,
    testing::Values(ManifestCase{"Full", "a/b.blk a/b.ent spmap\n", {"a/b.blk", "a/b.ent", "spmap"}},
                    ManifestCase{"TwoWords", "a/b.blk\na/b.ent", {"a/b.blk", "a/b.ent", ""}},
                    ManifestCase{"OtherMission", "x y none", {"x", "y", "none"}},
                    ManifestCase{"Windows", "level\\p\\p.blk\r\nlevel\\p\\p.ent\r\nspmap\r\n",
                                 {"level/p/p.blk", "level/p/p.ent", "spmap"}},
                    ManifestCase{"Empty", "", {"", "", ""}}),
    [](const testing::TestParamInfo<ManifestCase>& info) { return std::string(info.param.label); });

TEST(LevelManifest, MissingFileGivesThreeEmptyWords) {
    const LevelManifest manifest = ReadLevelManifest("level/none/none.lev");
    EXPECT_TRUE(manifest.blocksFile.empty());
    EXPECT_TRUE(manifest.entityFile.empty());
    EXPECT_TRUE(manifest.missionType.empty());
}

TEST(LevelManifest, AFileLargerThanAnyManifestIsNotRead) {
    TempDataDir dir;
    // Three words fill far less than the bound; padding up to it still reads.
    const std::string words = "a/b.blk a/b.ent spmap";
    // The padding brings the file to exactly MAX_LEVEL_MANIFEST_BYTES, so the bound itself is
    // still accepted.
    std::ofstream("fits.lev", std::ios::binary) << words << std::string(MAX_LEVEL_MANIFEST_BYTES - words.size(), ' ');
    EXPECT_EQ(ReadLevelManifest("fits.lev").missionType, "spmap");
    // Too long by the 21 bytes of the words. They stand whole at the front, so a reader that
    // merely cut the file short would still find them.
    std::ofstream("over.lev", std::ios::binary) << words << std::string(MAX_LEVEL_MANIFEST_BYTES, ' ');
    EXPECT_TRUE(ReadLevelManifest("over.lev").blocksFile.empty());
    // One endless word: 8 GiB of holes (no disk space) is refused by its size, not read.
    std::ofstream("huge.lev", std::ios::binary).put('x');
    // The cast comes before the shift because 8 << 30 does not fit a 32-bit int.
    std::filesystem::resize_file("huge.lev", std::uintmax_t(8) << 30);
    const LevelManifest huge = ReadLevelManifest("huge.lev");
    EXPECT_TRUE(huge.blocksFile.empty());
    EXPECT_TRUE(huge.missionType.empty());
}
