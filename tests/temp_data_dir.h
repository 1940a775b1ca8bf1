#pragma once

#include <filesystem>

// A fresh working directory for one test: every top-level entry of the game's data tree is linked
// into it, so the program finds its assets while whatever it writes ("config.cfg", saved levels)
// lands in the temporary directory. The previous working directory comes back at destruction.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
