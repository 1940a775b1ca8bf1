// Frames of 640 x 480 with 2,000 textured quads: drawn one by one through
// Renderer::DrawTexturedRect, against the same quads in one batched draw call of plain OpenGL on
// the same context (the practical limit). Each frame is cleared, drawn, presented and finished.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "batched_gl_draw.h"
#include "bind_for_plain_gl.h"
#include "ratio_reporter.h"
#include "platform/clock.h"
#include "platform/frame_timer.h"
#include "platform/gl_device.h"
#include "platform/main_window.h"
#include "render/renderer.h"

namespace {

constexpr int QUADS = 2000;

struct Scene {
    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("GAME_HEADLESS_DIALOGS", "1", 0);
        if (chdir(GAME_DATA_DIR) != 0) std::abort();
        window.Create(IntRect{-1, -1, 640, 480}, false);
        RendererConfig config;
        config.window = &window;
        config.flags = RENDERER_32BIT;
        renderer = std::make_unique<Renderer>(timer, config);
        renderer->SetCameraMode(CAMERA_SCREEN);
        for (int i = 0; i < QUADS; ++i) {
            const float x = static_cast<float>((i * 37) % 624), y = static_cast<float>((i * 53) % 464);
            rects.push_back(FloatRect{x, x + 16, y, y + 16});
        }
    }
    MonotonicClock clock;
    FrameTimer timer{clock};
    MainWindow window;
    std::unique_ptr<Renderer> renderer;
    std::vector<FloatRect> rects;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_DrawTexturedRect(benchmark::State& state) {
    Scene& s = TheScene();
    RenderResource* texture = s.renderer->GetCursorTexture();
    auto frame = [&] {
        s.renderer->BeginFrame();
        for (const FloatRect& rect : s.rects) s.renderer->DrawTexturedRect(texture, &rect);
        s.renderer->EndFrame();
        glFinish();
    };
    frame();  // warm-up: shader variants are made here, untimed
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTexturedRect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same quads as one triangle list.
std::vector<float> QuadVertices(const std::vector<FloatRect>& rects) {
    std::vector<float> v;
    for (const FloatRect& r : rects) {
        const float quad[6][4] = {{r.left, r.top, 0, 0},  {r.right, r.top, 1, 0},    {r.right, r.bottom, 1, 1},
                                  {r.left, r.top, 0, 0},  {r.right, r.bottom, 1, 1}, {r.left, r.bottom, 0, 1}};
        for (const auto& vertex : quad) v.insert(v.end(), vertex, vertex + 4);
    }
    return v;
}

void BM_OneBatchedGlDraw(benchmark::State& state) {
    Scene& s = TheScene();
    BatchedGlDraw batch(QuadVertices(s.rects));
    // The device's sampler and texture stay bound; only the draw differs.
    RenderResource* texture = s.renderer->GetCursorTexture();
    auto frame = [&] {
        s.renderer->BeginFrame();
        batch.Draw(BindForPlainGl(*s.renderer, texture));
        s.renderer->EndFrame();
        glFinish();
    };
    frame();  // warm-up: the batch's shader is compiled here, untimed
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneBatchedGlDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksAndPrint(argc, argv, [](RatioReporter& reporter) {
        reporter.PrintRatio("BM_DrawTexturedRect", "BM_OneBatchedGlDraw", "batched");
    });
}
