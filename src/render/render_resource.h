#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device_types.h"

class Font;
struct Image;
class GlSurface;
class GlTexture;
class GlVertexBuffer;

enum ResourceKind : int {
    RESOURCE_TEXTURE = 1,
    RESOURCE_FONT = 2,
    RESOURCE_VERTEX_BUFFER = 3,
    RESOURCE_RENDER_TARGET = 4,
};

struct FontKey {
    float scale = 0;
    std::string imagePath;
    std::string metricsPath;
};

// True when the scales are equal and both paths are equal byte for byte.
bool FontKeyEquals(const FontKey& a, const FontKey& b);

struct VertexBufferKey {
    uint32_t length = 0;
    uint32_t usage = 0;
    uint32_t fvf = 0;
    MemoryPool pool = D3DPOOL_DEFAULT;
};

struct RenderTargetKey {
    GlSurface* surface = nullptr;                // level 0 of the texture, filled in at creation
    std::unique_ptr<GlSurface> depthStencil;     // its own D16 depth surface
    uint32_t width = 0;
    uint32_t height = 0;
    SurfaceFormat format = D3DFMT_A8R8G8B8;
};

// One device object of the renderer's cache with the key it can always be made again from.
// Holders keep a pointer to the record, create its object right before drawing with it and give
// the record back through Renderer::ReleaseResource.
struct RenderResource {
    RenderResource();
    ~RenderResource();
    RenderResource(const RenderResource&) = delete;
    RenderResource& operator=(const RenderResource&) = delete;

    // The device object of the kind; null while not created.
    std::unique_ptr<GlTexture> texture;  // textures and render targets
    std::unique_ptr<Font> font;
    std::unique_ptr<GlVertexBuffer> vertexBuffer;

    // The key of the kind. Texture names are kept exactly as the holder wrote them.
    std::string name;
    // A texture made in code: created from these pixels, never from a file.
    std::shared_ptr<const Image> pixels;
    FontKey fontKey;
    VertexBufferKey vertexBufferKey;
    RenderTargetKey renderTarget;

    ResourceKind kind = RESOURCE_TEXTURE;
    bool created = false;
    int count = 1;
};
