#pragma once

// What the device makes and hands out: colour and depth surfaces, textures and vertex buffers.
// Each holds its OpenGL objects and tells its device when it goes away.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device_types.h"

class GlDevice;

// A colour or depth surface: the back buffer, a render-target texture's level 0, or a depth
// surface. Rows are stored top row first in every surface.
class GlSurface {
public:
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    SurfaceFormat GetFormat() const { return format_; }
    bool IsDepth() const { return renderbuffer_ != 0; }

private:
    friend class GlDevice;
    friend class GlTexture;
    GlSurface() = default;

    GlDevice* device_ = nullptr;
    uint32_t width_ = 0, height_ = 0;
    SurfaceFormat format_ = D3DFMT_UNKNOWN;
    unsigned colorTexture_ = 0;   // colour surfaces: the texture drawn into (not owned)
    unsigned framebuffer_ = 0;    // colour surfaces: their framebuffer object (owned)
    unsigned renderbuffer_ = 0;   // depth surfaces: the depth storage (owned)
    unsigned attachedDepth_ = 0;  // depth storage currently attached to framebuffer_
};

// A 2-D texture of ARGB texels. Level 0 can be locked for writing (not render targets); unlocking
// uploads it and rebuilds the smaller levels.
class GlTexture {
public:
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    uint32_t GetLevelCount() const { return levels_; }
    uint32_t GetUsage() const { return usage_; }

    // Level 0 as ARGB words, top row first; `pitch` receives the bytes per row. Null for render
    // targets.
    uint32_t* LockRect(int& pitch);
    void UnlockRect();
    // The level-0 surface of a render-target texture (owned by the texture), else null.
    GlSurface* GetSurfaceLevel0() const { return surface_.get(); }

    // Replaces level 0 with `pixels` (width x height ARGB words, top row first).
    void Upload(const uint32_t* pixels);
    // The same, keeping the vector itself as the texture's copy of level 0 instead of copying it.
    void Upload(std::vector<uint32_t>&& pixels);

private:
    friend class GlDevice;
    GlTexture() = default;

    GlDevice* device_ = nullptr;
    unsigned id_ = 0;
    uint32_t width_ = 0, height_ = 0, levels_ = 1, usage_ = 0;
    std::vector<uint32_t> pixels_;  // level 0 of lockable textures
    std::unique_ptr<GlSurface> surface_;
};

// Vertex data kept on the device: Lock hands out the buffer's memory, Unlock sends it.
class GlVertexBuffer {
public:
    ~GlVertexBuffer();
    GlVertexBuffer(const GlVertexBuffer&) = delete;
    GlVertexBuffer& operator=(const GlVertexBuffer&) = delete;

    uint32_t GetLength() const { return static_cast<uint32_t>(data_.size()); }
    uint32_t GetFVF() const { return fvf_; }
    // Size 0 locks the whole buffer. A range outside the buffer fails (null).
    void* Lock(uint32_t offset, uint32_t size, uint32_t flags);
    void Unlock();

private:
    friend class GlDevice;
    GlVertexBuffer() = default;

    GlDevice* device_ = nullptr;
    unsigned id_ = 0;
    uint32_t fvf_ = 0;
    std::vector<uint8_t> data_;
    bool locked_ = false;
};
