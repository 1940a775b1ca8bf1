#include "platform/gl_device.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/main_window.h"

namespace {

GlDevice::CreateHook& CreateHookSlot() {
    static GlDevice::CreateHook hook;
    return hook;
}

const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in float aPointSize;
uniform mat4 uWorldViewProj;
uniform int uPreTransformed;
uniform vec2 uViewportSize;
uniform int uHasDiffuse;
uniform int uHasPointSize;
uniform int uLighting;
uniform vec4 uAmbient;
uniform float uPointSize;
uniform float uPointMin;
uniform float uPointMax;
uniform int uPointScale;
out vec4 vColor;
out vec2 vTexCoord;
invariant gl_Position;
void main() {
    vec4 p;
    if (uPreTransformed != 0) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        p = vec4((aPosition.x / uViewportSize.x * 2.0 - 1.0) * w, (1.0 - aPosition.y / uViewportSize.y * 2.0) * w,
                 aPosition.z * w, w);
    } else {
        p = uWorldViewProj * vec4(aPosition.xyz, 1.0);
    }
    // Depth comes in 0..1; rows are stored top first, so the picture is mirrored in y.
    gl_Position = vec4(p.x, -p.y, p.z * 2.0 - p.w, p.w);
    vec4 diffuse = uHasDiffuse != 0 ? aColor : vec4(1.0);
    vColor = uLighting != 0 ? vec4(uAmbient.rgb, diffuse.a) : diffuse;
    vTexCoord = aTexCoord;
    float size = uHasPointSize != 0 ? aPointSize : uPointSize;
    if (uPointScale != 0) size *= uViewportSize.y;
    gl_PointSize = clamp(size, uPointMin, uPointMax);
}
)";

const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uPointSprite;
uniform int uAlphaTest;
uniform int uAlphaFunc;
uniform float uAlphaRef;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture != 0) {
        vec4 t = texture(uTexture, uPointSprite != 0 ? gl_PointCoord : vTexCoord);
        c = vec4(t.rgb * vColor.rgb, t.a);
    }
    if (uAlphaTest != 0) {
        float a = floor(c.a * 255.0 + 0.5);
        bool pass = true;
        if (uAlphaFunc == 1) pass = false;
        else if (uAlphaFunc == 2) pass = a < uAlphaRef;
        else if (uAlphaFunc == 3) pass = a == uAlphaRef;
        else if (uAlphaFunc == 4) pass = a <= uAlphaRef;
        else if (uAlphaFunc == 5) pass = a > uAlphaRef;
        else if (uAlphaFunc == 6) pass = a != uAlphaRef;
        else if (uAlphaFunc == 7) pass = a >= uAlphaRef;
        if (!pass) discard;
    }
    fragColor = c;
}
)";

GLuint CompileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum BlendFactorToGl(uint32_t factor) {
    switch (factor) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum CompareToGl(uint32_t func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLint AddressToGl(uint32_t mode) {
    switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

GLenum PrimitiveToGl(PrimitiveType type) {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

// Vertices of `count` primitives; 0 for an unknown type.
uint64_t VertexCount(PrimitiveType type, uint32_t count) {
    switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return 2ull * count;
    case D3DPT_LINESTRIP: return count + 1ull;
    case D3DPT_TRIANGLELIST: return 3ull * count;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2ull;
    default: return 0;
    }
}

void ArgbToFloats(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

constexpr uint32_t STREAM_BUFFER_BYTES = 4u << 20;

}  // namespace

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

// ---- surfaces, textures, vertex buffers

GlSurface::~GlSurface() {
    if (device_) device_->Forget(this);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (renderbuffer_) glDeleteRenderbuffers(1, &renderbuffer_);
}

GlTexture::~GlTexture() {
    if (device_) device_->Forget(this);
    surface_.reset();
    if (id_) glDeleteTextures(1, &id_);
}

uint32_t* GlTexture::LockRect(int& pitch) {
    if (usage_ & D3DUSAGE_RENDERTARGET) return nullptr;
    pitch = static_cast<int>(width_ * 4);
    return pixels_.data();
}

void GlTexture::UnlockRect() {
    if (!(usage_ & D3DUSAGE_RENDERTARGET)) Upload(pixels_.data());
}

void GlTexture::Upload(const uint32_t* pixels) {
    if (pixels != pixels_.data() && !(usage_ & D3DUSAGE_RENDERTARGET))
        std::memcpy(pixels_.data(), pixels, pixels_.size() * 4);
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    if (levels_ > 1) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

GlVertexBuffer::~GlVertexBuffer() {
    if (device_) device_->Forget(this);
    if (id_) glDeleteBuffers(1, &id_);
}

void* GlVertexBuffer::Lock(uint32_t offset, uint32_t size, uint32_t) {
    if (size == 0) size = GetLength() - std::min(offset, GetLength());
    if (locked_ || offset > data_.size() || size > data_.size() - offset) return nullptr;
    locked_ = true;
    return data_.data() + offset;
}

void GlVertexBuffer::Unlock() {
    if (!locked_) return;
    locked_ = false;
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size()), data_.data(), GL_DYNAMIC_DRAW);
}

// ---- the device

void GlDevice::Forget(const GlSurface* surface) {
    applied_.valid = false;
    if (renderTarget_ == surface) {
        renderTarget_ = backBuffer_.get() != surface ? backBuffer_.get() : nullptr;
        if (renderTarget_) viewport_ = Viewport{0, 0, renderTarget_->width_, renderTarget_->height_, 0, 1};
    }
    if (depthStencil_ == surface) depthStencil_ = autoDepth_.get() != surface ? autoDepth_.get() : nullptr;
}

void GlDevice::Forget(const GlTexture* texture) {
    if (texture_ == texture) texture_ = nullptr;
    // A new texture may get the same GL name.
    applied_.valid = false;
}

void GlDevice::Forget(const GlVertexBuffer* buffer) {
    if (stream_ == buffer) stream_ = nullptr;
}

void GlDevice::SetCreateHook(CreateHook hook) { CreateHookSlot() = std::move(hook); }

void GlDevice::TakeWindowSize(PresentParameters& params) {
    if (!params.windowed || !params.deviceWindow || !params.deviceWindow->GetSdlWindow()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(params.deviceWindow->GetSdlWindow(), &w, &h);
    if (params.backBufferWidth == 0) params.backBufferWidth = static_cast<uint32_t>(std::max(w, 1));
    if (params.backBufferHeight == 0) params.backBufferHeight = static_cast<uint32_t>(std::max(h, 1));
}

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
    if (result != D3D_OK) return nullptr;
    result = D3D_OK;
    return device;
}

// Without a context or a working shader the device is not available here; only a back buffer that
// cannot be allocated is a shortage of video memory.
DeviceResult GlDevice::Init(const PresentParameters& params) {
    window_ = params.deviceWindow;
    params_ = params;
    SDL_Window* sdlWindow = window_->GetSdlWindow();
    context_ = SDL_GL_CreateContext(sdlWindow);
    if (!context_) {
        std::fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    SDL_GL_MakeCurrent(sdlWindow, static_cast<SDL_GLContext>(context_));
    SDL_GL_SetSwapInterval(params.presentationInterval == D3DPRESENT_INTERVAL_ONE ? 1 : 0);

    GLuint vs = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!vs || !fs) return D3DERR_NOTAVAILABLE;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) return D3DERR_NOTAVAILABLE;
    glUseProgram(program_);
    auto u = [this](const char* name) { return glGetUniformLocation(program_, name); };
    uniforms_ = {u("uWorldViewProj"), u("uPreTransformed"), u("uViewportSize"), u("uHasDiffuse"),
                 u("uHasPointSize"),  u("uLighting"),       u("uAmbient"),      u("uPointSize"),
                 u("uPointMin"),      u("uPointMax"),       u("uPointScale"),   u("uHasTexture"),
                 u("uPointSprite"),   u("uAlphaTest"),      u("uAlphaFunc"),    u("uAlphaRef")};
    glUniform1i(u("uTexture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &streamBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    streamCapacity_ = STREAM_BUFFER_BYTES;
    glBufferData(GL_ARRAY_BUFFER, streamCapacity_, nullptr, GL_STREAM_DRAW);
    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Rows are stored top first, so the sprite's top is the low window row.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = static_cast<uint32_t>(maxSize);
    GLfloat pointRange[2] = {1, 1};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
    maxPointSize_ = pointRange[1];

    if (!CreateBackBuffer(params.backBufferWidth, params.backBufferHeight)) return D3DERR_OUTOFVIDEOMEMORY;
    ResetStates();
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return D3D_OK;
    return error == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_NOTAVAILABLE;
}

GlDevice::~GlDevice() {
    if (!context_) return;
    SDL_GL_MakeCurrent(window_->GetSdlWindow(), static_cast<SDL_GLContext>(context_));
    backBuffer_.reset();
    autoDepth_.reset();
    if (backBufferTexture_) glDeleteTextures(1, &backBufferTexture_);
    if (streamBuffer_) glDeleteBuffers(1, &streamBuffer_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (program_) glDeleteProgram(program_);
    SDL_GL_MakeCurrent(window_->GetSdlWindow(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool GlDevice::CreateBackBuffer(uint32_t width, uint32_t height) {
    applied_.valid = false;
    if (width > maxTextureSize_ || height > maxTextureSize_) return false;
    backBuffer_.reset();
    autoDepth_.reset();
    if (backBufferTexture_) glDeleteTextures(1, &backBufferTexture_);

    // Always RGBA8, whatever format was asked for: the light passes write and blend with
    // destination alpha.
    glGenTextures(1, &backBufferTexture_);
    glBindTexture(GL_TEXTURE_2D, backBufferTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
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
    backBuffer_->attachedDepth_ = autoDepth_->renderbuffer_;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::ResetStates() {
    renderStates_.fill(0);
    renderStates_[D3DRS_ZENABLE] = params_.enableAutoDepthStencil ? 1 : 0;
    renderStates_[D3DRS_ZWRITEENABLE] = 1;
    renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_NONE;
    renderStates_[D3DRS_LIGHTING] = 1;
    renderStates_[D3DRS_COLORVERTEX] = 1;
    renderStates_[D3DRS_POINTSIZE] = FloatToStateValue(1.0f);
    renderStates_[D3DRS_POINTSIZE_MIN] = FloatToStateValue(1.0f);
    renderStates_[D3DRS_POINTSIZE_MAX] = FloatToStateValue(maxPointSize_);
    renderStates_[D3DRS_COLORWRITEENABLE] = D3DCOLORWRITEENABLE_ALL;
    samplerStates_ = {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE};
    for (Matrix& m : transforms_) m = MatrixIdentity();
    transformDirty_ = true;
    material_ = Material{};
    fvf_ = 0;
    texture_ = nullptr;
    stream_ = nullptr;
    depthStencil_ = params_.enableAutoDepthStencil ? autoDepth_.get() : nullptr;
    SetRenderTarget(0, backBuffer_.get());
    scissor_ = IntRect{0, 0, static_cast<int>(backBuffer_->width_), static_cast<int>(backBuffer_->height_)};
}

void GlDevice::SimulateDeviceLoss(DeviceResult cooperativeLevel) {
    presentReportsLost_ = true;
    cooperativeLevel_ = cooperativeLevel;
}

DeviceResult GlDevice::Reset(PresentParameters& params) {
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
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

DeviceResult GlDevice::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

DeviceResult GlDevice::Present() {
    ++presentCount_;
    if (presentReportsLost_) {
        presentReportsLost_ = false;
        return D3DERR_DEVICELOST;
    }
    SDL_Window* sdlWindow = window_->GetSdlWindow();
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(sdlWindow, &drawableW, &drawableH);
    const int w = static_cast<int>(backBuffer_->width_), h = static_cast<int>(backBuffer_->height_);
    int x0 = 0, y0 = 0, x1 = drawableW, y1 = drawableH;
    if (!params_.windowed && drawableW > 0 && drawableH > 0) {
        // Full screen keeps the picture's shape: bars fill the rest.
        const double scale = std::min(double(drawableW) / w, double(drawableH) / h);
        const int outW = static_cast<int>(w * scale), outH = static_cast<int>(h * scale);
        x0 = (drawableW - outW) / 2;
        y0 = (drawableH - outH) / 2;
        x1 = x0 + outW;
        y1 = y0 + outH;
    }
    applied_.valid = false;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_->framebuffer_);
    // The back buffer's first row is the picture's top: flip it onto the window.
    glBlitFramebuffer(0, 0, w, h, x0, y1, x1, y0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(sdlWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Scissor and write mask are applied again at the next draw.
    BindTarget();
    return D3D_OK;
}

void GlDevice::BindTarget() {
    GlSurface* target = renderTarget_ ? renderTarget_ : backBuffer_.get();
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
    const unsigned depth = depthStencil_ ? depthStencil_->renderbuffer_ : 0;
    if (target->attachedDepth_ != depth) {
        const bool hasStencil = depthStencil_ && depthStencil_->format_ == D3DFMT_D24S8;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
        target->attachedDepth_ = depth;
    }
    glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
               static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
    glDepthRange(viewport_.minZ, viewport_.maxZ);
}

DeviceResult GlDevice::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    applied_.valid = false;
    BindTarget();
    glDisable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ArgbToFloats(color, c);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depthStencil_) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) && depthStencil_ && depthStencil_->format_ == D3DFMT_D24S8) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    return D3D_OK;
}

void GlDevice::SetRenderState(RenderStateType state, uint32_t value) {
    if (state >= 0 && state < D3DRS_STATE_COUNT) renderStates_[state] = value;
}

void GlDevice::SetSamplerState(uint32_t sampler, SamplerStateType type, uint32_t value) {
    if (sampler == 0 && type >= 0 && type < D3DSAMP_STATE_COUNT) samplerStates_[type] = value;
}

uint32_t GlDevice::GetSamplerState(uint32_t sampler, SamplerStateType type) const {
    if (sampler != 0 || type < 0 || type >= D3DSAMP_STATE_COUNT) return 0;
    return samplerStates_[type];
}

void GlDevice::SetTransform(TransformType type, const Matrix& matrix) {
    if (type < 0 || type >= D3DTS_COUNT) return;
    transforms_[type] = matrix;
    transformDirty_ = true;
}

void GlDevice::SetTexture(uint32_t stage, GlTexture* texture) {
    if (stage == 0) texture_ = texture;
}

DeviceResult GlDevice::SetRenderTarget(uint32_t index, GlSurface* surface) {
    if (index != 0 || !surface || surface->IsDepth()) return D3DERR_INVALIDCALL;
    renderTarget_ = surface;
    viewport_ = Viewport{0, 0, surface->width_, surface->height_, 0, 1};
    return D3D_OK;
}

DeviceResult GlDevice::SetDepthStencilSurface(GlSurface* surface) {
    if (surface && !surface->IsDepth()) return D3DERR_INVALIDCALL;
    depthStencil_ = surface;
    return D3D_OK;
}

void GlDevice::SetViewport(const Viewport& viewport) { viewport_ = viewport; }

void GlDevice::SetScissorRect(const IntRect& rect) { scissor_ = rect; }

void GlDevice::ApplyStates(PrimitiveType type) {
    // Only what differs from what GL was last given is sent: most draws of a frame change
    // nothing but the texture and the vertices.
    Applied& a = applied_;
    const bool all = !a.valid;
    a.valid = true;
    GlSurface* target = renderTarget_ ? renderTarget_ : backBuffer_.get();
    if (all || a.target != target || a.depthStencil != depthStencil_ ||
        std::memcmp(&a.viewport, &viewport_, sizeof viewport_) != 0) {
        BindTarget();
        a.target = target;
        a.depthStencil = depthStencil_;
        a.viewport = viewport_;
    }
    const auto& rs = renderStates_;
    auto changed = [&](std::initializer_list<RenderStateType> states) {
        bool differs = all;
        for (RenderStateType st : states) {
            differs = differs || a.states[st] != rs[st];
            a.states[st] = rs[st];
        }
        return differs;
    };
    // Depth testing needs a depth surface; whether there is one is part of the target above.
    const bool depthOn = rs[D3DRS_ZENABLE] && depthStencil_;
    if (changed({D3DRS_ZENABLE, D3DRS_ZFUNC, D3DRS_ZWRITEENABLE}) || a.depthOn != depthOn) {
        a.depthOn = depthOn;
        if (depthOn) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareToGl(rs[D3DRS_ZFUNC]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }
    if (changed({D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND})) {
        if (rs[D3DRS_ALPHABLENDENABLE]) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glBlendFunc(BlendFactorToGl(rs[D3DRS_SRCBLEND]), BlendFactorToGl(rs[D3DRS_DESTBLEND]));
    }
    if (changed({D3DRS_CULLMODE})) {
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CCW : GL_CW);
            glCullFace(GL_BACK);
        }
    }
    if (changed({D3DRS_SCISSORTESTENABLE}) || a.scissor != scissor_) {
        a.scissor = scissor_;
        if (rs[D3DRS_SCISSORTESTENABLE]) {
            glEnable(GL_SCISSOR_TEST);
            // Rows are stored top first, so the rectangle's top is GL's low y.
            glScissor(scissor_.left, scissor_.top, std::max(0, scissor_.Width()), std::max(0, scissor_.Height()));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    if (changed({D3DRS_COLORWRITEENABLE})) {
        const uint32_t mask = rs[D3DRS_COLORWRITEENABLE];
        glColorMask(mask & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE,
                    mask & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
                    mask & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE,
                    mask & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
    }

    if (transformDirty_ || all) {
        const Matrix wvp = MatrixMultiply(MatrixMultiply(transforms_[D3DTS_WORLD], transforms_[D3DTS_VIEW]),
                                          transforms_[D3DTS_PROJECTION]);
        // Row-vector matrices read as column-major are transposed: M^T v equals v M.
        glUniformMatrix4fv(uniforms_.worldViewProj, 1, GL_FALSE, &wvp.m[0][0]);
        transformDirty_ = false;
    }

    const uint32_t fvf = fvf_;
    // Lit colour with no light enabled: global ambient x material ambient + emissive.
    float ambient[4];
    ArgbToFloats(rs[D3DRS_AMBIENT], ambient);
    const ColorValue& ma = material_.ambient;
    const ColorValue& me = material_.emissive;
    ambient[0] = std::min(1.0f, ambient[0] * ma.r + me.r);
    ambient[1] = std::min(1.0f, ambient[1] * ma.g + me.g);
    ambient[2] = std::min(1.0f, ambient[2] * ma.b + me.b);
    const int ints[UNIFORM_INTS] = {
        (fvf & D3DFVF_XYZRHW) ? 1 : 0,
        (fvf & D3DFVF_DIFFUSE) ? 1 : 0,
        (fvf & D3DFVF_PSIZE) ? 1 : 0,
        // Pre-transformed vertices are never lit.
        rs[D3DRS_LIGHTING] && !(fvf & D3DFVF_XYZRHW) ? 1 : 0,
        rs[D3DRS_POINTSCALEENABLE] ? 1 : 0,
        type == D3DPT_POINTLIST && rs[D3DRS_POINTSPRITEENABLE] ? 1 : 0,
        rs[D3DRS_ALPHATESTENABLE] ? 1 : 0,
        static_cast<int>(rs[D3DRS_ALPHAFUNC]),
        texture_ ? 1 : 0,
    };
    const int intLocations[UNIFORM_INTS] = {uniforms_.preTransformed, uniforms_.hasDiffuse, uniforms_.hasPointSize,
                                            uniforms_.lighting,       uniforms_.pointScale, uniforms_.pointSprite,
                                            uniforms_.alphaTest,      uniforms_.alphaFunc,  uniforms_.hasTexture};
    for (int i = 0; i < UNIFORM_INTS; ++i) {
        if (all || a.ints[i] != ints[i]) glUniform1i(intLocations[i], ints[i]);
        a.ints[i] = ints[i];
    }
    const float floats[UNIFORM_FLOATS] = {
        static_cast<float>(std::max(1u, viewport_.width)),
        static_cast<float>(std::max(1u, viewport_.height)),
        ambient[0],
        ambient[1],
        ambient[2],
        ambient[3],
        StateValueToFloat(rs[D3DRS_POINTSIZE]),
        std::max(1.0f, StateValueToFloat(rs[D3DRS_POINTSIZE_MIN])),
        std::min(maxPointSize_, StateValueToFloat(rs[D3DRS_POINTSIZE_MAX])),
        static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF),
    };
    if (all || std::memcmp(a.floats, floats, sizeof floats) != 0) {
        glUniform2f(uniforms_.viewportSize, floats[0], floats[1]);
        glUniform4fv(uniforms_.ambient, 1, &floats[2]);
        glUniform1f(uniforms_.pointSize, floats[6]);
        glUniform1f(uniforms_.pointMin, floats[7]);
        glUniform1f(uniforms_.pointMax, floats[8]);
        glUniform1f(uniforms_.alphaRef, floats[9]);
        std::memcpy(a.floats, floats, sizeof floats);
    }

    const unsigned textureId = texture_ ? texture_->id_ : 0;
    if (all || a.texture != textureId) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureId);
        a.texture = textureId;
    }
    if (texture_ && (all || a.sampler != samplerStates_)) {
        a.sampler = samplerStates_;
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, AddressToGl(samplerStates_[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, AddressToGl(samplerStates_[D3DSAMP_ADDRESSV]));
        float border[4];
        ArgbToFloats(samplerStates_[D3DSAMP_BORDERCOLOR], border);
        glSamplerParameterfv(sampler_, GL_TEXTURE_BORDER_COLOR, border);
        const bool magLinear = samplerStates_[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR;
        const bool minLinear = samplerStates_[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR;
        const uint32_t mip = samplerStates_[D3DSAMP_MIPFILTER];
        GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        if (mip == D3DTEXF_POINT) minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (mip == D3DTEXF_LINEAR) minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, minFilter);
    }
}

void GlDevice::SetupAttributes(uint32_t fvf, uint32_t stride, uintptr_t offset) {
    auto pointer = [&](GLuint index, GLint size, GLenum type, GLboolean normalized) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
    };
    if (fvf & D3DFVF_XYZRHW) {
        pointer(0, 4, GL_FLOAT, GL_FALSE);
        offset += 16;
    } else if (fvf & D3DFVF_XYZ) {
        pointer(0, 3, GL_FLOAT, GL_FALSE);
        offset += 12;
    } else {
        glDisableVertexAttribArray(0);
    }
    if (fvf & D3DFVF_PSIZE) {
        pointer(3, 1, GL_FLOAT, GL_FALSE);
        offset += 4;
    } else {
        glDisableVertexAttribArray(3);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        // The ARGB word in memory is B, G, R, A.
        pointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
        offset += 4;
    } else {
        glDisableVertexAttribArray(1);
    }
    if (fvf & D3DFVF_TEX1) {
        pointer(2, 2, GL_FLOAT, GL_FALSE);
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0, 0);
    }
}

DeviceResult GlDevice::Draw(PrimitiveType type, uint32_t primitiveCount, uint32_t firstVertex) {
    const uint64_t vertices = VertexCount(type, primitiveCount);
    ApplyStates(type);
    glDrawArrays(PrimitiveToGl(type), static_cast<GLint>(firstVertex), static_cast<GLsizei>(vertices));
    ++drawCalls_;
    return D3D_OK;
}

DeviceResult GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                       uint32_t stride) {
    const uint64_t count = VertexCount(type, primitiveCount);
    if (count == 0 || !vertices || stride == 0 || stride < VertexSizeOf(fvf_) || count * stride > (1ull << 30))
        return D3DERR_INVALIDCALL;
    const uint32_t bytes = static_cast<uint32_t>(count * stride);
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
    if (!target) return D3DERR_INVALIDCALL;
    std::memcpy(target, vertices, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    if (!streamLayoutValid_ || streamLayoutFvf_ != fvf_ || streamLayoutStride_ != stride) {
        SetupAttributes(fvf_, stride, 0);
        streamLayoutValid_ = true;
        streamLayoutFvf_ = fvf_;
        streamLayoutStride_ = stride;
    }
    streamUsed_ = static_cast<uint32_t>(offset + bytes);
    stream_ = nullptr;  // as Direct3D: a draw from memory unsets stream 0
    return Draw(type, primitiveCount, static_cast<uint32_t>(offset / stride));
}

DeviceResult GlDevice::SetStreamSource(uint32_t stream, GlVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    stream_ = buffer;
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

DeviceResult GlDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint64_t count = VertexCount(type, primitiveCount);
    if (!stream_ || count == 0 || streamStride_ == 0 || stream_->locked_) return D3DERR_INVALIDCALL;
    const uint64_t end = streamOffset_ + (uint64_t(startVertex) + count) * streamStride_;
    if (end > stream_->data_.size()) return D3DERR_INVALIDCALL;
    glBindBuffer(GL_ARRAY_BUFFER, stream_->id_);
    streamLayoutValid_ = false;
    SetupAttributes(fvf_, streamStride_, streamOffset_ + uint64_t(startVertex) * streamStride_);
    return Draw(type, primitiveCount, 0);
}

std::unique_ptr<GlTexture> GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                   SurfaceFormat format, MemoryPool, DeviceResult& result) {
    if (width == 0 || height == 0 || width > maxTextureSize_ || height > maxTextureSize_ ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    uint32_t fullChain = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) ++fullChain;
    if (usage & D3DUSAGE_RENDERTARGET) levels = 1;
    if (levels == 0 || levels > fullChain) levels = fullChain;

    applied_.valid = false;
    std::unique_ptr<GlTexture> texture(new GlTexture());
    texture->device_ = this;
    texture->width_ = width;
    texture->height_ = height;
    texture->levels_ = levels;
    texture->usage_ = usage;
    glGenTextures(1, &texture->id_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->id_);
    // Each level gets storage; the last level is the maximum so the texture is complete.
    for (uint32_t level = 0; level < levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(std::max(1u, width >> level)),
                     static_cast<GLsizei>(std::max(1u, height >> level)), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    if (glGetError() == GL_OUT_OF_MEMORY) {
        glBindTexture(GL_TEXTURE_2D, 0);
        result = D3DERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    if (usage & D3DUSAGE_RENDERTARGET) {
        texture->surface_.reset(new GlSurface());
        GlSurface& s = *texture->surface_;
        s.device_ = this;
        s.width_ = width;
        s.height_ = height;
        s.format_ = format;
        s.colorTexture_ = texture->id_;
        glGenFramebuffers(1, &s.framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id_, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            result = D3DERR_INVALIDCALL;
            return nullptr;
        }
        // Render targets start transparent black.
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer_);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        BindTarget();
    } else {
        texture->pixels_.assign(size_t(width) * height, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    result = D3D_OK;
    return texture;
}

std::unique_ptr<GlSurface> GlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, SurfaceFormat format,
                                                               DeviceResult& result) {
    if (width == 0 || height == 0 || width > maxTextureSize_ || height > maxTextureSize_ ||
        (format != D3DFMT_D16 && format != D3DFMT_D24S8)) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    std::unique_ptr<GlSurface> surface(new GlSurface());
    surface->device_ = this;
    surface->width_ = width;
    surface->height_ = height;
    surface->format_ = format;
    glGenRenderbuffers(1, &surface->renderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, format == D3DFMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8,
                          static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    if (glGetError() == GL_OUT_OF_MEMORY) {
        result = D3DERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    result = D3D_OK;
    return surface;
}

std::unique_ptr<GlVertexBuffer> GlDevice::CreateVertexBuffer(uint32_t length, uint32_t, uint32_t fvf, MemoryPool,
                                                             DeviceResult& result) {
    if (failVertexBuffers_ > 0) {
        --failVertexBuffers_;
        result = D3DERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    if (length == 0 || length > (64u << 20)) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    std::unique_ptr<GlVertexBuffer> buffer(new GlVertexBuffer());
    buffer->device_ = this;
    buffer->fvf_ = fvf;
    buffer->data_.assign(length, 0);
    glGenBuffers(1, &buffer->id_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->id_);
    glBufferData(GL_ARRAY_BUFFER, length, nullptr, GL_DYNAMIC_DRAW);
    result = D3D_OK;
    return buffer;
}

std::vector<uint32_t> GlDevice::ReadPixels(GlSurface* surface, int x, int y, int width, int height) {
    if (!surface || surface->IsDepth() || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > static_cast<int>(surface->width_) || y + height > static_cast<int>(surface->height_))
        return {};
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    applied_.valid = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    BindTarget();
    return pixels;
}
