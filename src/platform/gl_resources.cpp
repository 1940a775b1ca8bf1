/*
 * Makes, fills and destroys the GL objects behind surfaces, textures and vertex buffers. The
 * device's Create methods check the request, then fill in a new object that points back to the
 * device and belongs to the caller. Vertex data and the texels of lockable textures live in
 * ordinary memory, which locking hands out and unlocking sends to GL. A destructor first calls
 * Forget, so that the device drops its pointers, and then deletes the GL names; the device and its
 * context must therefore outlive the objects.
 */
#include "platform/gl_resources.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>

#include "platform/gl_device.h"
#include "platform/mip_levels.h"

GlSurface::~GlSurface() {
    if (device_) device_->Forget(this);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (renderbuffer_) glDeleteRenderbuffers(1, &renderbuffer_);
}

GlTexture::~GlTexture() {
    if (device_) device_->Forget(this);
    // The surface goes before the texture it draws into. Its own destructor calls Forget, which
    // moves the device back to the back buffer if this texture was the render target.
    surface_.reset();
    if (id_) glDeleteTextures(1, &id_);
}

uint32_t* GlTexture::LockRect(int& pitch) {
    if (usage_ & D3DUSAGE_RENDERTARGET) return nullptr;
    pitch = static_cast<int>(width_ * 4);
    // A texture that was never uploaded starts transparent black.
    if (pixels_.empty()) pixels_.assign(size_t(width_) * height_, 0);
    return pixels_.data();
}

void GlTexture::UnlockRect() {
    if (!(usage_ & D3DUSAGE_RENDERTARGET)) Upload(pixels_.data());
}

void GlTexture::Upload(std::vector<uint32_t>&& pixels) {
    if (usage_ & D3DUSAGE_RENDERTARGET || pixels.size() != size_t(width_) * height_) {
        Upload(pixels.data());
        return;
    }
    // Moving first makes the pointer passed on equal to pixels_.data(), which tells the other
    // Upload that the copy is already in place.
    pixels_ = std::move(pixels);
    Upload(pixels_.data());
}

void GlTexture::Upload(const uint32_t* pixels) {
    // Draws held before the new picture read the old one.
    if (device_) device_->Flush();
    // Texels from outside are copied so that a later LockRect shows them; for the texture's own
    // memory the copy would be onto itself.
    if (pixels != pixels_.data() && !(usage_ & D3DUSAGE_RENDERTARGET))
        pixels_.assign(pixels, pixels + size_t(width_) * height_);
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    // The binding is saved and put back at the end, so applied_.texture stays true and the state
    // cache needs no invalidating.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The format reads a whole word with alpha in its top byte: 0xFF102030 is alpha 255, red 16,
    // green 32, blue 48.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    // The smaller levels are built here rather than by the driver, which would first compile a
    // shader of its own for the job.
    const uint32_t* level = pixels;
    uint32_t w = width_, h = height_;
    // Two buffers take turns so that a level is not overwritten while it is being halved: level 1
    // goes to halves[1], level 2 reads that and writes halves[0].
    std::vector<uint32_t> halves[2];
    for (uint32_t n = 1; n < levels_; ++n) {
        std::vector<uint32_t>& half = halves[n % 2];
        HalveMipLevel(level, w, h, half);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(n), 0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                        GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, half.data());
        level = half.data();
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

GlVertexBuffer::~GlVertexBuffer() {
    if (device_) device_->Forget(this);
    if (id_) glDeleteBuffers(1, &id_);
}

void* GlVertexBuffer::Lock(uint32_t offset, uint32_t size, uint32_t) {
    // Size 0 means from offset to the end: in a 100-byte buffer, offset 40 gives 60. An offset
    // past the end gives 0 here and is refused on the next line.
    if (size == 0) size = GetLength() - std::min(offset, GetLength());
    // Subtracting after the offset check avoids offset + size, which could wrap in 32 bits and
    // pass. A second Lock before Unlock also gets null.
    if (locked_ || offset > data_.size() || size > data_.size() - offset) return nullptr;
    locked_ = true;
    return data_.data() + offset;
}

void GlVertexBuffer::Unlock() {
    if (!locked_) return;
    locked_ = false;
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // The whole buffer is sent, whichever range was locked.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size()), data_.data(), GL_DYNAMIC_DRAW);
}

// ---- made by the device

void GlDevice::Forget(const GlSurface* surface) {
    Flush();  // held draws may still write to it
    applied_.valid = false;
    stateChanged_ = true;
    // The target falls back to the back buffer, with a viewport over all of it and depth 0 to 1.
    // When the back buffer itself is going, the target becomes null, which BindTarget reads as
    // whatever back buffer there is by then.
    if (state_.renderTarget == surface) {
        state_.renderTarget = backBuffer_.get() != surface ? backBuffer_.get() : nullptr;
        if (state_.renderTarget) state_.viewport = Viewport{0, 0, state_.renderTarget->width_, state_.renderTarget->height_, 0, 1};
    }
    if (state_.depthStencil == surface) state_.depthStencil = autoDepth_.get() != surface ? autoDepth_.get() : nullptr;
}

void GlDevice::Forget(const GlTexture* texture) {
    Flush();  // held draws may still read it
    stateChanged_ = true;
    if (state_.texture == texture) state_.texture = nullptr;
    // A new texture may get the same GL name.
    applied_.valid = false;
}

void GlDevice::Forget(const GlVertexBuffer* buffer) {
    if (stream_ == buffer) stream_ = nullptr;
}

std::unique_ptr<GlTexture> GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                   SurfaceFormat format, MemoryPool, DeviceResult& result) {
    if (width == 0 || height == 0 || width > maxTextureSize_ || height > maxTextureSize_ ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    // Counts the levels down to 1x1 by the longer side: 256x64 gives 9.
    uint32_t fullChain = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) ++fullChain;
    // Nothing here rebuilds smaller levels after drawing into a texture, so a render target gets
    // one.
    if (usage & D3DUSAGE_RENDERTARGET) levels = 1;
    if (levels == 0 || levels > fullChain) levels = fullChain;

    // The calls below change the texture binding and, for a render target, the framebuffer,
    // scissor and colour mask, so the next ApplyStates has to send everything again.
    applied_.valid = false;
    // From here on an early return destroys the texture, whose destructor frees whatever GL names
    // exist so far.
    std::unique_ptr<GlTexture> texture(new GlTexture());
    texture->device_ = this;
    texture->width_ = width;
    texture->height_ = height;
    texture->levels_ = levels;
    texture->usage_ = usage;
    glGenTextures(1, &texture->id_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->id_);
    // Each level gets storage; the last level is the maximum so the texture is complete. Storage
    // made at once is allocated once; made level by level, the driver would guess the chain at the
    // first level and could move every level into a new allocation at the first draw.
    if (textureStorage_) {
        glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), GL_RGBA8, static_cast<GLsizei>(width),
                       static_cast<GLsizei>(height));
    } else {
        for (uint32_t level = 0; level < levels; ++level)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8,
                         static_cast<GLsizei>(std::max(1u, width >> level)),
                         static_cast<GLsizei>(std::max(1u, height >> level)), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    }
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
        // glClear obeys the scissor and the colour mask, so settings left from a draw could keep
        // part of the target from being cleared.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        BindTarget(state_);
    }
    // A lockable texture's copy of level 0 is made by its first upload or lock.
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
    // While the count is above zero, calls fail as if video memory had run out, before the length
    // is looked at: a count of 2 fails the next two.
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
    // This vector fixes the length: Lock returns pointers into it and GetLength reads its size.
    // The GL storage made below has undefined contents until the first Unlock.
    buffer->data_.assign(length, 0);
    glGenBuffers(1, &buffer->id_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->id_);
    glBufferData(GL_ARRAY_BUFFER, length, nullptr, GL_DYNAMIC_DRAW);
    result = D3D_OK;
    return buffer;
}
