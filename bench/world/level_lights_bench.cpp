// A level of 1,000 blocks with 8 point lights at 640 x 480 on the offscreen device: the cost of one
// frame of LevelGeometry::Render (opaque, blended and eight additive passes) and of rebuilding the
// 8 light maps, each against the same triangles drawn in one batched call of plain OpenGL on the
// same context. The ratios are printed after the table.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/application.h"
#include "batched_gl_draw.h"
#include "bind_for_plain_gl.h"
#include "offscreen_application.h"
#include "ratio_reporter.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "world/entity_manager.h"
#include "world/level_geometry.h"
#include "world/lit_block_grid.h"

namespace fs = std::filesystem;

namespace {

// An uncompressed 32-bit DDS of the linear falloff, for a data tree that has none yet.
void WriteFalloff(const fs::path& path) {
    const int size = 64;
    std::vector<uint32_t> words(32, 0);
    words[0] = 124;                                   // header size
    words[1] = 0x100F;                                // caps, height, width, pitch, pixel format
    words[2] = size;                                  // height
    words[3] = size;                                  // width
    words[4] = size * 4;                              // pitch
    words[18] = 32;                                   // pixel format size
    words[19] = 0x41;                                 // RGB with alpha
    words[21] = 32;                                   // bits
    words[22] = 0x00FF0000;
    words[23] = 0x0000FF00;
    words[24] = 0x000000FF;
    words[25] = 0xFF000000;
    words[26] = 0x1000;                               // texture
    std::ofstream out(path, std::ios::binary);
    out.write("DDS ", 4);
    out.write(reinterpret_cast<const char*>(words.data()), 124);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            const uint32_t p = uint32_t(std::lround(std::max(0.0f, 1 - d / 32) * 255)) << 24 | 0xFFFFFF;
            out.write(reinterpret_cast<const char*>(&p), 4);
        }
}

// The data tree's "engine" linked entry by entry into `folder`, with a falloff of its own when
// the data tree has none yet.
void LinkEngine(const fs::path& folder) {
    fs::create_directories(folder / "engine");
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_DATA_DIR) / "engine"))
        fs::create_symlink(entry.path(), folder / "engine" / entry.path().filename());
    if (!fs::exists(folder / "engine" / "flare.dds")) WriteFalloff(folder / "engine" / "flare.dds");
}

struct Scene {
    Scene() {
        LinkEngine(runDirectory.folder);
        app = MakeIdleApplication();
        manager = std::make_unique<EntityManager>(*app);
        app->settings["EntityManager"] = PointerToText(manager.get());
        level = std::make_unique<LevelGeometry>(*app, "");
        BuildLitBlockGrid(*app, *manager, *level);
        Renderer& r = *app->renderer;
        r.SetCameraMode(CAMERA_WORLD);
        // Triangles of one frame: the two passes, then per light its composite quads, the opaque
        // non-solid blocks in its square and every blended non-solid block.
        for (const auto& b : level->blocks) {
            const int t = b->vertexCount - 2;
            if (InOpaquePass(b->flags) || InBlendedPass(b->flags)) frameTriangles += t;
        }
        for (const auto& light : r.GetLights()) {
            frameTriangles += 4;
            const FloatRect square{light->x - light->radius, light->x + light->radius, light->y - light->radius,
                                   light->y + light->radius};
            for (const auto& b : level->blocks) {
                if (!InLightPass(b->flags)) continue;
                if ((b->flags & BLOCK_ALPHA_BLEND) || PolygonOverlapsRect(b->vertices, b->vertexCount, square))
                    frameTriangles += b->vertexCount - 2;
            }
            // Light maps: the falloff quad, each casting block's fan and its strip.
            mapTriangles += 2;
            ColoredVertex strip[64];
            for (const auto& o : r.GetOccluders()) {
                if (!o->castsShadow) continue;
                mapTriangles += o->vertexCount - 2 + BuildShadowStrip(o->vertices, o->vertexCount, light->radius, strip,
                                                                        light->x, light->y);
            }
        }
    }
    ~Scene() {
        level.reset();
        manager->DeleteAll();
        manager.reset();
        app.reset();
    }
    BenchRunDirectory runDirectory{"level-bench", {"engine"}};
    std::unique_ptr<Application> app;
    std::unique_ptr<EntityManager> manager;
    std::unique_ptr<LevelGeometry> level;
    int frameTriangles = 0;
    int mapTriangles = 0;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_LevelFrame(benchmark::State& state) {
    Scene& s = TheScene();
    Renderer& r = *s.app->renderer;
    auto frame = [&] {
        r.BeginFrame();
        r.SetWorldCameraCenter(320, 240);
        r.SetWorldViewSize(640, 480);
        s.level->Render();
        r.EndFrame();
        glFinish();
    };
    frame();  // warm-up: shader variants and render targets are made here, untimed
    const int calls = r.GetDevice()->GetDrawCallCount(), glDraws = r.GetDevice()->GetGlDrawCount();
    frame();
    state.counters["draw calls"] = r.GetDevice()->GetDrawCallCount() - calls;
    state.counters["GL draws"] = r.GetDevice()->GetGlDrawCount() - glDraws;
    for (auto _ : state) frame();
    state.counters["triangles"] = s.frameTriangles;
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildLightMaps(benchmark::State& state) {
    Scene& s = TheScene();
    // Every map drawn each time, as after a device reset: a rebuild leaves maps that did not change.
    auto rebuild = [&] {
        for (const auto& light : s.app->renderer->GetLights()) light->mapStale = true;
        s.app->renderer->RebuildLightMaps();
        glFinish();
    };
    rebuild();  // warm-up
    for (auto _ : state) rebuild();
    state.counters["triangles"] = s.mapTriangles;
}
BENCHMARK(BM_RebuildLightMaps)->Unit(benchmark::kMillisecond)->UseRealTime();

// `triangles` textured triangles of the level's block size, for one draw call.
std::vector<float> BlockTriangles(int triangles) {
    std::vector<float> data;
    for (int i = 0; i < triangles; ++i) {
        const float x = float((i / 2) % 40) * 16, y = float(((i / 2) / 40) % 25) * 19.2f;
        const float a[3][4] = {{x, y, 0, 0}, {x + 15, y, 1, 0}, {x + 15, y + 18, 1, 1}};
        const float b[3][4] = {{x, y, 0, 0}, {x + 15, y + 18, 1, 1}, {x, y + 18, 0, 1}};
        for (const auto& vertex : (i % 2 ? b : a)) data.insert(data.end(), vertex, vertex + 4);
    }
    return data;
}

void RunBatch(benchmark::State& state, int triangles) {
    Scene& s = TheScene();
    Renderer& r = *s.app->renderer;
    BatchedGlDraw batch(BlockTriangles(triangles));
    RenderResource* texture = s.level->blocks[0]->texture;
    auto frame = [&] {
        r.BeginFrame();
        batch.Draw(BindForPlainGl(r, texture));
        r.EndFrame();
        glFinish();
    };
    frame();  // warm-up: the batch's shader is compiled here, untimed
    for (auto _ : state) frame();
    state.counters["triangles"] = triangles;
}

void BM_FrameTrianglesBatched(benchmark::State& state) { RunBatch(state, TheScene().frameTriangles); }
BENCHMARK(BM_FrameTrianglesBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapTrianglesBatched(benchmark::State& state) { RunBatch(state, TheScene().mapTriangles); }
BENCHMARK(BM_MapTrianglesBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        reporter.PrintRatio("BM_LevelFrame", "BM_FrameTrianglesBatched", "batched");
        reporter.PrintRatio("BM_RebuildLightMaps", "BM_MapTrianglesBatched", "batched");
    });
}
