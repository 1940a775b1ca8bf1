/*
 * Reads a level manifest as whitespace-separated words whose order alone gives their meaning,
 * after loading the text under a size cap.
 */
#include "world/level_manifest.h"

#include <locale>

#include "core/memory_stream.h"
#include "platform/data_file.h"
#include "world/blocks_file.h"

LevelManifest ParseLevelManifest(std::string_view text) {
    LevelManifest manifest;
    manifest.opened = true;
    MemoryInputStream in(text.data(), text.size());
    in.imbue(std::locale::classic());
    std::string word;
    // Once one read fails the later ones fail too, so a short text leaves the remaining words
    // empty.
    if (in >> word) manifest.blocksFile = ToDataPath(word);
    if (in >> word) manifest.entityFile = ToDataPath(word);
    if (in >> word) manifest.missionType = word;
    return manifest;
}

LevelManifest ReadLevelManifest(const std::string& path) {
    std::string text;
    if (ReadDataFile(path, MAX_LEVEL_MANIFEST_BYTES, text) != DATA_FILE_OK) return {};
    return ParseLevelManifest(text);
}
