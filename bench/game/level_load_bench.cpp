// Starting the test level with n point lights on the offscreen device (blocks, lights and their
// maps, as "Start game" does), for n = 25, 50 and 100. The light maps are drawn once each after the
// entities are loaded, so doubling the lights should not much more than double the load; the
// ratios of the 50- and 100-light loads to the one of half as many are printed after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.h"
#include "game/play_state.h"
#include "offscreen_application.h"
#include "ratio_reporter.h"

namespace {

struct Scene {
    // A manifest of the test level's blocks with `lights` lights spread along it.
    std::string Level(int lights) {
        const std::string name = "lights_" + std::to_string(lights);
        std::ofstream entities(name + ".ent");
        entities << lights << "\n";
        for (int i = 0; i < lights; ++i) entities << "staticpointlight " << 40 * i << " 300 200 255 220 180 255\n";
        std::ofstream(name + ".lev") << "level/test_level/test_level.blk " << name << ".ent spmap\n";
        return name + ".lev";
    }

    BenchRunDirectory runDirectory{"level-load-bench"};
    std::unique_ptr<Application> app = MakeIdleApplication();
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

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        auto& ms = reporter.msByArgs;
        for (const int n : {50, 100}) {
            const std::string a = "BM_StartLevel/" + std::to_string(n);
            const std::string b = "BM_StartLevel/" + std::to_string(n / 2);
            if (ms.count(a) && ms.count(b) && ms[b] > 0)
                std::printf("%d lights: %.3f ms, %.2f x the load of %d\n", n, ms[a], ms[a] / ms[b], n / 2);
        }
    });
}
