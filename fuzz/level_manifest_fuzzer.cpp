// Feeds arbitrary bytes to the level-manifest parser: the three words it gives are words (no
// white space), the paths are data paths (no backslash), and a word is only given after the ones
// before it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/level_manifest.h"

namespace {

bool IsWord(const std::string& word) {
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LevelManifest manifest =
        ParseLevelManifest(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!manifest.opened) __builtin_trap();
    if (!IsWord(manifest.blocksFile) || !IsWord(manifest.entityFile) || !IsWord(manifest.missionType))
        __builtin_trap();
    if (manifest.blocksFile.find('\\') != std::string::npos || manifest.entityFile.find('\\') != std::string::npos)
        __builtin_trap();
    if ((manifest.blocksFile.empty() && !manifest.entityFile.empty()) ||
        (manifest.entityFile.empty() && !manifest.missionType.empty()))
        __builtin_trap();
    return 0;
}
