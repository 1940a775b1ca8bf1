// Forty living characters at 640 x 480 on the offscreen device:
// - a tick of their bodies: ApplyPose of all forty (wake, stop, place twelve parts each), against
//   one world step of the same scene;
// - a frame drawing the forty bodies (one buffer and one draw each, 960 triangles in all), against
//   the same 960 triangles drawn by plain OpenGL in one call on the same context.
// The ratios are printed after the table.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/application.h"
#include "batched_gl_draw.h"
#include "bind_for_plain_gl.h"
#include "offscreen_application.h"
#include "ratio_reporter.h"
#include "characters/ragdoll_body.h"
#include "characters/ragdoll_rig.h"
#include "physics/collision_table.h"
#include "physics/physics_world.h"
#include "platform/gl_device.h"
#include "render/render_resource.h"
#include "render/renderer.h"

namespace {

constexpr int COLUMNS = 8;
constexpr int ROWS = 5;

struct Scene {
    Scene() {
        app->tickDt = 1.0 / 120.0;
        // A grid of living enemies filling the default 32 x 24 m view, each in its own pose.
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < COLUMNS; ++c) {
                auto body = std::make_unique<RagdollBody>(*app, phys::b2Vec2(2.0f + 4.0f * c, 2.0f + 4.8f * r), 3.2f,
                                                          "player/npc_default_tex.png",
                                                          collision::GROUP_CHARACTER_PARTS, nullptr);
                body->SetPartCategory(collision::CATEGORY_LIVING_ENEMY_PART);
                body->SetPartMask(collision::MASK_LIVING_PART);
                body->SetFacing((r + c) % 2 == 0);
                bodies.push_back(std::move(body));
            }
        }
    }
    ~Scene() {
        bodies.clear();
        app.reset();
    }
    // A walking sway, different for every body.
    void Pose(int tick) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            ::Pose& p = bodies[i]->pose;
            const float t = 0.05f * float(tick) + 0.3f * float(i);
            p.torso = 0.1f * std::sin(t);
            p.buleg = 0.5f * std::sin(t);
            p.fuleg = -p.buleg;
            p.blleg = p.flleg = 0.3f + 0.3f * std::sin(2.0f * t);
            p.buarm = -0.4f * std::sin(t);
            p.fuarm = -p.buarm;
            p.blarm = p.flarm = -0.5f;
        }
    }

    BenchRunDirectory runDirectory{"ragdoll-bench"};
    std::unique_ptr<Application> app = MakeIdleApplication();
    std::vector<std::unique_ptr<RagdollBody>> bodies;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ApplyPoseOf40(benchmark::State& state) {
    Scene& s = TheScene();
    int tick = 0;
    for (auto _ : state) {
        s.Pose(tick++);
        for (auto& body : s.bodies) body->ApplyPose();
    }
    state.counters["parts"] = double(s.bodies.size() * ragdoll::PART_COUNT);
}
BENCHMARK(BM_ApplyPoseOf40)->Unit(benchmark::kMicrosecond);

void BM_WorldStep(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.app->physics->world->Step(10.0f / 120.0f, 10, 10);
        s.app->physics->ClearContacts();
        state.PauseTiming();
        for (auto& body : s.bodies) body->ApplyPose();  // back in place for the next step
        state.ResumeTiming();
    }
    state.counters["bodies"] = s.app->physics->world->GetBodyCount();
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_DrawOf40(benchmark::State& state) {
    Scene& s = TheScene();
    Renderer& r = *s.app->renderer;
    for (auto _ : state) {
        r.BeginFrame();
        r.SetCameraMode(CAMERA_WORLD);
        for (auto& body : s.bodies) body->Draw(0.05f);
        r.EndFrame();
        glFinish();
    }
    state.counters["triangles"] = double(s.bodies.size() * RagdollBody::kDrawnVertices / 3);
}
BENCHMARK(BM_DrawOf40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrianglesBatched(benchmark::State& state) {
    Scene& s = TheScene();
    Renderer& r = *s.app->renderer;
    // The bodies' own triangles, in virtual-screen pixels under the default world camera.
    std::vector<float> vertices;
    for (auto& body : s.bodies) {
        TexturedVertex v[RagdollBody::kDrawnVertices];
        body->BuildVertices(v);
        for (const TexturedVertex& t : v) vertices.insert(vertices.end(), {t.x * 20.0f, t.y * 20.0f, t.u, t.v});
    }
    BatchedGlDraw batch(std::move(vertices));
    RenderResource* atlas = s.bodies[0]->atlas;
    for (auto _ : state) {
        r.BeginFrame();
        r.SetCameraMode(CAMERA_WORLD);
        batch.Draw(BindForPlainGl(r, atlas));
        r.EndFrame();
        glFinish();
    }
    state.counters["triangles"] = double(s.bodies.size() * RagdollBody::kDrawnVertices / 3);
}
BENCHMARK(BM_TrianglesBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        reporter.PrintAgainst("BM_ApplyPoseOf40", "BM_WorldStep", "one world step of the scene");
        reporter.PrintAgainst("BM_DrawOf40", "BM_TrianglesBatched", "the same triangles in one plain GL call");
    });
}
