// Writes the game's animations: <folder>/anim/<name>.anm for each, and the list
// <folder>/anim/default_char.anc naming them in order. Usage: animgen [DATA_FOLDER] (default
// "data"). Nothing is written unless every check passes.
#include <cstdio>
#include <string>

#include "animation_checks.h"
#include "animation_writer.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "data";
    const std::vector<std::string> failures = CheckAnimations(AnimationSources());
    for (const std::string& failure : failures) std::fprintf(stderr, "animgen: %s\n", failure.c_str());
    if (!failures.empty()) return 1;
    std::string error;
    if (!WriteAnimationFolder(AnimationSources(), folder, error)) {
        std::fprintf(stderr, "animgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
