// Weapons in a level at 640 x 480 on the offscreen device:
// - a tick of 10 submachine guns with 100 live bullets between them over a full contact buffer of
//   2,048 records (each bullet scans it for its first new contact), against one world step of the
//   same scene;
// - a frame of the two hit-effect emitters at 1,000 live particles each, against the same 2,000
//   points drawn by plain OpenGL in one call on the same context.
// The ratios are printed after the table.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/application.h"
#include "batched_gl_draw.h"
#include "bind_for_plain_gl.h"
#include "offscreen_application.h"
#include "ratio_reporter.h"
#include "physics/physics_world.h"
#include "platform/gl_device.h"
#include "render/particle_emitter.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "weapons/bullet_manager.h"
#include "weapons/hit_effects.h"
#include "weapons/pistol.h"
#include "world/entity_manager.h"

namespace {

constexpr int WEAPONS = 10;
constexpr int BULLETS_EACH = 10;
constexpr int PARTICLES_EACH = 1000;

struct Scene {
    Scene() {
        app->tickDt = 1.0 / 120.0;
        manager = std::make_unique<EntityManager>(*app);
        app->settings["EntityManager"] = PointerToText(manager.get());
        effects = static_cast<HitEffects*>(manager->Add(new HitEffects(*app, *manager)));

        // Ten guns side by side, each with ten bullets flying up, far from one another and from
        // anything they could touch, for as long as the benchmark runs.
        for (int w = 0; w < WEAPONS; ++w) {
            auto* smg = static_cast<Smg*>(manager->Add(new Smg(*app, 1)));
            smg->Place(phys::b2Vec2(float(w) * 20.0f, 0.0f), 0.0f, false);
            for (int b = 0; b < BULLETS_EACH; ++b)
                smg->pool->Fire(1e9f, float(w) * 400.0f, float(b) * -40.0f, 0.0f, -1.0f);
            weapons.push_back(smg);
        }
        // A contact buffer filled with records of shapes no bullet is.
        phys::b2BodyDef def;
        def.position.Set(-3000.0f, 3000.0f);
        phys::b2Body* wall = app->physics->world->CreateBody(&def);
        phys::b2PolygonDef box;
        box.SetAsBox(1.0f, 1.0f);
        other = wall->CreateShape(&box);

        // The two emitters full of live particles spread over the screen, alive for good.
        for (const auto& e : effects->effects) {
            ParticleEmitter& emitter = *e.emitter;
            emitter.lifetime = 1e9;
            for (int i = 0; i < PARTICLES_EACH; ++i) {
                emitter.x = float((i * 37) % 640);
                emitter.y = float((i * 53) % 480);
                emitter.emissionCount = 0;
                emitter.Burst();
            }
        }
    }
    ~Scene() {
        manager->DeleteAll();
        manager.reset();
        app.reset();
    }
    void FillContacts() {
        PhysicsWorld& physics = *app->physics;
        physics.ClearContacts();
        for (int i = 0; i < PhysicsWorld::kMaxContacts; ++i) {
            ContactRecord& r = physics.contacts()[physics.contactCount++];
            r = ContactRecord{};
            r.shape1 = r.shape2 = other;
            r.state = i % 3 == 0 ? CONTACT_ADDED : CONTACT_PERSISTED;
        }
    }

    BenchRunDirectory runDirectory{"weapons-bench"};
    std::unique_ptr<Application> app = MakeIdleApplication();
    std::unique_ptr<EntityManager> manager;
    HitEffects* effects = nullptr;
    std::vector<Weapon*> weapons;
    phys::b2Shape* other = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_WeaponsTick(benchmark::State& state) {
    Scene& s = TheScene();
    s.FillContacts();
    for (auto _ : state)
        for (Weapon* w : s.weapons) w->Update();
    int live = 0;
    for (Weapon* w : s.weapons) live += w->pool->LiveCount();
    state.counters["bullets"] = live;
    s.app->physics->ClearContacts();
}
BENCHMARK(BM_WeaponsTick)->Unit(benchmark::kMicrosecond);

void BM_WorldStep(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.app->physics->world->Step(10.0f / 120.0f, 10, 10);
        s.app->physics->ClearContacts();
    }
    state.counters["bodies"] = s.app->physics->world->GetBodyCount();
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_EmittersFrame(benchmark::State& state) {
    Scene& s = TheScene();
    Renderer& r = *s.app->renderer;
    for (auto _ : state) {
        r.BeginFrame();
        r.SetCameraMode(CAMERA_SCREEN);
        s.effects->Render();
        r.EndFrame();
        glFinish();
    }
    state.counters["points"] = s.effects->effects[0].emitter->LiveCount() + s.effects->effects[1].emitter->LiveCount();
}
BENCHMARK(BM_EmittersFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PointsBatched(benchmark::State& state) {
    Scene& s = TheScene();
    Renderer& r = *s.app->renderer;
    std::vector<BatchedGlPoints::Point> points;
    for (const auto& e : s.effects->effects) {
        std::vector<ParticleVertex> vertices(size_t(e.emitter->MaxParticles()));
        const int n = e.emitter->FillVertices(vertices.data());
        for (int i = 0; i < n; ++i)
            points.push_back({vertices[size_t(i)].x, vertices[size_t(i)].y, vertices[size_t(i)].size * 480.0f,
                              vertices[size_t(i)].color});
    }
    BatchedGlPoints batch(std::move(points));
    RenderResource* texture = s.effects->effects[0].emitter->Texture();
    for (auto _ : state) {
        r.BeginFrame();
        r.SetCameraMode(CAMERA_SCREEN);
        batch.Draw(BindForPlainGl(r, texture));
        r.EndFrame();
        glFinish();
    }
    state.counters["points"] = 2 * PARTICLES_EACH;
}
BENCHMARK(BM_PointsBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        reporter.PrintAgainst("BM_WeaponsTick", "BM_WorldStep", "the world step of the scene",
                              RatioReporter::Shown::Microseconds);
        reporter.PrintAgainst("BM_EmittersFrame", "BM_PointsBatched", "the same points in one plain GL call",
                              RatioReporter::Shown::Microseconds);
    });
}
