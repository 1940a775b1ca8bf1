// Feeds arbitrary bytes to the entity-file reader: every light it gives has a usable range, there
// are never more lights or warnings than records, and every warning is one short line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/entity_file_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const EntityFileLights content =
        ParseEntityFileLights(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ent");
    if (!content.opened || content.lights.size() > size_t(MAX_ENTITY_RECORDS)) __builtin_trap();
    for (const PointLightRecord& light : content.lights)
        if (!(light.range > 0) || light.range > 1e6f) __builtin_trap();
    if (content.warnings.size() > size_t(MAX_ENTITY_RECORDS) + 1) __builtin_trap();
    for (const std::string& warning : content.warnings)
        if (warning.size() > 200 || warning.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
