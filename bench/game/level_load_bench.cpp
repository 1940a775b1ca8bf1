// Starting the test level with n point lights on the offscreen device (blocks, lights and their
// maps, as "Start game" does), for n = 25, 50 and 100. The light maps are drawn once each after the
// entities are loaded, so doubling the lights should not much more than double the load; the
// ratios of the 50- and 100-light loads to the one of half as many are printed after the table.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/application.h"
#include "game/play_state.h"

namespace fs = std::filesystem;

namespace {

class IdleState : public GameState {
public:
    using GameState::GameState;
    void Update() override {}
    void Draw() override {}
    void DrawOverlay() override {}
};

struct Scene {
    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("GAME_HEADLESS_DIALOGS", "1", 0);
        char pattern[] = "/tmp/level-load-bench-XXXXXX";
        folder = mkdtemp(pattern);
        for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR))
            if (entry.path().filename() != "config.cfg") fs::create_symlink(entry.path(), folder / entry.path().filename());
        std::ofstream(folder / "config.cfg") << "[Renderer]\nFullscreen=0\nWidth=640\nHeight=480\n";
        if (chdir(folder.c_str()) != 0) std::abort();
        ApplicationOptions options;
        options.stateFactory = [](Application& a, int) -> std::unique_ptr<GameState> {
            return std::make_unique<IdleState>(a);
        };
        app = std::make_unique<Application>(std::move(options));
    }
    ~Scene() {
        app.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A manifest of the test level's blocks with `lights` lights spread along it.
    std::string Level(int lights) {
        const std::string name = "lights_" + std::to_string(lights);
        std::ofstream entities(name + ".ent");
        entities << lights << "\n";
        for (int i = 0; i < lights; ++i) entities << "staticpointlight " << 40 * i << " 300 200 255 220 180 255\n";
        std::ofstream(name + ".lev") << "level/test_level/test_level.blk " << name << ".ent spmap\n";
        return name + ".lev";
    }

    fs::path folder;
    std::unique_ptr<Application> app;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_StartLevel(benchmark::State& state) {
    Scene& s = TheScene();
    s.app->settings["LevelName"] = s.Level(int(state.range(0)));
    for (auto _ : state) PlayState level(*s.app);
}
BENCHMARK(BM_StartLevel)->Arg(25)->Arg(50)->Arg(100)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each run's real time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                ms[run.benchmark_name()] = run.real_accumulated_time * 1e3 / double(run.iterations);
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ms = reporter.ms;
    for (const int n : {50, 100}) {
        const std::string a = "BM_StartLevel/" + std::to_string(n) + "/real_time";
        const std::string b = "BM_StartLevel/" + std::to_string(n / 2) + "/real_time";
        if (ms.count(a) && ms.count(b) && ms[b] > 0)
            std::printf("%d lights: %.3f ms, %.2f x the load of %d\n", n, ms[a], ms[a] / ms[b], n / 2);
    }
    benchmark::Shutdown();
    return 0;
}
