/*
 * Carries out Direct3D-style states and draws with OpenGL, rendering into an off-screen back
 * buffer that Present copies to the window. Setters only record values in state_; DrawPrimitiveUP
 * gathers vertices into batch_ with a snapshot of the states in batchState_, and Flush uploads and
 * draws them together. Whatever reads, clears, shows or retargets a surface must flush first, so
 * that held draws land in call order. applied_ caches what GL was last given, so code that changes
 * GL state directly marks it invalid. Create builds everything through Init, and Reset rebuilds
 * the back buffer and returns the states to their defaults.
 */
#include "platform/gl_device.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gl_state_translation.h"
#include "platform/main_window.h"
#include "platform/picture_area.h"

namespace {

// The hook is a function-local static, built on first use, so it can be set before any device
// exists.
GlDevice::CreateHook& CreateHookSlot() {
    static GlDevice::CreateHook hook;
    return hook;
}

// Starting size of the streaming buffer, 4 MiB. StreamVertices enlarges it when a single batch
// needs more.
constexpr uint32_t STREAM_BUFFER_BYTES = 4u << 20;

}  // namespace

// Copies the bits, not the number, so a float fits in a 32-bit render state: 1.0f becomes
// 0x3F800000. Read such a state back with StateValueToFloat.
uint32_t FloatToStateValue(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float StateValueToFloat(uint32_t value) {
    float f;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

void GlDevice::SetCreateHook(CreateHook hook) { CreateHookSlot() = std::move(hook); }

// Fills in only the dimensions left at zero, and only for a windowed device with a live SDL
// window. With a 1024 x 768 window, a request of 0 x 600 becomes 1024 x 600. The caller's struct
// is changed, so the caller sees the size chosen; the floor of 1 keeps a size of zero from getting
// through.
void GlDevice::TakeWindowSize(PresentParameters& params) {
    if (!params.windowed || !params.deviceWindow || !params.deviceWindow->GetSdlWindow()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(params.deviceWindow->GetSdlWindow(), &w, &h);
    if (params.backBufferWidth == 0) params.backBufferWidth = static_cast<uint32_t>(std::max(w, 1));
    if (params.backBufferHeight == 0) params.backBufferHeight = static_cast<uint32_t>(std::max(h, 1));
}

// Returns null with the reason in `result`, or a ready device with D3D_OK. An installed hook is
// asked first and can refuse by returning another result; if it returns D3D_OK, creation goes on
// as usual. `behaviorFlags` is used for nothing but the hook.
std::unique_ptr<GlDevice> GlDevice::Create(PresentParameters& params, uint32_t behaviorFlags, DeviceResult& result) {
    if (CreateHookSlot()) {
        result = CreateHookSlot()(behaviorFlags);
        if (result != D3D_OK) return nullptr;
    }
    TakeWindowSize(params);
    if (!params.deviceWindow || !params.deviceWindow->GetSdlWindow() || params.backBufferWidth == 0 ||
        params.backBufferHeight == 0) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    std::unique_ptr<GlDevice> device(new GlDevice());
    result = device->Init(params);
    // A half-built device is destroyed here, and its destructor releases whatever Init had managed
    // to make.
    if (result != D3D_OK) return nullptr;
    result = D3D_OK;
    return device;
}

// Without a context or a working shader the device is not available here; only a back buffer that
// cannot be allocated is a shortage of video memory.
DeviceResult GlDevice::Init(const PresentParameters& params) {
    // Set before anything can fail, because the destructor needs the window to make the context
    // current.
    window_ = params.deviceWindow;
    params_ = params;
    SDL_Window* sdlWindow = window_->GetSdlWindow();
    context_ = SDL_GL_CreateContext(sdlWindow);
    if (!context_) {
        std::fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    SDL_GL_MakeCurrent(sdlWindow, static_cast<SDL_GLContext>(context_));
    // Only D3DPRESENT_INTERVAL_ONE waits for the display; the default interval and the immediate
    // one both give a swap interval of 0.
    SDL_GL_SetSwapInterval(params.presentationInterval == D3DPRESENT_INTERVAL_ONE ? 1 : 0);

    // The program with the alpha test is made by the first draw that needs it (ApplyProgram).
    if (!programs_[0].Create(false, &programBinaries_)) return D3DERR_NOTAVAILABLE;

    glGenVertexArrays(1, &vertexArray_);
    // The vertex array stays bound for the life of the device, since a core context keeps
    // attribute layouts in it and cannot draw without one.
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &streamBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    streamCapacity_ = STREAM_BUFFER_BYTES;
    glBufferData(GL_ARRAY_BUFFER, streamCapacity_, nullptr, GL_STREAM_DRAW);
    glGenSamplers(1, &sampler_);
    glGenSamplers(2, presentSamplers_);
    // Index 0 is the nearest filter and index 1 the linear one. Clamping to the edge stops linear
    // filtering from mixing in texels of the opposite border.
    for (int linear : {0, 1}) {
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(presentSamplers_[linear], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(presentSamplers_[linear], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(presentSamplers_[linear], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(presentSamplers_[linear], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // A sampler bound to unit 0 overrides the filter and wrap settings stored in the texture
    // itself.
    glBindSampler(0, sampler_);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Rows are stored top first, so the sprite's top is the low window row.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);

    // The limit has to be known before CreateBackBuffer below, which compares the requested size
    // with it.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = static_cast<uint32_t>(maxSize);
    GLint extensionCount = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensionCount);
    // A core context lists its extensions one at a time by index; the loop stops at the first
    // match.
    for (GLint i = 0; i < extensionCount && !textureStorage_; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        textureStorage_ = name && std::strcmp(name, "GL_ARB_texture_storage") == 0;
    }
    // The upper end of the range becomes the default D3DRS_POINTSIZE_MAX in ResetStates, so it is
    // read before that call.
    GLfloat pointRange[2] = {1, 1};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
    maxPointSize_ = pointRange[1];

    if (!CreateBackBuffer(params.backBufferWidth, params.backBufferHeight)) return D3DERR_OUTOFVIDEOMEMORY;
    ResetStates();
    // GL keeps an error recorded until it is read, so this one check covers the setup calls above.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return D3D_OK;
    return error == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_NOTAVAILABLE;
}

GlDevice::~GlDevice() {
    // No context means Init failed at its first step and there are no GL objects to release.
    if (!context_) return;
    // GL deletes objects of the current context, so this one is made current first and deleted
    // last.
    SDL_GL_MakeCurrent(window_->GetSdlWindow(), static_cast<SDL_GLContext>(context_));
    backBuffer_.reset();
    autoDepth_.reset();
    if (backBufferTexture_) glDeleteTextures(1, &backBufferTexture_);
    if (streamBuffer_) glDeleteBuffers(1, &streamBuffer_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    for (GlShaderProgram& program : programs_) program.Destroy();
    glDeleteSamplers(2, presentSamplers_);
    SDL_GL_MakeCurrent(window_->GetSdlWindow(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

// Makes the colour texture, its framebuffer and a depth-stencil buffer of the same size, replacing
// any earlier ones. False means the size is over the texture limit or the framebuffer is
// incomplete. The size check comes before anything is released, so an oversized request leaves the
// old buffers in place.
bool GlDevice::CreateBackBuffer(uint32_t width, uint32_t height) {
    applied_.valid = false;
    if (width > maxTextureSize_ || height > maxTextureSize_) return false;
    window_->SetPictureSize(static_cast<int>(width), static_cast<int>(height));
    backBuffer_.reset();
    autoDepth_.reset();
    // The device owns this texture; the surface made below only refers to it by name.
    if (backBufferTexture_) glDeleteTextures(1, &backBufferTexture_);

    // Always RGBA8, whatever format was asked for: the light passes write and blend with
    // destination alpha.
    glGenTextures(1, &backBufferTexture_);
    glBindTexture(GL_TEXTURE_2D, backBufferTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists. Without this limit a mipmapping filter would find the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    backBuffer_.reset(new GlSurface());
    backBuffer_->device_ = this;
    backBuffer_->width_ = width;
    backBuffer_->height_ = height;
    backBuffer_->format_ = D3DFMT_A8R8G8B8;
    backBuffer_->colorTexture_ = backBufferTexture_;
    glGenFramebuffers(1, &backBuffer_->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBufferTexture_, 0);

    // The depth buffer is made as D24S8 even when the parameters did not ask for one; ResetStates
    // decides whether it becomes the current depth surface.
    autoDepth_.reset(new GlSurface());
    autoDepth_->device_ = this;
    autoDepth_->width_ = width;
    autoDepth_->height_ = height;
    autoDepth_->format_ = D3DFMT_D24S8;
    glGenRenderbuffers(1, &autoDepth_->renderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, autoDepth_->renderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, autoDepth_->renderbuffer_);
    // Records which renderbuffer is attached to this framebuffer at the moment.
    backBuffer_->attachedDepth_ = autoDepth_->renderbuffer_;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Puts every recorded state at its starting value. It needs the back buffer and maxPointSize_ to
// exist already, so Init and Reset call it after CreateBackBuffer.
void GlDevice::ResetStates() {
    state_.renderStates.fill(0);
    state_.renderStates[D3DRS_ZENABLE] = params_.enableAutoDepthStencil ? 1 : 0;
    state_.renderStates[D3DRS_ZWRITEENABLE] = 1;
    state_.renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    state_.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    state_.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    state_.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    state_.renderStates[D3DRS_CULLMODE] = D3DCULL_NONE;
    state_.renderStates[D3DRS_LIGHTING] = 1;
    state_.renderStates[D3DRS_COLORVERTEX] = 1;
    state_.renderStates[D3DRS_POINTSIZE] = FloatToStateValue(1.0f);
    state_.renderStates[D3DRS_POINTSIZE_MIN] = FloatToStateValue(1.0f);
    state_.renderStates[D3DRS_POINTSIZE_MAX] = FloatToStateValue(maxPointSize_);
    state_.renderStates[D3DRS_COLORWRITEENABLE] = D3DCOLORWRITEENABLE_ALL;
    // The values follow the order of SamplerStateType: address U and V, border colour, then the
    // magnifying, minifying and mip filters.
    state_.samplerStates = {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE};
    for (Matrix& m : state_.transforms) m = MatrixIdentity();
    state_.material = Material{};
    state_.fvf = 0;
    state_.texture = nullptr;
    stream_ = nullptr;
    state_.depthStencil = params_.enableAutoDepthStencil ? autoDepth_.get() : nullptr;
    // Also sets the viewport to the whole back buffer. It flushes too, but the batch is empty here
    // in both callers.
    SetRenderTarget(0, backBuffer_.get());
    state_.scissor = IntRect{0, 0, static_cast<int>(backBuffer_->width_), static_cast<int>(backBuffer_->height_)};
}

// Makes the next Present report a lost device once. The cooperative level stays as given until a
// Reset succeeds.
void GlDevice::SimulateDeviceLoss(DeviceResult cooperativeLevel) {
    presentReportsLost_ = true;
    cooperativeLevel_ = cooperativeLevel;
}

// Rebuilds the back buffer for new parameters, always on the device's own window whatever the
// caller named. On failure it returns before the loss flags are cleared, so a simulated loss stays
// in force.
DeviceResult GlDevice::Reset(PresentParameters& params) {
    batch_.Clear();  // drawn for a back buffer that is going away
    stateChanged_ = true;
    params.deviceWindow = window_;
    TakeWindowSize(params);
    params_ = params;
    if (!CreateBackBuffer(params.backBufferWidth, params.backBufferHeight)) return D3DERR_INVALIDCALL;
    SDL_GL_SetSwapInterval(params.presentationInterval == D3DPRESENT_INTERVAL_ONE ? 1 : 0);
    ResetStates();
    inScene_ = false;
    cooperativeLevel_ = D3D_OK;
    presentReportsLost_ = false;
    return D3D_OK;
}

DeviceResult GlDevice::BeginScene() {
    // Scenes do not nest: a second begin is refused until EndScene has been called.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

DeviceResult GlDevice::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    Flush();
    inScene_ = false;
    return D3D_OK;
}

// Draws what is still held, copies the back buffer to the window and swaps. A simulated loss
// returns before the flush, with the held draws left in the batch, yet still counts in
// presentCount_.
DeviceResult GlDevice::Present() {
    ++presentCount_;
    if (presentReportsLost_) {
        presentReportsLost_ = false;
        return D3DERR_DEVICELOST;
    }
    Flush();
    SDL_Window* sdlWindow = window_->GetSdlWindow();
    int drawableW = 0, drawableH = 0;
    // The size in pixels, which can be larger than the window size on a high-density display. A
    // windowed picture is stretched over all of it.
    SDL_GL_GetDrawableSize(sdlWindow, &drawableW, &drawableH);
    const int w = static_cast<int>(backBuffer_->width_), h = static_cast<int>(backBuffer_->height_);
    int x0 = 0, y0 = 0, x1 = drawableW, y1 = drawableH;
    if (!params_.windowed) {
        // Full screen keeps the picture's shape: bars fill the rest (the window maps the cursor
        // onto the same rectangle).
        const IntRect picture = FitPictureInArea(drawableW, drawableH, w, h);
        x0 = picture.left;
        // GL counts window rows from the bottom and the rectangle from the top, so the two edges
        // swap. In a drawable 1080 high, a picture from 0 to 900 gives y0 = 180 and y1 = 1080.
        y0 = drawableH - picture.bottom;
        x1 = picture.right;
        y1 = drawableH - picture.top;
    }
    applied_.valid = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only bars need clearing: the picture covers the rest.
    if (x0 > 0 || y0 > 0 || x1 < drawableW || y1 < drawableH) {
        // glClear obeys the scissor test and the colour mask, so both are opened, or parts of the
        // bars could keep old pixels.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawBackBufferOnWindow(x0, y0, x1, y1);
    SDL_GL_SwapWindow(sdlWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Every state the present changed is applied again at the next draw.
    BindTarget(state_);
    return D3D_OK;
}

// Clears the whole target, whatever the viewport and scissor are. Draws held from before are
// flushed first, or they would land on top of the cleared picture. Depth and stencil flags are
// ignored without a depth surface, and stencil also needs the D24S8 format.
DeviceResult GlDevice::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    Flush();
    applied_.valid = false;
    BindTarget(state_);
    glDisable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ArgbToFloats(color, c);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && state_.depthStencil) {
        // The write masks apply to clears as well; with depth writes off the depth clear would do
        // nothing.
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) && state_.depthStencil && state_.depthStencil->format_ == D3DFMT_D24S8) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    return D3D_OK;
}

// A setter only records the new value; the next draw compares the states with those the held
// draws were batched under, so a value changed and changed back costs nothing.

void GlDevice::SetRenderState(RenderStateType state, uint32_t value) {
    if (state < 0 || state >= D3DRS_STATE_COUNT || state_.renderStates[state] == value) return;
    stateChanged_ = true;
    state_.renderStates[state] = value;
}

// Only sampler 0 exists; other samplers and unknown state types are ignored.
void GlDevice::SetSamplerState(uint32_t sampler, SamplerStateType type, uint32_t value) {
    if (sampler != 0 || type < 0 || type >= D3DSAMP_STATE_COUNT || state_.samplerStates[type] == value) return;
    stateChanged_ = true;
    state_.samplerStates[type] = value;
}

uint32_t GlDevice::GetSamplerState(uint32_t sampler, SamplerStateType type) const {
    if (sampler != 0 || type < 0 || type >= D3DSAMP_STATE_COUNT) return 0;
    return state_.samplerStates[type];
}

void GlDevice::SetTransform(TransformType type, const Matrix& matrix) {
    // The comparison is bitwise, so 0.0 and -0.0 count as different. That costs at most a needless
    // state comparison at the next draw.
    if (type < 0 || type >= D3DTS_COUNT || std::memcmp(&state_.transforms[type], &matrix, sizeof matrix) == 0) return;
    stateChanged_ = true;
    state_.transforms[type] = matrix;
}

// Textures are compared by pointer, so new contents in the same texture do not count as a change
// here. The pointer is kept without ownership, and batchState_ holds a copy while draws wait.
void GlDevice::SetTexture(uint32_t stage, GlTexture* texture) {
    if (stage != 0 || state_.texture == texture) return;
    stateChanged_ = true;
    state_.texture = texture;
}

void GlDevice::SetMaterial(const Material& material) {
    if (std::memcmp(&state_.material, &material, sizeof material) == 0) return;
    stateChanged_ = true;
    state_.material = material;
}

void GlDevice::SetFVF(uint32_t fvf) {
    if (state_.fvf == fvf) return;
    stateChanged_ = true;
    state_.fvf = fvf;
}

// Takes only target 0 and a colour surface. As in Direct3D, the viewport returns to the full
// surface, even when the same surface is set again, so a custom viewport must be set afterwards.
// stateChanged_ can stay as it is: the flush empties the batch, and the next draw takes a fresh
// snapshot.
DeviceResult GlDevice::SetRenderTarget(uint32_t index, GlSurface* surface) {
    if (index != 0 || !surface || surface->IsDepth()) return D3DERR_INVALIDCALL;
    Flush();
    state_.renderTarget = surface;
    state_.viewport = Viewport{0, 0, surface->width_, surface->height_, 0, 1};
    return D3D_OK;
}

DeviceResult GlDevice::SetDepthStencilSurface(GlSurface* surface) {
    // Null is accepted and means drawing without a depth buffer.
    if (surface && !surface->IsDepth()) return D3DERR_INVALIDCALL;
    if (state_.depthStencil != surface) stateChanged_ = true;
    state_.depthStencil = surface;
    return D3D_OK;
}

void GlDevice::SetViewport(const Viewport& viewport) {
    if (std::memcmp(&state_.viewport, &viewport, sizeof viewport) == 0) return;
    stateChanged_ = true;
    state_.viewport = viewport;
}

void GlDevice::SetScissorRect(const IntRect& rect) {
    if (state_.scissor == rect) return;
    stateChanged_ = true;
    state_.scissor = rect;
}

// Copies the vertices into the batch, so the caller's memory is free again on return. The held
// batch is flushed first when the new draw cannot join it: another primitive type or stride, no
// room left, or different states. A draw larger than the stream buffer enters an empty batch and
// enlarges the buffer at the flush.
DeviceResult GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                       uint32_t stride) {
    const uint64_t count = VertexCount(type, primitiveCount);
    // The stride may exceed the size of the format but not fall below it. The 1 GiB limit keeps
    // the later casts to 32 bits from losing anything.
    if (count == 0 || !vertices || stride == 0 || stride < VertexSizeOf(state_.fvf) || count * stride > (1ull << 30))
        return D3DERR_INVALIDCALL;
    const uint64_t bytes = count * stride;
    if (!batch_.Empty() && (!batch_.Takes(type, stride) || batch_.bytes().size() + bytes > streamCapacity_ ||
                            (stateChanged_ && !SameDrawState(state_, batchState_))))
        Flush();
    // The snapshot is taken at the first draw of a batch; later draws join only while their states
    // equal it.
    if (batch_.Empty()) batchState_ = state_;
    // Correct on both paths: state_ now equals batchState_, either just copied or just compared,
    // so later draws can skip the full comparison until a setter changes something.
    stateChanged_ = false;
    batch_.Add(type, vertices, static_cast<uint32_t>(count), stride);
    stream_ = nullptr;  // as Direct3D: a draw from memory unsets stream 0
    ++drawCalls_;
    return D3D_OK;
}

// Decides whether two draws can share a batch. A field added to DrawState must be compared here
// too, or draws that differ in it would be merged under the first one's value.
bool GlDevice::SameDrawState(const DrawState& a, const DrawState& b) {
    return a.renderStates == b.renderStates && a.samplerStates == b.samplerStates &&
           std::memcmp(&a.transforms, &b.transforms, sizeof a.transforms) == 0 &&
           std::memcmp(&a.material, &b.material, sizeof a.material) == 0 && a.fvf == b.fvf &&
           a.texture == b.texture && a.renderTarget == b.renderTarget && a.depthStencil == b.depthStencil &&
           std::memcmp(&a.viewport, &b.viewport, sizeof a.viewport) == 0 && a.scissor == b.scissor;
}

// Appends the vertices to the streaming buffer and gives back the index of the first one in
// `first`. With 100 bytes used and a stride of 24, the offset rounds up to 120 and `first` is 5.
// False means the buffer could not be mapped.
bool GlDevice::StreamVertices(const void* vertices, uint32_t bytes, uint32_t stride, uint32_t fvf, int& first) {
    // DrawPrimitive may have left another vertex buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    // Vertices start at a whole number of strides, so the attribute layout set for this format
    // stays valid and each draw only names its first vertex.
    uint64_t offset = (uint64_t(streamUsed_) + stride - 1) / stride * stride;
    if (offset + bytes > streamCapacity_) {
        // Orphan the streaming buffer: draws still reading the old storage keep it.
        streamCapacity_ = std::max(streamCapacity_, bytes);
        glBufferData(GL_ARRAY_BUFFER, streamCapacity_, nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    // The range was never written since the last orphaning, so no draw can still be reading it.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!target) return false;
    std::memcpy(target, vertices, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    // The layout always starts at byte 0 of the buffer, so it is set again only for a new format
    // or stride, or after DrawPrimitive has pointed the attributes elsewhere.
    if (!streamLayoutValid_ || streamLayoutFvf_ != fvf || streamLayoutStride_ != stride) {
        SetupAttributes(fvf, stride, 0);
        streamLayoutValid_ = true;
        streamLayoutFvf_ = fvf;
        streamLayoutStride_ = stride;
    }
    streamUsed_ = static_cast<uint32_t>(offset + bytes);
    first = static_cast<GLint>(offset / stride);
    return true;
}

// Draws the held batch under batchState_, not state_, because setters may have run since its draws
// were recorded. Does nothing when no draw is held.
void GlDevice::Flush() {
    if (batch_.Empty()) return;
    const uint32_t stride = batch_.stride();
    int base = 0;
    if (StreamVertices(batch_.bytes().data(), static_cast<uint32_t>(batch_.bytes().size()), stride, batchState_.fvf,
                       base)) {
        ApplyStates(batchState_, batch_.type());
        const std::vector<int>& counts = batch_.counts();
        if (counts.size() == 1) {
            glDrawArrays(PrimitiveToGl(batch_.type()), base + batch_.firsts()[0], counts[0]);
        } else {
            firstsScratch_.resize(counts.size());
            // The batch counts its first vertices from its own start, so each is moved by where
            // the upload landed: with base 5, firsts of 0 and 4 become 5 and 9.
            for (size_t k = 0; k < counts.size(); ++k) firstsScratch_[k] = base + batch_.firsts()[k];
            glMultiDrawArrays(PrimitiveToGl(batch_.type()), firstsScratch_.data(), counts.data(),
                              static_cast<GLsizei>(counts.size()));
        }
        // glDraws_ counts calls made to GL, drawCalls_ those the game made; batching makes the
        // first the smaller.
        ++glDraws_;
    }
    batch_.Clear();
}

// Only records the buffer, without taking ownership. DrawPrimitiveUP unsets it, so it must be set
// again before the next DrawPrimitive.
DeviceResult GlDevice::SetStreamSource(uint32_t stream, GlVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    stream_ = buffer;
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

// Draws at once from the vertex buffer on stream 0, outside the batch. A missing or locked buffer
// is refused, and so is a range past its end: from offset 0, start 4 with 6 vertices of 24 bytes
// needs 240 bytes.
DeviceResult GlDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint64_t count = VertexCount(type, primitiveCount);
    if (!stream_ || count == 0 || streamStride_ == 0 || stream_->locked_) return D3DERR_INVALIDCALL;
    const uint64_t end = streamOffset_ + (uint64_t(startVertex) + count) * streamStride_;
    if (end > stream_->data_.size()) return D3DERR_INVALIDCALL;
    // Draws held from earlier calls must reach the target before this one.
    Flush();
    glBindBuffer(GL_ARRAY_BUFFER, stream_->id_);
    streamLayoutValid_ = false;
    // The start vertex goes into the attribute offset, which is why the draw below begins at
    // vertex 0. This replaces the layout of the streaming buffer, so that one is marked invalid
    // first.
    SetupAttributes(state_.fvf, streamStride_, streamOffset_ + uint64_t(startVertex) * streamStride_);
    ApplyStates(state_, type);
    glDrawArrays(PrimitiveToGl(type), 0, static_cast<GLsizei>(count));
    ++drawCalls_;
    ++glDraws_;
    return D3D_OK;
}

// Returns the rectangle as one 0xAARRGGBB value per pixel, row after row from y, or an empty
// vector when the surface is null, a depth surface, or does not hold the whole rectangle. No rows
// are flipped, since surfaces store the top row first.
std::vector<uint32_t> GlDevice::ReadPixels(GlSurface* surface, int x, int y, int width, int height) {
    if (!surface || surface->IsDepth() || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > static_cast<int>(surface->width_) || y + height > static_cast<int>(surface->height_))
        return {};
    Flush();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    applied_.valid = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // Binds the current target again, since the read may have bound another surface's framebuffer.
    BindTarget(state_);
    return pixels;
}
