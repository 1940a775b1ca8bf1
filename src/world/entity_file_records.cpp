#include "world/entity_file_records.h"

#include <cmath>
#include <locale>
#include <map>

#include "core/memory_stream.h"
#include "core/text_helpers.h"
#include "platform/data_file.h"

namespace {

// The number of values after each record's type word.
const std::map<std::string, int, std::less<>> kValueCounts = {
    {"player", 2}, {"enemy_human", 2}, {"enemy_turret", 2}, {"weapon", 4},
    {"staticpointlight", 7}, {"cutscene", 4}, {"player_equip", 4},
};

}  // namespace

EntityFileLights ParseEntityFileLights(std::string_view text, const std::string& name) {
    EntityFileLights content;
    content.opened = true;
    MemoryInputStream in(text.data(), text.size());
    in.imbue(std::locale::classic());
    auto warn = [&](const std::string& problem) { content.warnings.push_back(name + ": " + problem); };
    int count = 0;
    if (!(in >> count) || count < 0 || count > MAX_ENTITY_RECORDS) {
        warn("the record count cannot be read or is out of range");
        return content;
    }
    for (int i = 0; i < count; ++i) {
        const std::string record = "record " + std::to_string(i + 1);
        std::string kind;
        if (!(in >> kind)) {
            warn(record + ": the file ends; reading stopped");
            return content;
        }
        const auto known = kValueCounts.find(kind);
        if (known == kValueCounts.end()) {
            warn(record + ": unknown kind " + QuoteForMessage(kind) + "; reading stopped");
            return content;
        }
        if (kind == "staticpointlight") {
            PointLightRecord light;
            int r = 0, g = 0, b = 0, a = 0;
            if (!(in >> light.x >> light.y >> light.range >> r >> g >> b >> a)) {
                warn(record + ": a value cannot be read; reading stopped");
                return content;
            }
            // Each channel is taken modulo 256.
            light.colour = uint32_t(a & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 |
                           uint32_t(b & 0xFF);
            if (!(light.range > 0) || light.range > 1e6f) {
                warn(record + ": light range out of range; light skipped");
                continue;
            }
            content.lights.push_back(light);
            continue;
        }
        if (kind == "player") {
            PlayerRecord player;
            if (!(in >> player.x >> player.y)) {
                warn(record + ": a value cannot be read; reading stopped");
                return content;
            }
            if (!(std::abs(player.x) <= 1e6f && std::abs(player.y) <= 1e6f)) {
                warn(record + ": player position out of range; record skipped");
                continue;
            }
            content.players.push_back(player);
            continue;
        }
        if (kind == "player_equip") {
            float x = 0, y = 0;
            PlayerEquipRecord equip;
            if (!(in >> x >> y >> equip.weaponType >> equip.magazines)) {
                warn(record + ": a value cannot be read; reading stopped");
                return content;
            }
            content.equipment.push_back(equip);
            continue;
        }
        std::string value;
        for (int v = 0; v < known->second; ++v)
            if (!(in >> value)) {
                warn(record + ": the file ends; reading stopped");
                return content;
            }
    }
    return content;
}

EntityFileLights ReadEntityFileLights(const std::string& path) {
    std::string text;
    if (ReadDataFile(path, MAX_ENTITY_FILE_BYTES, text) != DATA_FILE_OK) return {};
    return ParseEntityFileLights(text, path);
}
