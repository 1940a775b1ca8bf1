// The renderer's resource cache: every device object lives in a record that can make it again
// from its key, so all of them can be dropped and rebuilt around a device reset.

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/fatal_error.h"
#include "platform/frame_timer.h"
#include "platform/gl_device.h"
#include "platform/image_loader.h"
#include "platform/image_prefetch.h"
#include "platform/texture_loader.h"
#include "render/font.h"
#include "render/renderer.h"

// Separates asking for a device object from making it. The load methods find a matching record and
// raise its count, or append a new one through AddResource, without touching the device.
// CreateResource later builds the object from what the record holds, and DestroyResource frees it
// but keeps the record, so holders' pointers stay good across a device reset. Each load or add
// needs one matching ReleaseResource, which removes the record when its count runs out.
RenderResource* Renderer::FindResource(const RenderResource& key, ResourceKind kind) const {
    for (const auto& record : cache_) {
        if (record->kind != kind) continue;
        // Names compare exactly, letter case included.
        if (kind == RESOURCE_TEXTURE && record->name == key.name) return record.get();
        if (kind == RESOURCE_FONT && FontKeyEquals(record->fontKey, key.fontKey)) return record.get();
    }
    return nullptr;
}

// Opens no file: the name is only stored, and the image is read when CreateResource runs. A second
// request for the same name shares the first record.
RenderResource* Renderer::LoadTexture(const std::string& fileName) {
    RenderResource key;
    key.name = fileName;
    if (RenderResource* found = FindResource(key, RESOURCE_TEXTURE)) {
        ++found->count;
        return found;
    }
    auto record = std::make_unique<RenderResource>();
    record->kind = RESOURCE_TEXTURE;
    record->name = fileName;
    return AddResource(std::move(record));
}

RenderResource* Renderer::LoadStandInTexture() {
    for (const auto& record : cache_) {
        // The pixels test tells the generated picture from a record that would be read from a
        // file.
        if (record->kind == RESOURCE_TEXTURE && record->pixels && record->name == STAND_IN_TEXTURE_NAME) {
            ++record->count;
            return record.get();
        }
    }
    // Four squares, two of each colour, so the missing picture is plain to see and tiles.
    auto image = std::make_shared<Image>();
    image->width = image->height = STAND_IN_TEXTURE_SIDE;
    image->pixels.resize(size_t(STAND_IN_TEXTURE_SIDE) * STAND_IN_TEXTURE_SIDE);
    // With a side of 8, half is 4: pixels (1,1) and (5,5) get colour A, while (5,1) and (1,5) get
    // colour B.
    const uint32_t half = STAND_IN_TEXTURE_SIDE / 2;
    for (uint32_t y = 0; y < STAND_IN_TEXTURE_SIDE; ++y)
        for (uint32_t x = 0; x < STAND_IN_TEXTURE_SIDE; ++x)
            image->pixels[size_t(y) * STAND_IN_TEXTURE_SIDE + x] =
                ((x < half) == (y < half)) ? STAND_IN_COLOR_A : STAND_IN_COLOR_B;
    auto record = std::make_unique<RenderResource>();
    record->kind = RESOURCE_TEXTURE;
    record->name = STAND_IN_TEXTURE_NAME;
    // The pixels stay with the record, since no file exists to make this texture from again.
    record->pixels = std::move(image);
    return AddResource(std::move(record));
}

RenderResource* Renderer::LoadFont(float scale, const std::string& imagePath, const std::string& metricsPath) {
    RenderResource key;
    key.fontKey = FontKey{scale, imagePath, metricsPath};
    if (RenderResource* found = FindResource(key, RESOURCE_FONT)) {
        ++found->count;
        return found;
    }
    auto record = std::make_unique<RenderResource>();
    record->kind = RESOURCE_FONT;
    record->fontKey = key.fontKey;
    return AddResource(std::move(record));
}

// Takes ownership and does not look for duplicates, so each vertex buffer added has a record of
// its own. The returned pointer survives growth of the cache, because only the owning pointers
// move, not the records.
RenderResource* Renderer::AddResource(std::unique_ptr<RenderResource> record) {
    record->count = 1;
    record->created = false;
    cache_.push_back(std::move(record));
    return cache_.back().get();
}

void Renderer::CreateResource(RenderResource* record) {
    timer_.BeginLoadTimer();
    // A created record is left as it is, so a changed key takes effect only after DestroyResource.
    if (!record || record->created) return;
    DeviceResult result = D3D_OK;
    char text[160];
    switch (record->kind) {
    case RESOURCE_TEXTURE: {
        Image prefetched;
        // The record's own pixels come first and are passed without being moved from, as the next
        // rebuild needs them. A prefetched image is used up here, so a later rebuild needs another
        // one or reads the file.
        if (record->pixels)
            record->texture = CreateTextureFromImage(*device_, *record->pixels, 0, result);
        else if (config_.imagePrefetch && config_.imagePrefetch->Take(record->name, COLOR_KEY_MAGENTA, prefetched))
            record->texture = CreateTextureFromImage(*device_, std::move(prefetched), 0, result);
        else
            record->texture = CreateTextureFromFileEx(*device_, record->name, 0, COLOR_KEY_MAGENTA, result);
        if (!record->texture) ShowFatalError(window_, "Failed creating '" + record->name + "' texture");
        break;
    }
    case RESOURCE_FONT:
        record->font = std::make_unique<Font>(record->fontKey.metricsPath, device_.get(), record->fontKey.imagePath,
                                              record->fontKey.scale);
        break;
    case RESOURCE_VERTEX_BUFFER: {
        const VertexBufferKey& key = record->vertexBufferKey;
        record->vertexBuffer = device_->CreateVertexBuffer(key.length, key.usage, key.fvf, key.pool, result);
        // A created record always has its buffer: the holders lock it without asking.
        if (!record->vertexBuffer) ShowFatalError(window_, "Failed creating vertex buffer");
        break;
    }
    case RESOURCE_RENDER_TARGET: {
        // Not const: the key holds the size and format to build from, and also receives the depth
        // surface and the colour surface made below.
        RenderTargetKey& key = record->renderTarget;
        record->texture = device_->CreateTexture(key.width, key.height, 1, D3DUSAGE_RENDERTARGET, key.format,
                                                 D3DPOOL_DEFAULT, result);
        if (!record->texture) {
            std::snprintf(text, sizeof text, "Failed creating %d x %d format %d render target", int(key.width),
                          int(key.height), int(key.format));
            ShowFatalError(window_, text);
        }
        // The depth surface takes the same width and height as the colour texture it is used with.
        key.depthStencil = device_->CreateDepthStencilSurface(key.width, key.height, D3DFMT_D16, result);
        if (!key.depthStencil) {
            std::snprintf(text, sizeof text, "Failed creating %d x %d format D3DFMT_D16 depth stencil surface",
                          int(key.width), int(key.height));
            ShowFatalError(window_, text);
        }
        key.surface = record->texture->GetSurfaceLevel0();
        break;
    }
    // An unknown kind builds nothing and stays marked as not created.
    default: timer_.ExcludeLoadTime(); return;
    }
    record->created = true;
    timer_.ExcludeLoadTime();
}

// Frees the device objects only. Name, key, pixels and count remain, which is all CreateResource
// needs to build them again.
void Renderer::DestroyResource(RenderResource* record) {
    if (!record) return;
    switch (record->kind) {
    case RESOURCE_TEXTURE: record->texture.reset(); break;
    case RESOURCE_FONT: record->font.reset(); break;
    case RESOURCE_VERTEX_BUFFER: record->vertexBuffer.reset(); break;
    case RESOURCE_RENDER_TARGET:
        record->renderTarget.depthStencil.reset();
        // Cleared before the texture goes, because it refers to that texture's level 0.
        record->renderTarget.surface = nullptr;
        record->texture.reset();
        break;
    default: return;
    }
    record->created = false;
}

void Renderer::ReleaseResource(RenderResource*& holder) {
    if (!holder) return;
    auto it = std::find_if(cache_.begin(), cache_.end(), [&](const auto& r) { return r.get() == holder; });
    // A record that is not in the cache is not ours to count down.
    if (it == cache_.end()) return;
    // With a count of 2, the first release stops here and the other holder keeps a working record.
    if (--holder->count > 0) return;
    if (holder->created) DestroyResource(holder);
    cache_.erase(it);
    // The erase has freed the record, so the caller's own pointer is cleared through the
    // reference.
    holder = nullptr;
}

// The records and their counts stay in the cache, ready for CreateAllResources.
void Renderer::DestroyAllResources() {
    for (const auto& record : cache_)
        if (record->created) DestroyResource(record.get());
}

void Renderer::CreateAllResources() {
    // In cache order, created before or not.
    for (size_t i = 0; i < cache_.size(); ++i) CreateResource(cache_[i].get());
}
