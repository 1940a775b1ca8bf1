/*
 * Fills a temporary directory with links to the game's data and makes it current; destruction
 * steps back out before deleting it.
 */
#include "temp_data_dir.h"

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

TempDataDir::TempDataDir() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "game-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR)) {
        if (entry.path().filename() == "config.cfg") continue;
        fs::create_symlink(entry.path(), path_ / entry.path().filename());
    }
    fs::current_path(path_);
}

TempDataDir::~TempDataDir() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // Deletes the links themselves, not what they point to.
    fs::remove_all(path_, ignored);
}
