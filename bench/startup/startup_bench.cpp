// Start to the first presented menu frame, then quit: the game as a whole process against the
// minimal program that opens a GL 3.3 window and presents one frame. Both run on SDL's offscreen
// driver; the game in a working directory over the data tree, so its settings file is its own.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ratio_reporter.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path WorkingDirectory() {
    static const fs::path folder = [] {
        char pattern[] = "/tmp/startup-bench-XXXXXX";
        const fs::path path = mkdtemp(pattern);
        for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR))
            if (entry.path().filename() != "config.cfg") fs::create_symlink(entry.path(), path / entry.path().filename());
        std::ofstream(path / "config.cfg") << "[Renderer]\nFullscreen=0\nWidth=640\nHeight=480\n";
        return path;
    }();
    return folder;
}

// Runs the program to its end; false when it could not start or failed.
bool RunProcess(const char* program) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunStartup(benchmark::State& state, const char* program) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_HEADLESS_DIALOGS", "1", 0);
    setenv("GAME_AUTOQUIT_FRAMES", "1", 1);
    fs::current_path(WorkingDirectory());
    if (!RunProcess(program)) state.SkipWithError("the program failed");  // warm-up: caches, shader disk cache
    for (auto _ : state)
        if (!RunProcess(program)) state.SkipWithError("the program failed");
}

void BM_Startup(benchmark::State& state) { RunStartup(state, GAME_BINARY); }
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_MinimalProgram(benchmark::State& state) { RunStartup(state, MINIMAL_PROGRAM); }
BENCHMARK(BM_MinimalProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        reporter.PrintRatio("BM_Startup", "BM_MinimalProgram", "minimal", "Startup");
        std::error_code ignored;
        fs::current_path("/", ignored);
        fs::remove_all(WorkingDirectory(), ignored);
    });
}
