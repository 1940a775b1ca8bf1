// Loading a blocks file into the level geometry and saving it again loses nothing: every shipped
// level, and blocks that are odd but representable, come back as they were written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gl_device.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {


// A file that cannot be opened gives an empty string, so comparing the result with text that is
// not empty fails instead of passing unnoticed.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Numbers are compared exactly, with no tolerance, since a save must lose nothing. The ASSERT
// lines guard the indexing of b by a's sizes; when one fails it leaves only this function, and the
// calling test goes on.
void ExpectSameBlocks(const std::vector<BlockRecord>& a, const std::vector<BlockRecord>& b, const std::string& name) {
    ASSERT_EQ(a.size(), b.size()) << name;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string where = name + ", block " + std::to_string(i + 1);
        EXPECT_EQ(a[i].texture, b[i].texture) << where;
        ASSERT_EQ(a[i].vertexCount, b[i].vertexCount) << where;
        for (int v = 0; v < a[i].vertexCount; ++v) {
            EXPECT_EQ(a[i].vertices[v].x, b[i].vertices[v].x) << where << ", vertex " << v;
            EXPECT_EQ(a[i].vertices[v].y, b[i].vertices[v].y) << where << ", vertex " << v;
        }
        EXPECT_EQ(a[i].flags, b[i].flags) << where;
        EXPECT_EQ(a[i].properties, b[i].properties) << where;
        EXPECT_EQ(a[i].uOffset, b[i].uOffset) << where;
        EXPECT_EQ(a[i].vOffset, b[i].vOffset) << where;
        EXPECT_EQ(a[i].scaleX, b[i].scaleX) << where;
        EXPECT_EQ(a[i].scaleY, b[i].scaleY) << where;
        EXPECT_EQ(a[i].rotation, b[i].rotation) << where;
    }
}

// One block in the writer's own form.
std::string BlockText(const std::string& texture, int flags, const std::vector<std::pair<int, int>>& outline,
                      const std::string& properties = "#") {
    std::string text = texture + " " + std::to_string(outline.size()) + "\n" + std::to_string(flags) + " " +
                       properties + "\n";
    // Whole coordinates get six zero decimals, because the saved file is later compared with this
    // text byte for byte.
    for (const auto& [x, y] : outline) text += std::to_string(x) + ".000000 " + std::to_string(y) + ".000000\n";
    return text + "0.250000 0.500000 1.000000 2.000000 30.000000\n";
}

}  // namespace

TEST_F(WorldTest, EveryShippedLevelSavesBackTheBlocksItWasLoadedFrom) {
    int levels = 0;
    // Each entry directly under "level" has to be a folder: the inner iterator throws on a plain
    // file.
    for (const auto& folder : fs::directory_iterator("level")) {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().extension() != ".lev") continue;
            const LevelManifest manifest = ReadLevelManifest(entry.path().string());
            ASSERT_FALSE(manifest.blocksFile.empty()) << entry.path();
            {
                // The level lives only in this scope and is gone before the two files are read
                // back and compared. saved.blk is written anew for each level.
                LevelGeometry level(app(), manifest.blocksFile);
                ASSERT_TRUE(level.loaded) << manifest.blocksFile;
                // front() is evaluated only when the expectation fails, which means there is a
                // warning to show; on success the empty vector is not touched.
                EXPECT_TRUE(level.loadWarnings.empty()) << manifest.blocksFile << ": " << level.loadWarnings.front();
                ASSERT_TRUE(level.SaveBlocksFile("saved.blk")) << manifest.blocksFile;
            }
            ExpectSameBlocks(ReadBlocksFile(manifest.blocksFile).blocks, ReadBlocksFile("saved.blk").blocks,
                             manifest.blocksFile);
            ++levels;
        }
    }
    // Without a minimum the test would pass if the walk found no level at all.
    EXPECT_GE(levels, 3);  // prolog, tutorial and the test level
}

// Writes all rows into one blocks file, loads it, checks each block's warning and texture, then
// saves it and expects the same bytes back.
TEST_F(WorldTest, OddButRepresentableBlocksSaveBackAsWritten) {
    // A picture that exists outside the data tree: it must never be used.
    const fs::path outside = fs::temp_directory_path() / ("outside_" + std::to_string(::getpid()));
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::create_directories(outside);
    const std::string outsidePng = (outside / "wall.png").string();
    fs::copy_file(texture, outsidePng, fs::copy_options::overwrite_existing);
    // The file exists under a picture's name but cannot be decoded, so this case differs from the
    // missing texture.
    std::ofstream("junk.png") << "not a picture";
    // (The working directory's own folder: "level" is the shipped tree, linked in.)
    fs::create_directories("mine/walls");
    fs::copy_file(texture, "mine/walls/wall.png");

    // A row's position is its block's index in the loaded level. The warning is a part of the
    // expected message, not the whole of it.
    struct Row {
        const char* name;
        std::string block;
        const char* warning;  // what the load says about it, "" for nothing
        bool standIn;
    };
    // The outlines include corners that a clean-up could drop: from (100, 0) to (200, 1) the edge
    // turns by about 0.6 degrees, and (20, 40) lies exactly on the line from (40, 40) to (0, 40).
    // Each must survive the save.
    const std::vector<Row> rows = {
        {"thin", BlockText(texture, 1, {{0, 0}, {40, 0}, {40, 1}, {0, 1}}), "", false},
        {"concave", BlockText(texture, 1, {{0, 0}, {40, 0}, {20, 10}, {40, 40}, {0, 40}}), "", false},
        {"clockwise on screen", BlockText(texture, 1, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}), "", false},
        {"counter-clockwise on screen", BlockText(texture, 1, {{0, 0}, {0, 40}, {40, 40}, {40, 0}}), "", false},
        {"a turn under two degrees", BlockText(texture, 1, {{0, 0}, {100, 0}, {200, 1}, {200, 50}, {0, 50}}), "",
         false},
        {"a vertex near an edge line", BlockText(texture, 1, {{0, 0}, {40, 0}, {40, 40}, {20, 40}, {0, 40}}), "",
         false},
        {"a rigid block without area", BlockText(texture, 32, {{0, 0}, {0, 40}, {40, 40}, {40, 0}}),
         "stays static", false},
        {"trigger plus rigid", BlockText(texture, 64 | 32, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, "name#door"),
         "played as a trigger", false},
        {"a backslash path", BlockText("mine\\walls\\wall.png", 1, {{0, 0}, {40, 0}, {40, 40}}), "", false},
        {"missing texture", BlockText("level/tex/no_such.png", 1, {{0, 0}, {40, 0}, {40, 40}}),
         "the texture file does not exist; a stand-in is drawn", true},
        {"not a picture", BlockText("junk.png", 1, {{0, 0}, {40, 0}, {40, 40}}), "not a picture that can be read",
         true},
        {"absolute path", BlockText(outsidePng, 1, {{0, 0}, {40, 0}, {40, 40}}), "leaves the data tree", true},
        {"a path up and out", BlockText("../" + outside.filename().string() + "/wall.png", 1, {{0, 0}, {40, 0}, {40, 40}}),
         "leaves the data tree", true},
    };
    // The file opens with the number of blocks, followed by the blocks in row order.
    std::string file = std::to_string(rows.size()) + "\n";
    for (const Row& row : rows) file += row.block;
    std::ofstream("odd.blk", std::ios::binary) << file;

    {
        LevelGeometry level(app(), "odd.blk");
        // Stops the test on a wrong count, since the loop below indexes the blocks by row.
        ASSERT_EQ(level.blockCount, int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const Block& block = *level.blocks[i];
            EXPECT_TRUE(block.body && block.Shape()) << row.name;
            EXPECT_EQ(block.texture->name == STAND_IN_TEXTURE_NAME, row.standIn) << row.name;
            // Warnings count blocks from 1. The bracket after the number keeps "block 1 (" from
            // also matching the warnings of block 11.
            const std::string label = "odd.blk: block " + std::to_string(i + 1) + " (";
            std::string said;
            for (const std::string& w : level.loadWarnings)
                if (w.starts_with(label)) said += w;
            // A row with a warning accepts further text around it, but a row without one requires
            // that nothing was said about its block.
            if (*row.warning) EXPECT_NE(said.find(row.warning), std::string::npos) << row.name << ": " << said;
            else EXPECT_EQ(said, "") << row.name;
        }
        // The stand-in, and not the picture outside the tree, is what the block draws with.
        const Block& absolute = *level.blocks[11];
        // Index 11 is the "absolute path" row, so a row added or removed before it means changing
        // the index. The width is read from the created texture, which checks what is drawn and
        // not just the name.
        ASSERT_TRUE(absolute.texture->created);
        EXPECT_EQ(absolute.texture->texture->GetWidth(), STAND_IN_TEXTURE_SIDE);
        ASSERT_TRUE(level.SaveBlocksFile("saved.blk"));
    }
    EXPECT_EQ(ReadText("saved.blk"), file);
    // The text comparison above does not end the test, so on a mismatch this one names the block
    // and field that differ.
    ExpectSameBlocks(ReadBlocksFile("odd.blk").blocks, ReadBlocksFile("saved.blk").blocks, "odd.blk");
    ASSERT_EQ(messages.size(), 1u) << "every problem in one box";
    // Message boxes do not wrap: long lines are broken so the box fits the screen.
    std::istringstream lines(messages[0]);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 94u) << line;
    // The break falls between two words, and the rest of the warning continues on a line indented
    // by four spaces.
    EXPECT_NE(messages[0].find("a stand-in is\n    drawn"), std::string::npos) << messages[0];
    fs::remove_all(outside);
}
