#include "gui/renderer_canvas.h"

#include "render/render_resource.h"
#include "render/renderer.h"

// The renderer does not draw yet: the records are kept so that holders work unchanged once it does.

RenderResource* RendererCanvas::LoadTexture(const std::string&) { return nullptr; }
void RendererCanvas::CreateResource(RenderResource*) {}
void RendererCanvas::ReleaseResource(RenderResource*& record) { record = nullptr; }
void RendererCanvas::ReplaceTextureFile(RenderResource*, const std::string&) {}

void RendererCanvas::BeginGui() {}
void RendererCanvas::SetScissorRect(const IntRect&) {}
void RendererCanvas::DisableScissor() {}

void RendererCanvas::DrawTexturedRect(RenderResource*, const FloatRect&) {}
void RendererCanvas::DrawTexturedRectUV(const FloatRect&, const FloatRect&, RenderResource*) {}
void RendererCanvas::DrawSpriteFrame(const FloatRect&, const FloatRect&, RenderResource*, int) {}
void RendererCanvas::DrawNineSlice(RenderResource*, const FloatRect&, float, float) {}
void RendererCanvas::DrawColorRect(const FloatRect&, uint32_t) {}
void RendererCanvas::DrawColorQuad(float, float, float, float, float, float, float, float, uint32_t) {}
void RendererCanvas::DrawTextInRect(const std::string&, uint32_t, int, const FloatRect&) {}
void RendererCanvas::DrawString(uint32_t, const std::string&, float, float) {}
