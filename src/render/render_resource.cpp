#include "render/render_resource.h"

#include "platform/gl_device.h"
#include "render/font.h"

bool FontKeyEquals(const FontKey& a, const FontKey& b) {
    return a.scale == b.scale && a.imagePath == b.imagePath && a.metricsPath == b.metricsPath;
}

RenderResource::RenderResource() = default;

RenderResource::~RenderResource() {
    // The depth surface and the level-0 pointer go before the texture that owns the surface.
    renderTarget.depthStencil.reset();
    renderTarget.surface = nullptr;
}
