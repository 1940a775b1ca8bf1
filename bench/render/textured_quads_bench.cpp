// Frames of 640 x 480 with 2,000 textured quads: drawn one by one through
// Renderer::DrawTexturedRect, against the same quads in one batched draw call of plain OpenGL on
// the same context (the practical limit). Each frame is cleared, drawn, presented and finished.

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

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
    for (auto _ : state) {
        s.renderer->BeginFrame();
        for (const FloatRect& rect : s.rects) s.renderer->DrawTexturedRect(texture, &rect);
        s.renderer->EndFrame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTexturedRect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same quads as one triangle list with a shader of its own: position to clip space with the
// stored-top-first flip, texture times nothing, source-alpha blending and an alpha discard.
class BatchedQuads {
public:
    explicit BatchedQuads(const std::vector<FloatRect>& rects) {
        const char* vs = "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 uv;"
                         "void main(){ uv=t; gl_Position=vec4(p.x/320.0-1.0, p.y/240.0-1.0, 0.0, 1.0); }";
        const char* fs = "#version 330 core\nuniform sampler2D s; in vec2 uv; out vec4 c;"
                         "void main(){ c=texture(s,uv); if(c.a<0.0) discard; }";
        program_ = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        std::vector<float> v;
        for (const FloatRect& r : rects) {
            const float quad[6][4] = {{r.left, r.top, 0, 0},     {r.right, r.top, 1, 0}, {r.right, r.bottom, 1, 1},
                                      {r.left, r.top, 0, 0},     {r.right, r.bottom, 1, 1}, {r.left, r.bottom, 0, 1}};
            for (const auto& vertex : quad) v.insert(v.end(), vertex, vertex + 4);
        }
        vertices_ = static_cast<GLsizei>(v.size() / 4);
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &buffer_);
        data_ = std::move(v);
    }
    ~BatchedQuads() {
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    // Sends the vertices again each frame, as an immediate-mode game would.
    void Draw(GLuint texture) {
        GLint previousVao = 0, previousProgram = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
        glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, 0, vertices_);
        glBindVertexArray(static_cast<GLuint>(previousVao));
        glUseProgram(static_cast<GLuint>(previousProgram));
    }

private:
    GLuint program_ = 0, vao_ = 0, buffer_ = 0;
    GLsizei vertices_ = 0;
    std::vector<float> data_;
};

void BM_OneBatchedGlDraw(benchmark::State& state) {
    Scene& s = TheScene();
    BatchedQuads batch(s.rects);
    // The device's sampler and texture stay bound; only the draw differs.
    RenderResource* texture = s.renderer->GetCursorTexture();
    const FloatRect nothing{0, 0, 0, 0};
    GLint textureId = 0;
    for (auto _ : state) {
        s.renderer->BeginFrame();
        s.renderer->DrawTexturedRect(texture, &nothing);  // binds the texture and the back buffer
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureId);
        batch.Draw(static_cast<GLuint>(textureId));
        s.renderer->EndFrame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneBatchedGlDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
