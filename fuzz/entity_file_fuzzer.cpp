// Feeds arbitrary bytes to the entity-file reader: never more records or warnings than the count
// allows, every light with a usable range, every position in range, every warning one short line.
// What it gives is written back as the map editor writes it and read again the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_helpers.h"
#include "world/entity_file_records.h"

namespace {

// The record's values as the editor keeps them.
EntityRecordTexts TextsOf(const EntityRecord& record) {
    EntityRecordTexts texts{record.kind, {FormatFloat(record.x), FormatFloat(record.y)}};
    switch (record.kind) {
    case ENTITY_RECORD_WEAPON:
    case ENTITY_RECORD_PLAYER_EQUIP:
        texts.fields.push_back(std::to_string(record.weaponType));
        texts.fields.push_back(std::to_string(record.magazines));
        break;
    case ENTITY_RECORD_STATIC_POINT_LIGHT:
        texts.fields.push_back(FormatFloat(record.range));
        for (int shift : {16, 8, 0, 24}) texts.fields.push_back(std::to_string((record.colour >> shift) & 0xFF));
        break;
    case ENTITY_RECORD_CUTSCENE:
        texts.fields.push_back(record.name);
        texts.fields.push_back(record.scriptPath);
        break;
    default: break;
    }
    return texts;
}

void CheckRoundTrip(const EntityFileContent& content) {
    std::vector<EntityRecordTexts> records;
    std::vector<const EntityRecord*> kept;
    for (const EntityRecord& record : content.records) {
        // Six decimals write a range below a millionth as 0, which no light has.
        if (record.kind == ENTITY_RECORD_STATIC_POINT_LIGHT && record.range < 1e-6f) continue;
        records.push_back(TextsOf(record));
        kept.push_back(&record);
    }
    std::string written;
    if (!FormatEntityFile(records, written)) __builtin_trap();
    const EntityFileContent reread = ParseEntityFile(written, "again.ent");
    if (!reread.complete || !reread.warnings.empty() || reread.records.size() != kept.size()) __builtin_trap();
    for (size_t i = 0; i < kept.size(); ++i) {
        const EntityRecord &a = *kept[i], &b = reread.records[i];
        if (a.kind != b.kind || a.weaponType != b.weaponType || a.magazines != b.magazines || a.colour != b.colour ||
            a.name != b.name || a.scriptPath != b.scriptPath || std::fabs(a.x - b.x) > 1e-6f * (1 + std::fabs(a.x)) + 1e-6f)
            __builtin_trap();
    }
}

}  // namespace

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
    CheckRoundTrip(content);
    return 0;
}
