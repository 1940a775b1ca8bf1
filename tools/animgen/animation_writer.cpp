/*
 * Saves each animation to its own .anm file and writes the list beside them: the count, then a
 * path and name per line in source order. The first failed save stops the run, leaving earlier
 * files in place.
 */
#include "animation_writer.h"

#include <filesystem>
#include <fstream>
#include <locale>

#include "characters/animation_file.h"

bool WriteAnimationFolder(const std::vector<AnimationSource>& sources, const std::string& dataFolder,
                          std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataFolder) / "anim";
    std::error_code code;
    fs::create_directories(folder, code);
    std::ofstream list(folder / "default_char.anc", std::ios::binary | std::ios::trunc);
    // A global locale could otherwise group the count's digits, 1000 becoming "1,000".
    list.imbue(std::locale::classic());
    list << sources.size() << '\n';
    for (const AnimationSource& source : sources) {
        const std::string name = source.name;
        if (!SaveAnimationFile((folder / (name + ".anm")).string(), BuildAnimation(source))) {
            error = "cannot write " + (folder / (name + ".anm")).string();
            return false;
        }
        list << "anim/" << name << ".anm " << name << '\n';
    }
    // Closing flushes the buffer, so a late write failure still reaches the check below.
    list.close();
    if (!list) {
        error = "cannot write " + (folder / "default_char.anc").string();
        return false;
    }
    return true;
}
