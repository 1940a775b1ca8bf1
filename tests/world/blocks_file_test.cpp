/*
 * Checks the text form of level blocks in both directions: records are written to disk, compared
 * byte for byte and read back, and hand-made texts go through the parser in memory. A file starts
 * with the number of blocks; each block then has a line with texture and vertex count, a line with
 * flags and property text, a line per vertex and a mapping line. Reading reports trouble as
 * warnings beside the blocks that did load, while writing answers with a bool. The tests that
 * write use relative names, so they first create a TempDataDir.
 */
#include "world/blocks_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "comma_locale.h"
#include "temp_data_dir.h"
#include "world/block_flags.h"

namespace {

// Binary mode keeps the line ends as they are on disk, so a stray \r would show up in a
// comparison. A file that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is on disk when the caller goes on.
void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The second argument stands in for the file name; warnings are expected to start with it.
BlocksFileContent Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseBlocks(in, "test.blk");
}

// The numbers are all exact in binary floating point, so the six decimals in the expected file
// text need no rounding.
BlockRecord Square(const std::string& texture, int flags, const std::string& properties) {
    BlockRecord block;
    block.texture = texture;
    block.vertexCount = 4;
    block.vertices[0] = {0, 0};
    block.vertices[1] = {64, 0};
    block.vertices[2] = {64, 64};
    block.vertices[3] = {0, 64};
    block.flags = flags;
    block.properties = properties;
    block.uOffset = 0.5f;
    block.vOffset = 0.25f;
    block.scaleX = 2.0f;
    block.scaleY = 0.5f;
    block.rotation = 90.0f;
    return block;
}

// One complete block without the count line, so a case can put a count in front and append it
// several times. Its texture name is the one that every block loaded in the malformed cases must
// have.
const char* kGoodBlock =
    "good.png 3\n"
    "1 #\n"
    "0 0\n10 0\n10 10\n"
    "0 0 1 1 0\n";

}  // namespace

// The round trip is not an exact identity: an empty property text is written as "#" and comes back
// as "#".
TEST(BlocksFile, WritesTheFormatAndReadsItBack) {
    TempDataDir dir;
    CommaDecimalLocale comma;  // numbers must stay in the C form whatever the desktop uses
    const std::vector<BlockRecord> blocks = {Square("level/a.png", BLOCK_SOLID, ""),
                                             Square("level/b.png", BLOCK_TRIGGER_HINT, "hint#Press Space")};
    // The base directory is no prefix of either texture path, so both are expected in the file as
    // given.
    ASSERT_TRUE(WriteBlocksFile("two.blk", blocks, "/nowhere/"));
    EXPECT_EQ(ReadWholeFile("two.blk"),
              "2\n"
              "level/a.png 4\n"
              "1 #\n"
              "0.000000 0.000000\n64.000000 0.000000\n64.000000 64.000000\n0.000000 64.000000\n"
              "0.500000 0.250000 2.000000 0.500000 90.000000\n"
              "level/b.png 4\n"
              "256 hint#Press Space\n"
              "0.000000 0.000000\n64.000000 0.000000\n64.000000 64.000000\n0.000000 64.000000\n"
              "0.500000 0.250000 2.000000 0.500000 90.000000\n");
    // The save goes through a side file with this name, which must be gone once the save has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists("two.blk.tmp"));

    const BlocksFileContent read = ReadBlocksFile("two.blk");
    EXPECT_TRUE(read.opened);
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_EQ(read.blocks.size(), 2u);
    EXPECT_EQ(read.blocks[0].properties, "#");
    EXPECT_EQ(read.blocks[1].properties, "hint#Press Space");
    EXPECT_EQ(read.blocks[1].texture, "level/b.png");
    EXPECT_EQ(read.blocks[1].flags, BLOCK_TRIGGER_HINT);
    EXPECT_EQ(read.blocks[1].vertexCount, 4);
    EXPECT_FLOAT_EQ(read.blocks[1].vertices[2].x, 64);
    EXPECT_FLOAT_EQ(read.blocks[1].scaleX, 2.0f);
    EXPECT_FLOAT_EQ(read.blocks[1].rotation, 90.0f);
}

// A missing file is told apart from a damaged one by opened alone: there is no warning, so a
// caller that wants to complain has to look at the flag.
TEST(BlocksFile, MissingFileIsNotOpenedAndWarnsNothing) {
    const BlocksFileContent read = ReadBlocksFile("level/no_such_file.blk");
    EXPECT_FALSE(read.opened);
    EXPECT_TRUE(read.blocks.empty());
    EXPECT_TRUE(read.warnings.empty());
}

// The prefix is cut only at a directory border. "/home/u/gamex/a.png" shares the letters of
// "/home/u/game" but not the slash that ends the base, so it stays absolute. Paths that are
// already relative pass through unchanged.
TEST(BlocksFile, PathsUnderTheBaseAreWrittenRelative) {
    EXPECT_EQ(PathRelativeToBase("/home/u/game/level/a.png", "/home/u/game/"), "level/a.png");
    EXPECT_EQ(PathRelativeToBase("/home/u/other/a.png", "/home/u/game/"), "/home/u/other/a.png");
    EXPECT_EQ(PathRelativeToBase("/home/u/gamex/a.png", "/home/u/game/"), "/home/u/gamex/a.png");
    EXPECT_EQ(PathRelativeToBase("level/a.png", "/home/u/game/"), "level/a.png");
    EXPECT_EQ(ToDataPath("level\\prolog\\wall.png"), "level/prolog/wall.png");
}

// Three ways to fail: a texture the format cannot hold, a property text it cannot hold, and a
// folder that does not exist. The first two must be refused before the existing file is replaced.
TEST(BlocksFile, AFailedSaveKeepsTheOldFile) {
    TempDataDir dir;
    WriteWholeFile("level.blk", "old contents");
    // A texture path with a space would not read back as one word.
    EXPECT_FALSE(WriteBlocksFile("level.blk", {Square("my texture.png", 0, "")}, "/x/"));
    // The property text runs to the end of its line, so after a line break the word "lines" would
    // be read as the first vertex.
    EXPECT_FALSE(WriteBlocksFile("level.blk", {Square("a.png", 0, "two\nlines")}, "/x/"));
    EXPECT_EQ(ReadWholeFile("level.blk"), "old contents");
    EXPECT_FALSE(WriteBlocksFile("no_such_dir/level.blk", {Square("a.png", 0, "")}, "/x/"));
    EXPECT_FALSE(std::filesystem::exists("level.blk.tmp"));
}

// Spaces between the flags and the property text are separators and are dropped, but the tab
// already belongs to the text. From "0     \tname#a  b  " the part from the tab to the last
// trailing space is kept.
TEST(BlocksFile, PropertyTextKeepsTabsAndInnerSpaces) {
    const BlocksFileContent read = Parse(
        "1\n"
        "tex.png 3\n"
        "0     \tname#a  b  \n"
        "0 0\n10 0\n10 10\n"
        "0 0 1 1 0\n");
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_EQ(read.blocks[0].properties, "\tname#a  b  ");
}

struct MalformedCase {
    const char* label;
    std::string text;
    size_t blocks;              // blocks that load
    const char* warning;        // part of the first warning, or "" for none
};

class MalformedBlocksFile : public testing::TestWithParam<MalformedCase> {};

// Shared checks for all the malformed texts: how many blocks survive, what the first warning says,
// and that a surviving block is a whole one.
TEST_P(MalformedBlocksFile, LoadsOnlyWhatWasReadWhole) {
    const MalformedCase& c = GetParam();
    const BlocksFileContent read = Parse(c.text);
    EXPECT_EQ(read.blocks.size(), c.blocks);
    if (*c.warning) {
        ASSERT_FALSE(read.warnings.empty());
        EXPECT_NE(read.warnings[0].find(c.warning), std::string::npos) << read.warnings[0];
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(read.warnings[0].rfind("test.blk", 0), 0u) << "names the file";
    } else {
        // The message after << is evaluated only when the check fails, that is when there is a
        // first warning to print.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings[0];
    }
    // Whatever the input, a block that gets through has 3 to 8 vertices, the range the reader
    // accepts.
    for (const BlockRecord& block : read.blocks) {
        EXPECT_GE(block.vertexCount, 3);
        EXPECT_LE(block.vertexCount, 8);
        EXPECT_EQ(block.texture, "good.png");
    }
}

// Builds a block that is complete as text but has a vertex count the reader must reject. The
// vertices are (0, 0), (7, 1), (14, 4) and so on. With all its lines present, the reader can step
// over the block and still load the good one after it.
std::string Bad(const char* header, int vertices) {
    std::string text = header;
    for (int i = 0; i < vertices; ++i) text += std::to_string(i * 7) + " " + std::to_string(i * i) + "\n";
    return text + "0 0 1 1 0\n";
}

// Two outcomes are kept apart. A block that reads fully but has bad values is skipped and the next
// one loads: 1e30 fits a float and merely lies outside. A value that cannot be read ends the
// reading: 1e39 exceeds the largest float, about 3.4e38. A vertex count of 9 is stepped over, but
// after 100000 nothing more loads. Limits are tested on the edge where it matters: 1023 property
// characters load, 2000 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedBlocksFile,
    testing::Values(
        MalformedCase{"Empty", "", 0, "block count cannot be read"},
        MalformedCase{"WellFormed", std::string("2\n") + kGoodBlock + kGoodBlock, 2, ""},
        MalformedCase{"TwoVertices", "2\n" + Bad("good.png 2\n0 #\n", 2) + kGoodBlock, 1, "block 1: vertex count 2"},
        MalformedCase{"NineVertices", "2\n" + Bad("good.png 9\n0 #\n", 9) + kGoodBlock, 1, "block 1: vertex count 9"},
        MalformedCase{"HugeVertexCount", std::string("2\ngood.png 100000\n0 #\n") + kGoodBlock, 0,
                      "vertex count 100000"},
        MalformedCase{"NegativeVertexCount", std::string("1\ngood.png -3\n0 #\n0 0 1 1 0\n"), 0, "vertex count -3"},
        MalformedCase{"TruncatedInVertices", std::string("2\n") + kGoodBlock + "good.png 4\n1 #\n0 0\n10 0\n", 1,
                      "block 2: the file ends"},
        MalformedCase{"TruncatedInMapping", std::string("1\ngood.png 3\n1 #\n0 0\n10 0\n10 10\n0 0 1"), 0,
                      "the file ends"},
        MalformedCase{"TruncatedAfterFlags", std::string("1\ngood.png 3\n1"), 0, "the file ends"},
        MalformedCase{"LongProperty",
                      "2\ngood.png 3\n0 " + std::string(2000, 'p') + "\n0 0\n10 0\n10 10\n0 0 1 1 0\n" + kGoodBlock, 1,
                      "property text is longer than 1023"},
        MalformedCase{"PropertyAtLimit",
                      "1\ngood.png 3\n0 " + std::string(1023, 'p') + "\n0 0\n10 0\n10 10\n0 0 1 1 0\n", 1, ""},
        MalformedCase{"LongTexture",
                      "2\n" + std::string(600, 't') + " 3\n0 #\n0 0\n10 0\n10 10\n0 0 1 1 0\n" + kGoodBlock, 1,
                      "texture path is longer than 511"},
        MalformedCase{"NegativeCount", std::string("-4\n") + kGoodBlock, 0, "block count -4"},
        MalformedCase{"HugeCount", std::string("2147483647\n") + kGoodBlock, 0, "block count 2147483647"},
        MalformedCase{"CountBeyondInt", std::string("99999999999\n") + kGoodBlock, 0, "block count cannot be read"},
        MalformedCase{"CountAboveContents", std::string("3\n") + kGoodBlock, 1, "block 2: the file ends"},
        MalformedCase{"WordInVertex", "1\ngood.png 3\n0 #\n0 0\nten 0\n10 10\n0 0 1 1 0\n", 0, "unreadable value"},
        MalformedCase{"FloatOutOfRange", "1\ngood.png 3\n0 #\n0 0\n1e39 0\n10 10\n0 0 1 1 0\n", 0, "unreadable value"},
        MalformedCase{"FarOutside", std::string("2\ngood.png 3\n0 #\n0 0\n1e30 0\n10 10\n0 0 1 1 0\n") + kGoodBlock, 1,
                      "vertex 2 lies outside"},
        MalformedCase{"ZeroScale", std::string("2\ngood.png 3\n0 #\n0 0\n10 0\n10 10\n0 0 0 1 0\n") + kGoodBlock, 1,
                      "texture scale is 0"},
        MalformedCase{"TriggerAndRigid", "1\ngood.png 3\n96 #\n0 0\n10 0\n10 10\n0 0 1 1 0\n", 1, ""},
        MalformedCase{"WindowsLineEnds", "2\r\ngood.png 3\r\n1 #\r\n0 0\r\n10 0\r\n10 10\r\n0 0 1 1 0\r\n"
                                         "good.png 3\r\n1 #\r\n0 0\r\n10 0\r\n10 10\r\n0 0 1 1 0\r\n",
                      2, "",},
        MalformedCase{"NoFinalLineEnd", "1\ngood.png 3\n1 #\n0 0\n10 0\n10 10\n0 0 1 1 0", 1, ""}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.label); });

TEST(BlocksFile, WindowsFilesGiveTheSameBlocks) {
    const BlocksFileContent read = Parse("1\r\nlevel\\tex\\wall.png 3\r\n2 hint#Jump\r\n0 0\r\n10 0\r\n10 10\r\n"
                                         "0.5 0.5 1 1 45\r\n");
    ASSERT_EQ(read.blocks.size(), 1u);
    // The \r before the line feed must not end up in the text, although other trailing characters
    // are kept.
    EXPECT_EQ(read.blocks[0].properties, "hint#Jump");
    EXPECT_EQ(read.blocks[0].texture, "level\\tex\\wall.png");  // kept as written, opened as a data path
    EXPECT_EQ(ToDataPath(read.blocks[0].texture), "level/tex/wall.png");
    EXPECT_FLOAT_EQ(read.blocks[0].rotation, 45.0f);
}

// The reader does not settle contradictory flags: 96 carries both a trigger bit and the rigid bit
// and passes without a warning. The choice between them is made later, when the level builds the
// block.
TEST(BlocksFile, FlagsAreKeptAsRead) {
    const BlocksFileContent read = Parse("1\ngood.png 3\n96 #\n0 0\n10 0\n10 10\n0 0 1 1 0\n");
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_EQ(read.blocks[0].flags, BLOCK_TRIGGER_ONCE | BLOCK_RIGID);
    EXPECT_TRUE(read.warnings.empty());
}

TEST(BlocksFile, DataTreePaths) {
    // Two dots count only as a whole path component, so "..x" and "x.." are ordinary folder names.
    for (const char* inside : {"level/a.png", "level\\a.png", "a.png", "level/..x/a.png", "level/x../a.png"})
        EXPECT_TRUE(IsDataTreePath(inside)) << inside;
    // Refused are the empty path, a leading slash of either kind, a drive letter even without a
    // slash after it, and a ".." component anywhere, including at the end. Backslashes must be
    // treated as separators here, or "level\\..\\a.png" would pass as one odd file name.
    for (const char* outside : {"", "/etc/a.png", "\\a.png", "C:\\game\\a.png", "c:a.png", "../a.png",
                                "level/../../a.png", "level\\..\\a.png", "level/.."})
        EXPECT_FALSE(IsDataTreePath(outside)) << outside;
}
