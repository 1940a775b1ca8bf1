/*
 * Converts the polygons of a level between their text form and BlockRecord values, and holds the
 * path rules that go with them. Reading loads the whole file into memory and parses it as a
 * stream. A block with unusable values is skipped when the stream still stands at a known place,
 * while a value that cannot be read ends the parse and keeps the blocks gathered so far. Writing
 * goes the other way: the full text is built and checked before the disk is touched. The reader
 * and the writer must agree on field order and on what counts as one word.
 */
#include "world/blocks_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <locale>

#include "core/memory_stream.h"
#include "platform/data_file.h"

namespace {

std::string BlockLabel(const std::string& name, int index) {
    return name + ": block " + std::to_string(index + 1);
}

bool IsFinite(float value) { return std::isfinite(value); }

// Skips the blanks between the flags and the property text (spaces only: a tab belongs to the
// text) and reads the rest of the line without its end; a Windows line end loses its '\r'.
bool ReadPropertyText(std::istream& in, std::string& text) {
    while (in.peek() == ' ') in.get();
    // End of input here means a cut-off block. An empty property line is different: the next
    // character is its line end, and getline then yields an empty text.
    if (in.peek() == std::char_traits<char>::eof()) return false;
    std::getline(in, text);
    if (in.fail()) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
}

// Why a completely read block cannot be used, or empty when it can.
std::string BlockProblem(const BlockRecord& block) {
    // The count is tested first because the vertex loop below uses it as an index bound.
    // ParseBlocks passes counts up to 64 here although the array holds only eight vertices.
    if (block.vertexCount < MIN_BLOCK_VERTICES || block.vertexCount > MAX_BLOCK_VERTICES)
        return "vertex count " + std::to_string(block.vertexCount) + " is outside 3..8";
    if (block.texture.size() > BLOCK_TEXTURE_PATH_LIMIT)
        return "texture path is longer than " + std::to_string(BLOCK_TEXTURE_PATH_LIMIT) + " characters";
    if (block.properties.size() > BLOCK_PROPERTY_LIMIT)
        return "property text is longer than " + std::to_string(BLOCK_PROPERTY_LIMIT) + " characters";
    for (int i = 0; i < block.vertexCount; ++i) {
        const BlockVertex& v = block.vertices[i];
        // The finite test is needed beside the range test: a comparison with NaN is false, so NaN
        // alone would slip past the limit.
        if (!IsFinite(v.x) || !IsFinite(v.y) || std::fabs(v.x) > MAX_LEVEL_COORDINATE ||
            std::fabs(v.y) > MAX_LEVEL_COORDINATE)
            return "vertex " + std::to_string(i + 1) + " lies outside the level";
    }
    if (!IsFinite(block.uOffset) || !IsFinite(block.vOffset) || !IsFinite(block.scaleX) ||
        !IsFinite(block.scaleY) || !IsFinite(block.rotation))
        return "texture mapping is not a number";
    // Texture coordinates are found by dividing by the scale, so a zero could not be mapped.
    if (block.scaleX == 0.0f || block.scaleY == 0.0f) return "texture scale is 0";
    return {};
}

}  // namespace

std::string ToDataPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Backslashes are turned first, so "..\x" is refused like "../x". Only a whole part equal to ".."
// counts: "a/..b" passes and "a/../b" does not.
bool IsDataTreePath(std::string_view path) {
    const std::string p = ToDataPath(path);
    if (p.empty() || p[0] == '/') return false;
    if (p.size() >= 2 && p[1] == ':') return false;  // a drive letter
    size_t start = 0;
    while (start <= p.size()) {
        // For the last part find returns npos, which min cuts to the length; start then becomes
        // length + 1 and ends the loop.
        const size_t end = std::min(p.find('/', start), p.size());
        if (p.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

namespace {

// The components of `path` after those of `base`, compared one by one ("/d/gamedata" is not
// under "/d/game"); empty when it is not below.
std::filesystem::path ComponentsBelow(const std::filesystem::path& path, const std::filesystem::path& base) {
    // Walks both paths in step. With base "/d/game/", the path "/d/game/maps/a.txt" leaves
    // "maps/a.txt".
    auto at = path.begin();
    for (const std::filesystem::path& part : base) {
        if (part.empty()) continue;  // the trailing separator
        if (at == path.end() || *at != part) return {};
        ++at;
    }
    // A path equal to the base has nothing left over, so it gives the same empty result as one
    // outside the base.
    std::filesystem::path below;
    for (; at != path.end(); ++at)
        if (!at->empty()) below /= *at;
    return below;
}

// The part of `path` below `base`, both absolute: as written (a folder of the game's that links
// elsewhere, such as a shared data tree, stays inside), else in their resolved forms (a path
// through a link to the game's folder is inside); empty when it is not below.
std::filesystem::path PartBelow(const std::filesystem::path& path, const std::filesystem::path& base) {
    namespace fs = std::filesystem;
    // This normal form is worked out from the text alone, folding "." and ".." without following
    // links.
    fs::path below = ComponentsBelow(path.lexically_normal(), base.lexically_normal());
    if (!below.empty()) return below;
    std::error_code error;
    // The weak form resolves links in the leading part that exists and accepts a tail that does
    // not, so a file yet to be saved can be compared too. An error counts as not below.
    const fs::path resolvedPath = fs::weakly_canonical(path, error);
    if (error) return {};
    const fs::path resolvedBase = fs::weakly_canonical(base, error);
    if (error) return {};
    return ComponentsBelow(resolvedPath, resolvedBase);
}

}  // namespace

std::string PathRelativeToBase(const std::string& path, const std::string& base) {
    // A base shorter than two characters is empty or just "/". Both leave the path unchanged, so
    // the root folder never makes an absolute path relative.
    if (path.empty() || path[0] != '/' || base.size() < 2 || base[0] != '/') return path;
    const std::filesystem::path below = PartBelow(path, base);
    return below.empty() ? path : below.generic_string();
}

// The base folder itself does not count as lying under the base, since nothing is left after its
// components.
bool PathLiesUnder(const std::string& path, const std::string& base) {
    if (path.empty() || base.size() < 2 || base[0] != '/') return false;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return !error && !PartBelow(absolute, base).empty();
}

// Gives an empty string when the directory cannot be found; PathRelativeToBase then leaves paths
// as they are.
std::string CurrentDirectoryBase() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return {};
    std::string base = current.string();
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

BlocksFileContent ParseBlocks(std::istream& in, const std::string& name) {
    BlocksFileContent content;
    content.opened = true;
    // Another locale could expect a decimal comma or digit grouping and read the same numbers
    // differently.
    in.imbue(std::locale::classic());

    int count = 0;
    if (!(in >> count)) {
        content.warnings.push_back(name + ": the block count cannot be read");
        return content;
    }
    if (count < 0 || count > MAX_BLOCK_COUNT) {
        content.warnings.push_back(name + ": block count " + std::to_string(count) + " is outside 0.." +
                                   std::to_string(MAX_BLOCK_COUNT));
        return content;
    }

    for (int index = 0; index < count; ++index) {
        const std::string label = BlockLabel(name, index);
        const std::string truncated = label + ": the file ends or holds an unreadable value; reading stopped";
        BlockRecord block;
        std::string texture;
        int vertexCount = 0;
        // The texture is read as one word ended by white space, which is why CanWrite refuses a
        // path that contains any.
        if (!(in >> texture >> vertexCount >> block.flags)) {
            content.warnings.push_back(truncated);
            return content;
        }
        // Counts 0 to 2 and 9 to 64 go on, so that their pairs are consumed before BlockProblem
        // rejects the block. A negative count or one from 65 up ends the reading instead.
        if (vertexCount < 0 || vertexCount > MAX_SKIPPABLE_VERTICES) {
            content.warnings.push_back(label + ": vertex count " + std::to_string(vertexCount) +
                                       " is outside 3..8; reading stopped");
            return content;
        }
        if (!ReadPropertyText(in, block.properties)) {
            content.warnings.push_back(truncated);
            return content;
        }
        // Every pair is read, also those of a block that will be skipped, so the next block starts
        // where it should.
        for (int i = 0; i < vertexCount; ++i) {
            BlockVertex vertex;
            if (!(in >> vertex.x >> vertex.y)) {
                content.warnings.push_back(truncated);
                return content;
            }
            // Pairs after the eighth are read and dropped, which keeps the fixed array within
            // bounds.
            if (i < MAX_BLOCK_VERTICES) block.vertices[i] = vertex;
        }
        if (!(in >> block.uOffset >> block.vOffset >> block.scaleX >> block.scaleY >> block.rotation)) {
            content.warnings.push_back(truncated);
            return content;
        }
        block.texture = texture;
        block.vertexCount = vertexCount;
        // The index follows the file, not the result: if block 2 is skipped, block 3 keeps index 3
        // but lands at blocks[1].
        block.index = index + 1;

        const std::string problem = BlockProblem(block);
        // All values of the block have been consumed by now, so skipping it costs no other block.
        if (!problem.empty()) {
            content.warnings.push_back(label + ": " + problem + "; block skipped");
            continue;
        }
        content.blocks.push_back(std::move(block));
    }
    return content;
}

BlocksFileContent ReadBlocksFile(const std::string& path) {
    std::string text;
    // The default content returned here has opened false and no warnings, which tells a file that
    // was not opened from an empty level.
    if (ReadDataFile(path, MAX_BLOCKS_FILE_BYTES, text) != DATA_FILE_OK) return {};
    MemoryInputStream in(text.data(), text.size());
    return ParseBlocks(in, path);
}

namespace {

// "%f" of the value in the C locale.
void AppendFixed(std::string& out, float value) {
    char buffer[400];  // the longest fixed form of any float fits
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the end pointer gives the length. The value 0.25 is
    // appended as "0.250000".
    out.append(buffer, result.ptr);
}

bool HasWhiteSpace(const std::string& text) {
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return true;
    return false;
}

// Guards what the reader depends on. White space in the texture or a line end in the property text
// would shift every value after it when the file is read again.
bool CanWrite(const BlockRecord& block, const std::string& texture) {
    if (texture.empty() || texture.size() > BLOCK_TEXTURE_PATH_LIMIT || HasWhiteSpace(texture)) return false;
    if (block.properties.size() > BLOCK_PROPERTY_LIMIT ||
        block.properties.find_first_of("\r\n") != std::string::npos)
        return false;
    if (block.vertexCount < MIN_BLOCK_VERTICES || block.vertexCount > MAX_BLOCK_VERTICES) return false;
    for (int i = 0; i < block.vertexCount; ++i)
        if (!IsFinite(block.vertices[i].x) || !IsFinite(block.vertices[i].y)) return false;
    return IsFinite(block.uOffset) && IsFinite(block.vOffset) && IsFinite(block.scaleX) && IsFinite(block.scaleY) &&
           IsFinite(block.rotation);
}

}  // namespace

// On false the text holds the blocks formatted before the failing one and must not be used.
bool FormatBlocks(const std::vector<BlockRecord>& blocks, const std::string& base, std::string& text) {
    text = std::to_string(blocks.size()) + "\n";
    for (const BlockRecord& block : blocks) {
        // The shortened path is the one checked, since it is the one written: an absolute path
        // over the limit can still pass once the base is removed.
        const std::string texture = PathRelativeToBase(block.texture, base);
        if (!CanWrite(block, texture)) return false;
        text += texture + " " + std::to_string(block.vertexCount) + "\n";
        // The "#" keeps a word after the flags when there is no property text. ParseBlocks does
        // not turn it back, so such a block is read with the text "#".
        text += std::to_string(block.flags) + " " + (block.properties.empty() ? "#" : block.properties) + "\n";
        for (int i = 0; i < block.vertexCount; ++i) {
            AppendFixed(text, block.vertices[i].x);
            text += ' ';
            AppendFixed(text, block.vertices[i].y);
            text += '\n';
        }
        // This order, with the rotation last, must match the one in which ParseBlocks reads the
        // five values.
        for (float value : {block.uOffset, block.vOffset, block.scaleX, block.scaleY}) {
            AppendFixed(text, value);
            text += ' ';
        }
        AppendFixed(text, block.rotation);
        text += '\n';
    }
    return true;
}

bool WriteBlocksFile(const std::string& path, const std::vector<BlockRecord>& blocks, const std::string& base) {
    std::string text;
    // Formatting comes before any file is opened, so a block that cannot be written leaves the
    // disk untouched.
    if (!FormatBlocks(blocks, base, text)) return false;

    // The temporary file sits beside its target, so the rename stays within one folder and no data
    // has to be copied.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may reach the disk only at the close, so a full disk can show up here after
    // fwrite has succeeded.
    const bool closed = std::fclose(file) == 0;
    // The order of the tests matters: the rename runs only after a complete write and a clean
    // close, so a partial file cannot replace the old one.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
