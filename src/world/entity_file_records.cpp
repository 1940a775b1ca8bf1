/*
 * Reads and writes the entity file, a record count followed by records that each start with a kind
 * word and a position. Parsing turns the text into typed records and collects warnings; LightsOf
 * then sorts some of those records into separate lists for callers that need only lights, player
 * positions and equipment. Formatting starts from field texts instead and converts each by its
 * declared type. The word table, ReadValues and the two field functions describe the same layout,
 * so a new or changed kind has to be altered in all of them together.
 */
#include "world/entity_file_records.h"

#include <charconv>
#include <cmath>
#include <locale>

#include "core/memory_stream.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "platform/data_file.h"
#include "world/blocks_file.h"

namespace {

// A word's place is the numeric value of its kind, used as an index when writing and cast back
// when reading, so the order must follow the enum.
constexpr const char* kWords[ENTITY_RECORD_KIND_COUNT] = {
    "player", "enemy_human", "enemy_turret", "weapon", "staticpointlight", "cutscene", "player_equip",
};

// NaN fails this comparison too, so it is treated as out of range.
bool InRange(float value) { return std::fabs(value) <= MAX_ENTITY_COORDINATE; }

// The values after the kind word; false when one cannot be read.
bool ReadValues(std::istream& in, EntityRecord& record) {
    if (!(in >> record.x >> record.y)) return false;
    switch (record.kind) {
    case ENTITY_RECORD_WEAPON:
    case ENTITY_RECORD_PLAYER_EQUIP: return static_cast<bool>(in >> record.weaponType >> record.magazines);
    case ENTITY_RECORD_STATIC_POINT_LIGHT: {
        int r = 0, g = 0, b = 0, a = 0;
        if (!(in >> record.range >> r >> g >> b >> a)) return false;
        // The file gives r, g, b, a, while the packed value holds alpha in the top byte: 255 128 0
        // 255 becomes 0xFFFF8000. Each number keeps only its low eight bits, so 256 counts as 0.
        record.colour = uint32_t(a & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 |
                        uint32_t(b & 0xFF);
        return true;
    }
    case ENTITY_RECORD_CUTSCENE:
        // Both texts are read as single words, so neither can hold a blank; FormatEntityFile
        // refuses one for the same reason.
        if (!(in >> record.name >> record.scriptPath)) return false;
        record.scriptPath = ToDataPath(record.scriptPath);
        return true;
    // The remaining kinds have nothing after their position.
    default: return true;
    }
}

}  // namespace

const char* EntityRecordWord(EntityRecordKind kind) {
    return kind >= 0 && kind < ENTITY_RECORD_KIND_COUNT ? kWords[kind] : "";
}

// The counts include x and y. A light has seven: x, y, range and four colour parts. The 0 for an
// unknown kind makes FormatEntityFile fail.
int EntityRecordFieldCount(EntityRecordKind kind) {
    switch (kind) {
    case ENTITY_RECORD_PLAYER:
    case ENTITY_RECORD_ENEMY_HUMAN:
    case ENTITY_RECORD_ENEMY_TURRET: return 2;
    case ENTITY_RECORD_WEAPON:
    case ENTITY_RECORD_CUTSCENE:
    case ENTITY_RECORD_PLAYER_EQUIP: return 4;
    case ENTITY_RECORD_STATIC_POINT_LIGHT: return 7;
    default: return 0;
    }
}

// Fields count from 0. For a light, field 2 is the range and 3 to 6 are the whole-number colour
// parts.
EntityFieldType EntityRecordFieldType(EntityRecordKind kind, int field) {
    if (field < 2) return ENTITY_FIELD_FLOAT;  // x, y
    switch (kind) {
    case ENTITY_RECORD_STATIC_POINT_LIGHT: return field == 2 ? ENTITY_FIELD_FLOAT : ENTITY_FIELD_INT;
    case ENTITY_RECORD_CUTSCENE: return ENTITY_FIELD_WORD;
    default: return ENTITY_FIELD_INT;
    }
}

// The match is exact, including case, and kind is left untouched when no word fits.
bool FindEntityRecordKind(std::string_view word, EntityRecordKind& kind) {
    for (int i = 0; i < ENTITY_RECORD_KIND_COUNT; ++i)
        if (word == kWords[i]) {
            kind = static_cast<EntityRecordKind>(i);
            return true;
        }
    return false;
}

EntityFileContent ParseEntityFile(std::string_view text, const std::string& name) {
    EntityFileContent content;
    content.opened = true;
    MemoryInputStream in(text.data(), text.size());
    in.imbue(std::locale::classic());
    auto warn = [&](const std::string& problem) { content.warnings.push_back(name + ": " + problem); };
    int count = 0;
    // The sign and upper limit are checked before the loop, so a damaged count cannot drive it.
    if (!(in >> count) || count < 0 || count > MAX_ENTITY_RECORDS) {
        warn("the record count cannot be read or is out of range");
        content.complete = false;
        return content;
    }
    for (int i = 0; i < count; ++i) {
        const std::string label = "record " + std::to_string(i + 1);
        std::string word;
        if (!(in >> word)) {
            warn(label + ": the file ends; reading stopped");
            content.complete = false;
            return content;
        }
        EntityRecord record;
        if (!FindEntityRecordKind(word, record.kind)) {
            warn(label + ": unknown kind " + QuoteForMessage(word) + " skipped");
            continue;
        }
        if (!ReadValues(in, record)) {
            warn(label + ": a value cannot be read; reading stopped");
            // Where the next record starts is unknown after a failed read, so parsing stops.
            // Records already gathered are kept and complete tells the caller that some are
            // absent.
            content.complete = false;
            return content;
        }
        // Range checks wait until all values of the record are read, so dropping it leaves the
        // stream at the next one. Such a drop adds a warning but leaves complete as it was.
        if (!InRange(record.x) || !InRange(record.y)) {
            warn(label + ": " + EntityRecordWord(record.kind) + " position out of range; record skipped");
            continue;
        }
        // Writing the test as !(range > 0) rejects NaN together with zero and negative ranges.
        if (record.kind == ENTITY_RECORD_STATIC_POINT_LIGHT && (!(record.range > 0) || !InRange(record.range))) {
            warn(label + ": light range out of range; light skipped");
            continue;
        }
        content.records.push_back(std::move(record));
    }
    return content;
}

EntityFileContent ReadEntityFile(const std::string& path) {
    std::string text;
    if (ReadDataFile(path, MAX_ENTITY_FILE_BYTES, text) != DATA_FILE_OK) return {};
    return ParseEntityFile(text, path);
}

namespace {

void AppendDecimal(std::string& text, float value) {
    // The longest float in this form has a sign, 39 digits, a point and six decimals, 47
    // characters in all, so 64 are enough.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
}

bool IsOneWord(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return false;
    return true;
}

}  // namespace

// On false the text is left partly built and must not be used.
bool FormatEntityFile(const std::vector<EntityRecordTexts>& records, std::string& text) {
    text = std::to_string(records.size()) + "\n";
    for (const EntityRecordTexts& record : records) {
        const int count = EntityRecordFieldCount(record.kind);
        // Too few fields fail the whole text, while fields beyond the count are ignored.
        if (count == 0 || record.fields.size() < static_cast<size_t>(count)) return false;
        text += EntityRecordWord(record.kind);
        for (int f = 0; f < count; ++f) {
            const std::string& field = record.fields[f];
            text += ' ';
            switch (EntityRecordFieldType(record.kind, f)) {
            // Numbers are parsed and printed again rather than copied, so the file gets a plain
            // number even where the field held other text after it.
            case ENTITY_FIELD_FLOAT: AppendDecimal(text, ParseLeadingFiniteFloat(field)); break;
            case ENTITY_FIELD_INT: text += std::to_string(ParseLeadingInt(field)); break;
            case ENTITY_FIELD_WORD:
                if (!IsOneWord(field)) return false;
                text += field;
                break;
            }
        }
        text += '\n';
    }
    return true;
}

namespace {

// The content is taken by value so that its warnings can be moved out. Records of other kinds are
// dropped, and each list keeps the file's order.
EntityFileLights LightsOf(EntityFileContent content) {
    EntityFileLights out;
    out.opened = content.opened;
    out.warnings = std::move(content.warnings);
    for (const EntityRecord& record : content.records) {
        if (record.kind == ENTITY_RECORD_STATIC_POINT_LIGHT)
            out.lights.push_back({record.x, record.y, record.range, record.colour});
        else if (record.kind == ENTITY_RECORD_PLAYER)
            out.players.push_back({record.x, record.y});
        else if (record.kind == ENTITY_RECORD_PLAYER_EQUIP)
            out.equipment.push_back({record.weaponType, record.magazines});
    }
    return out;
}

}  // namespace

EntityFileLights ParseEntityFileLights(std::string_view text, const std::string& name) {
    return LightsOf(ParseEntityFile(text, name));
}

EntityFileLights ReadEntityFileLights(const std::string& path) { return LightsOf(ReadEntityFile(path)); }
