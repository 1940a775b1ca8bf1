#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The blocks file: the textured polygons of a level as text.
//
//   block count
//   per block:  texture-path vertex-count
//               flags property-text (rest of the line, "#" when empty)
//               x y                 (vertex-count lines)
//               u-offset v-offset scale-x scale-y rotation
//
// Scales are stored relative to the texture's size; the level geometry turns them into pixels.
// Numbers are read and written in the C locale whatever the process locale is.

inline constexpr int MIN_BLOCK_VERTICES = 3;
inline constexpr int MAX_BLOCK_VERTICES = 8;
inline constexpr size_t BLOCK_TEXTURE_PATH_LIMIT = 511;
inline constexpr size_t BLOCK_PROPERTY_LIMIT = 1023;
// More blocks than any level holds; a larger count is a damaged file.
inline constexpr int MAX_BLOCK_COUNT = 65536;
// The most a file of MAX_BLOCK_COUNT blocks at their longest takes; a larger file is no blocks file.
inline constexpr size_t MAX_BLOCKS_FILE_BYTES = 128u << 20;
// A vertex count beyond this cannot be skipped reliably: reading stops there.
inline constexpr int MAX_SKIPPABLE_VERTICES = 64;
// Level coordinates stay inside the physics world's box (4096 m at 20 px per metre).
inline constexpr float MAX_LEVEL_COORDINATE = 81920.0f;

struct BlockVertex {
    float x = 0;
    float y = 0;
};

// One block as the file holds it.
struct BlockRecord {
    std::string texture;  // as the file writes it (either separator)
    int vertexCount = 0;
    BlockVertex vertices[MAX_BLOCK_VERTICES];
    int flags = 0;
    std::string properties;
    float uOffset = 0;
    float vOffset = 0;
    float scaleX = 1;  // relative to the texture's width
    float scaleY = 1;  // relative to the texture's height
    float rotation = 0;  // degrees
    int index = 0;  // the block's place in the file, from 1 (for messages)
};

struct BlocksFileContent {
    bool opened = false;  // false: the file could not be opened (no warning then)
    std::vector<BlockRecord> blocks;
    // One line per problem, naming the file and the block; blocks the format cannot hold (counts,
    // lengths, numbers that are not finite) are left out, every other block is kept as read.
    std::vector<std::string> warnings;
};

// Reads the blocks of `in`; `name` is the file name used in the warnings. Reading stops at the
// first value that cannot be read; a block is only ever built from values that were read.
BlocksFileContent ParseBlocks(std::istream& in, const std::string& name);
// The blocks of the file at `path`; one that is missing, is no regular file or is larger than
// MAX_BLOCKS_FILE_BYTES is not opened.
BlocksFileContent ReadBlocksFile(const std::string& path);

// Writes the blocks to `path` through a temporary file renamed over it, so a failed save leaves
// the old file whole. False (and nothing changed) when the file cannot be written or a block holds
// text the format cannot carry (a texture path with white space, a property text with a line end,
// texts over their limits, a vertex count outside 3..8, numbers that are not finite). Texture
// paths under `base` (the current directory with a trailing '/') are written relative to it.
bool WriteBlocksFile(const std::string& path, const std::vector<BlockRecord>& blocks, const std::string& base);
// The text WriteBlocksFile writes; false when a block cannot be written.
bool FormatBlocks(const std::vector<BlockRecord>& blocks, const std::string& base, std::string& text);
// The current directory followed by '/'.
std::string CurrentDirectoryBase();

// Whether a path (either separator) stays inside the data tree: relative, without a drive letter
// and without a ".." part. Paths outside it are never opened.
bool IsDataTreePath(std::string_view path);
// A data path as read from a file: '\\' turned into '/', so paths written on Windows work here.
std::string ToDataPath(std::string_view path);
// The texture path as the blocks file stores it: a '/'-rooted path under `base` relative to it
// with '/', anything else unchanged. "Under" compares component by component, first as written
// (a link inside the folder to a shared data tree stays inside), then in resolved forms (a path
// through a link to the folder is inside).
std::string PathRelativeToBase(const std::string& path, const std::string& base);
// True when `path` (relative ones taken from the current directory) names something inside the
// folder `base` (an absolute path), compared as PathRelativeToBase compares.
bool PathLiesUnder(const std::string& path, const std::string& base);
