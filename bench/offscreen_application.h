#pragma once

// The game's application for a benchmark: on SDL's offscreen video driver and the dummy audio
// driver (unless the environment chooses others), message boxes to stderr, running a state that
// does nothing, in a working directory of its own over the data tree with a windowed 640 x 480
// "config.cfg". The directory is left and removed when the benchmark's scene goes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/application.h"

class IdleState : public GameState {
public:
    using GameState::GameState;
    void Update() override {}
    void Draw() override {}
    void DrawOverlay() override {}
};

// A folder in /tmp named after `prefix`, with every entry of the data tree linked in but
// "config.cfg" and the entries named in `ownEntries` (the benchmark makes those itself), made the
// working directory.
class BenchRunDirectory {
public:
    explicit BenchRunDirectory(const std::string& prefix, std::initializer_list<const char*> ownEntries = {}) {
        namespace fs = std::filesystem;
        std::string pattern = "/tmp/";
        pattern.append(prefix).append("-XXXXXX");
        folder = mkdtemp(pattern.data());
        for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            bool own = name == "config.cfg";
            for (const char* o : ownEntries) own = own || name == o;
            if (!own) fs::create_symlink(entry.path(), folder / name);
        }
        std::ofstream(folder / "config.cfg") << "[Renderer]\nFullscreen=0\nWidth=640\nHeight=480\n";
        if (chdir(folder.c_str()) != 0) std::abort();
    }
    ~BenchRunDirectory() {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    BenchRunDirectory(const BenchRunDirectory&) = delete;
    BenchRunDirectory& operator=(const BenchRunDirectory&) = delete;

    std::filesystem::path folder;
};

inline std::unique_ptr<Application> MakeIdleApplication() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_HEADLESS_DIALOGS", "1", 0);
    ApplicationOptions options;
    options.stateFactory = [](Application& a, int) -> std::unique_ptr<GameState> {
        return std::make_unique<IdleState>(a);
    };
    return std::make_unique<Application>(std::move(options));
}
