#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/device_types.h"
#include "platform/gl_draw_batch.h"
#include "platform/gl_resources.h"
#include "platform/gl_program_binaries.h"
#include "platform/gl_shader_program.h"
#include "platform/matrix.h"
#include "platform/rect.h"

// The game's graphics device: a Direct3D-9-like state machine over an OpenGL 3.3 core context.
// Everything is drawn into an off-screen RGBA back buffer with a 24-bit depth / 8-bit stencil
// surface; Present shows it in the window. Culling starts off: the game draws mirrored sprites and
// body parts back-facing on purpose.
class GlDevice {
public:
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Creates the device for `params.deviceWindow`. On failure returns null with the reason. A
    // windowed back buffer of width or height 0 takes the window's; `params` receives the size.
    static std::unique_ptr<GlDevice> Create(PresentParameters& params, uint32_t behaviorFlags, DeviceResult& result);
    // Test hook: while set, every creation asks it first and fails with any result but D3D_OK.
    using CreateHook = std::function<DeviceResult(uint32_t behaviorFlags)>;
    static void SetCreateHook(CreateHook hook);

    // Test hook: the next Present reports a lost device, and TestCooperativeLevel answers
    // `cooperativeLevel` until Reset. A real OpenGL context is never lost.
    void SimulateDeviceLoss(DeviceResult cooperativeLevel);
    void SetCooperativeLevel(DeviceResult result) { cooperativeLevel_ = result; }
    // Test hook: the next `count` vertex-buffer creations fail.
    void FailVertexBufferCreations(int count) { failVertexBuffers_ = count; }

    DeviceResult TestCooperativeLevel() const { return cooperativeLevel_; }
    // Rebuilds the back buffer for `params` and restores every state to its default.
    DeviceResult Reset(PresentParameters& params);
    DeviceResult Present();
    DeviceResult BeginScene();
    DeviceResult EndScene();
    bool InScene() const { return inScene_; }
    int GetPresentCount() const { return presentCount_; }

    // Clears the whole current target (no scissor, no write mask); colour is ARGB.
    DeviceResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);

    void SetRenderState(RenderStateType state, uint32_t value);
    uint32_t GetRenderState(RenderStateType state) const { return state_.renderStates[state]; }
    void SetSamplerState(uint32_t sampler, SamplerStateType type, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, SamplerStateType type) const;
    void SetTransform(TransformType type, const Matrix& matrix);
    const Matrix& GetTransform(TransformType type) const { return state_.transforms[type]; }
    void SetMaterial(const Material& material);
    const Material& GetMaterial() const { return state_.material; }
    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const { return state_.fvf; }
    void SetTexture(uint32_t stage, GlTexture* texture);
    GlTexture* GetTexture(uint32_t stage) const { return stage == 0 ? state_.texture : nullptr; }

    // Setting a render target also resets the viewport to the whole of it.
    DeviceResult SetRenderTarget(uint32_t index, GlSurface* surface);
    GlSurface* GetRenderTarget(uint32_t index) const { return index == 0 ? state_.renderTarget : nullptr; }
    DeviceResult SetDepthStencilSurface(GlSurface* surface);
    GlSurface* GetDepthStencilSurface() const { return state_.depthStencil; }
    GlSurface* GetBackBuffer() const { return backBuffer_.get(); }
    GlSurface* GetAutoDepthStencil() const { return autoDepth_.get(); }
    void SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const { return state_.viewport; }
    void SetScissorRect(const IntRect& rect);
    const IntRect& GetScissorRect() const { return state_.scissor; }

    // Draws from memory: the vertices are copied at the call. Consecutive draws under the same
    // states go to GL as one draw, sent before any state they depend on changes and before a
    // clear, present, readback or target switch.
    DeviceResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride);
    DeviceResult SetStreamSource(uint32_t stream, GlVertexBuffer* buffer, uint32_t offset, uint32_t stride);
    DeviceResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    int GetDrawCallCount() const { return drawCalls_; }
    // The draws that reached GL.
    int GetGlDrawCount() const { return glDraws_; }
    // Sends the held draws to GL now.
    void Flush();

    // `levels` 0 makes the full chain down to 1 x 1.
    std::unique_ptr<GlTexture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                             SurfaceFormat format, MemoryPool pool, DeviceResult& result);
    std::unique_ptr<GlSurface> CreateDepthStencilSurface(uint32_t width, uint32_t height, SurfaceFormat format,
                                                         DeviceResult& result);
    std::unique_ptr<GlVertexBuffer> CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                       MemoryPool pool, DeviceResult& result);
    uint32_t GetMaxTextureSize() const { return maxTextureSize_; }

    // Reads a rectangle of a colour surface as ARGB words, top row first (tests, screenshots).
    std::vector<uint32_t> ReadPixels(GlSurface* surface, int x, int y, int width, int height);

private:
    // Everything a draw depends on: what the setters set, and what the held draws were batched
    // under.
    struct DrawState {
        std::array<uint32_t, D3DRS_STATE_COUNT> renderStates{};
        std::array<uint32_t, D3DSAMP_STATE_COUNT> samplerStates{};
        std::array<Matrix, D3DTS_COUNT> transforms{};
        Material material;
        uint32_t fvf = 0;
        GlTexture* texture = nullptr;
        GlSurface* renderTarget = nullptr;
        GlSurface* depthStencil = nullptr;
        Viewport viewport;
        IntRect scissor;
    };
    friend class GlSurface;
    friend class GlTexture;
    friend class GlVertexBuffer;
    GlDevice() = default;
    // Fills a windowed back buffer's missing width or height from the window's client area.
    static void TakeWindowSize(PresentParameters& params);
    // A device object going away is no longer bound anywhere.
    void Forget(const GlSurface* surface);
    void Forget(const GlTexture* texture);
    void Forget(const GlVertexBuffer* buffer);
    DeviceResult Init(const PresentParameters& params);
    bool CreateBackBuffer(uint32_t width, uint32_t height);
    void ResetStates();
    void BindTarget(const DrawState& s);
    // Sends GL what the next draw needs that it was not last given (gl_state_cache.cpp), by the
    // groups of states GL sets together; `all` sends everything.
    void ApplyStates(const DrawState& s, PrimitiveType type);
    void ApplyTarget(const DrawState& s, bool all);
    void ApplyDepth(const DrawState& s, bool all);
    void ApplyBlend(const DrawState& s, bool all);
    void ApplyCull(const DrawState& s, bool all);
    void ApplyScissor(const DrawState& s, bool all);
    void ApplyColorMask(const DrawState& s, bool all);
    // Makes the draw's program current; true when its uniforms are to be sent whole.
    bool ApplyProgram(const DrawState& s, bool all);
    void ApplyTransform(const DrawState& s, bool all);
    void ApplyShaderInputs(const DrawState& s, PrimitiveType type, bool all);
    void ApplyTexture(const DrawState& s, bool all);
    // Whether any of `states` differs from what GL was given; records them as given.
    bool StatesChanged(const DrawState& s, std::initializer_list<RenderStateType> states, bool all);
    void SetupAttributes(uint32_t fvf, uint32_t stride, uintptr_t offset);
    // Copies vertices into the streaming buffer with the attribute layout of `fvf`; `first` gets
    // the index of the first one. False when the buffer cannot be written.
    bool StreamVertices(const void* vertices, uint32_t bytes, uint32_t stride, uint32_t fvf, int& first);
    // Draws the back buffer over the window's rectangle x0..x1, y0..y1 (GL window pixels, y up).
    void DrawBackBufferOnWindow(int x0, int y0, int x1, int y1);

    void* context_ = nullptr;  // SDL_GLContext
    MainWindow* window_ = nullptr;
    PresentParameters params_;
    std::unique_ptr<GlSurface> backBuffer_;
    unsigned backBufferTexture_ = 0;
    std::unique_ptr<GlSurface> autoDepth_;

    static bool SameDrawState(const DrawState& a, const DrawState& b);
    DrawState state_;
    DrawState batchState_;
    bool stateChanged_ = true;
    GlVertexBuffer* stream_ = nullptr;
    uint32_t streamOffset_ = 0, streamStride_ = 0;

    // Indexed by whether the draw's alpha test can drop a fragment: the program for draws whose
    // test cannot has no discard, so llvmpipe tests depth before shading them.
    GlProgramBinaries programBinaries_{GlProgramBinaries::DefaultFolder()};
    GlShaderProgram programs_[2];
    bool alphaTestFailed_ = false;
    // Point sampling for a picture shown at its own size, linear filtering for a stretched one.
    unsigned presentSamplers_[2] = {};
    unsigned vertexArray_ = 0, sampler_ = 0;
    unsigned streamBuffer_ = 0;
    uint32_t streamCapacity_ = 0, streamUsed_ = 0;
    // The attribute layout currently pointing into the streaming buffer.
    bool streamLayoutValid_ = false;
    uint32_t streamLayoutFvf_ = 0, streamLayoutStride_ = 0;
    static constexpr int UNIFORM_INTS = 9;
    static constexpr int UNIFORM_FLOATS = 10;
    // What GL was last given; not valid after anything else touched GL's state.
    struct Applied {
        bool valid = false;
        const GlSurface* target = nullptr;
        const GlSurface* depthStencil = nullptr;
        Viewport viewport;
        std::array<uint32_t, D3DRS_STATE_COUNT> states{};
        bool depthOn = false;
        IntRect scissor;
        int program = 0;
        // Each program keeps its own uniform values.
        struct ProgramInputs {
            bool valid = false;
            int ints[UNIFORM_INTS] = {};
            float floats[UNIFORM_FLOATS] = {};
            std::array<Matrix, D3DTS_COUNT> transforms{};
        } inputs[2];
        unsigned texture = 0;
        std::array<uint32_t, D3DSAMP_STATE_COUNT> sampler{};
    } applied_;
    uint32_t maxTextureSize_ = 0;
    // Whether textures can be given all their levels at once (GL_ARB_texture_storage).
    bool textureStorage_ = false;
    float maxPointSize_ = 1;

    bool inScene_ = false;
    int presentCount_ = 0;
    int drawCalls_ = 0;
    int glDraws_ = 0;
    GlDrawBatch batch_;
    std::vector<int> firstsScratch_;
    DeviceResult cooperativeLevel_ = D3D_OK;
    bool presentReportsLost_ = false;
    int failVertexBuffers_ = 0;
};

// Render-state values that are floats travel as their bit patterns.
uint32_t FloatToStateValue(float value);
float StateValueToFloat(uint32_t value);
