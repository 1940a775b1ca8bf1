// Feeds arbitrary bytes to the blocks-file reader, then writes what it accepted and reads that
// again: every block that comes out must be one the level geometry can take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "world/blocks_file.h"

namespace {

void CheckBlocks(const BlocksFileContent& content) {
    for (const BlockRecord& block : content.blocks) {
        if (block.vertexCount < MIN_BLOCK_VERTICES || block.vertexCount > MAX_BLOCK_VERTICES) __builtin_trap();
        if (block.texture.size() > BLOCK_TEXTURE_PATH_LIMIT || block.properties.size() > BLOCK_PROPERTY_LIMIT)
            __builtin_trap();
        for (int i = 0; i < block.vertexCount; ++i)
            if (!(std::fabs(block.vertices[i].x) <= MAX_LEVEL_COORDINATE) ||
                !(std::fabs(block.vertices[i].y) <= MAX_LEVEL_COORDINATE))
                __builtin_trap();
        if (block.scaleX == 0 || block.scaleY == 0 || !std::isfinite(block.rotation)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const BlocksFileContent content = ParseBlocks(in, "fuzz.blk");
    CheckBlocks(content);

    std::string text;
    if (FormatBlocks(content.blocks, "/base/", text)) {
        std::istringstream again(text);
        const BlocksFileContent reread = ParseBlocks(again, "again.blk");
        CheckBlocks(reread);
        if (reread.blocks.size() > content.blocks.size()) __builtin_trap();
    }
    return 0;
}
