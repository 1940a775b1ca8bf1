#include "world/entity_file_lights.h"

#include <fstream>
#include <locale>
#include <map>

#include "world/entity_manager.h"
#include "world/static_point_light.h"

namespace {

// The number of values after each record's type word.
const std::map<std::string, int> kValueCounts = {
    {"player", 2}, {"enemy_human", 2}, {"enemy_turret", 2}, {"weapon", 4},
    {"staticpointlight", 7}, {"cutscene", 4}, {"player_equip", 4},
};

constexpr int MAX_RECORDS = 65536;

}  // namespace

bool LoadStaticPointLights(Application& app, EntityManager& manager, const std::string& path,
                           std::vector<std::string>* warnings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.imbue(std::locale::classic());
    auto warn = [&](const std::string& text) {
        if (warnings) warnings->push_back(path + ": " + text);
    };
    int count = 0;
    if (!(in >> count) || count < 0 || count > MAX_RECORDS) {
        warn("the record count cannot be read or is out of range");
        return true;
    }
    for (int i = 0; i < count; ++i) {
        std::string kind;
        if (!(in >> kind)) {
            warn("record " + std::to_string(i + 1) + ": the file ends; reading stopped");
            return true;
        }
        const auto known = kValueCounts.find(kind);
        if (known == kValueCounts.end()) {
            warn("record " + std::to_string(i + 1) + ": unknown kind \"" + kind + "\"; reading stopped");
            return true;
        }
        if (kind == "staticpointlight") {
            float x = 0, y = 0, range = 0;
            int r = 0, g = 0, b = 0, a = 0;
            if (!(in >> x >> y >> range >> r >> g >> b >> a)) {
                warn("record " + std::to_string(i + 1) + ": a value cannot be read; reading stopped");
                return true;
            }
            // Each channel is taken modulo 256.
            const uint32_t colour = uint32_t(a & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 |
                                    uint32_t(b & 0xFF);
            if (!(range > 0) || range > 1e6f) {
                warn("record " + std::to_string(i + 1) + ": light range out of range; light skipped");
                continue;
            }
            manager.Add(new StaticPointLight(app, colour, range, x, y));
            continue;
        }
        std::string value;
        for (int v = 0; v < known->second; ++v)
            if (!(in >> value)) {
                warn("record " + std::to_string(i + 1) + ": the file ends; reading stopped");
                return true;
            }
    }
    return true;
}
