// Feeds arbitrary bytes to the entity-file reader: never more records or warnings than the count
// allows, every light with a usable range, every position in range, every warning one short line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/entity_file_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const EntityFileContent content =
        ParseEntityFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ent");
    if (!content.opened || content.records.size() > size_t(MAX_ENTITY_RECORDS)) __builtin_trap();
    for (const EntityRecord& record : content.records) {
        if (!(std::fabs(record.x) <= MAX_ENTITY_COORDINATE) || !(std::fabs(record.y) <= MAX_ENTITY_COORDINATE))
            __builtin_trap();
        if (record.kind == ENTITY_RECORD_STATIC_POINT_LIGHT && (!(record.range > 0) || record.range > 1e6f))
            __builtin_trap();
        if (record.kind >= ENTITY_RECORD_KIND_COUNT) __builtin_trap();
    }
    if (content.warnings.size() > size_t(MAX_ENTITY_RECORDS) + 1) __builtin_trap();
    for (const std::string& warning : content.warnings)
        if (warning.size() > 200 || warning.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
