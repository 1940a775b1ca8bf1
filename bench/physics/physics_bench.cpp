// The cost of the physics adapter and the contact recording against the bare library: the same
// scene (200 static blocks, 300 dynamic boxes piled on them, 50 sensor bullets flying through)
// stepped as the play state steps it, then the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics/bullet_triangle.h"
#include "physics/physics_world.h"
#include "physics/raw_box2d_scene.h"

namespace {

constexpr float kTimeStep = 10.0f / 120.0f;  // ten times a tick, as the play state steps
constexpr int kStepsPerRun = 120;

// A body at (x, y) with one box shape; density 0 leaves it static.
void AddBox(phys::b2World& world, float x, float y, float halfWidth, float halfHeight, float density, float friction) {
    phys::b2BodyDef bd;
    bd.position.Set(x, y);
    phys::b2Body* body = world.CreateBody(&bd);
    phys::b2PolygonDef pd;
    pd.SetAsBox(halfWidth, halfHeight);
    pd.density = density;
    pd.friction = friction;
    body->CreateShape(&pd);
    if (density > 0.0f) body->SetMassFromShapes();
}

// The bullet pool's triangle flying right at 5 m/s, with a bullet's own mass.
void AddBullet(phys::b2World& world, float x, float y) {
    phys::b2BodyDef bd;
    bd.position.Set(x, y);
    bd.isBullet = true;
    phys::b2Body* body = world.CreateBody(&bd);
    phys::b2PolygonDef pd = BulletTriangle();
    body->CreateShape(&pd);
    body->SetMassFromShapes();
    phys::b2MassData md;
    md.mass = 2.0f;
    md.I = 1.0f;
    body->SetMass(&md);
    body->SetLinearVelocity(phys::b2Vec2(5.0f, 0.0f));
}

void BuildAdapterScene(PhysicsWorld& physics, int copies) {
    phys::b2World& world = *physics.world;
    BenchLayout::Build(
        copies, [&](float x, float y, float hw, float hh, float density, float friction) {
            AddBox(world, x, y, hw, hh, density, friction);
        },
        [&](float x, float y) { AddBullet(world, x, y); });
}

void BM_AdapterWithRecording(benchmark::State& state) {
    long records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto physics = std::make_unique<PhysicsWorld>(-4096.0f, -4096.0f, 4096.0f, 4096.0f);
        BuildAdapterScene(*physics, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRun; ++i) {
            physics->world->Step(kTimeStep, 10, 10);
            records += physics->contactCount;
            physics->ClearContacts();  // once per frame in the game; here once per step
        }
        state.PauseTiming();
        physics.reset();
        state.ResumeTiming();
    }
    state.counters["records/step"] =
        benchmark::Counter(static_cast<double>(records) / (static_cast<double>(state.iterations()) * kStepsPerRun));
}

void BM_RawBox2d(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawBox2dScene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRun; ++i) scene->Step(kTimeStep, 10, 10);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// The scene once, 4 and 16 times side by side. Five repetitions each, interleaved at random (see
// main), compared by their medians: the machine may be busy with other work, and that should hit
// both sides alike.
BENCHMARK(BM_RawBox2d)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(4)->Arg(16)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AdapterWithRecording)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The adapter is held to this much of the bare library's time.
constexpr double kGoal = 1.1;

// Prints the usual table and remembers each benchmark's time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (median || (run.run_type == Run::RT_Iteration && !cpu.count(name))) {
                cpu[name] = run.GetAdjustedCPUTime();
                real[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // CPU time is the measure: wall time also counts whatever else the machine runs.
    std::map<std::string, double> cpu;
    std::map<std::string, double> real;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // CPU time is the measure: wall time also counts whatever else the machine runs.
    for (const char* copies : {"1", "4", "16"}) {
        const std::string raw = std::string("BM_RawBox2d/") + copies;
        const std::string adapter = std::string("BM_AdapterWithRecording/") + copies;
        if (!reporter.cpu.count(raw) || !reporter.cpu.count(adapter) || reporter.cpu[raw] <= 0.0) continue;
        std::printf("%s: %.1f ms, %.2f x the raw Box2D %.1f ms (goal at most %.1f x)\n", adapter.c_str(),
                    reporter.cpu[adapter], reporter.cpu[adapter] / reporter.cpu[raw], reporter.cpu[raw], kGoal);
    }
    benchmark::Shutdown();
    return 0;
}
