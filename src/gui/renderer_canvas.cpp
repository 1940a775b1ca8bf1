/*
 * Passes the widgets' texture and drawing calls on to the renderer. It adds null checks, so a
 * widget without a texture, or text without a usable font, is simply not drawn. Text goes through
 * the default font, which is asked for on each call and not kept.
 */
#include "gui/renderer_canvas.h"

#include "platform/gl_device.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"

RenderResource* RendererCanvas::LoadTexture(const std::string& fileName) { return renderer_->LoadTexture(fileName); }

void RendererCanvas::CreateResource(RenderResource* record) { renderer_->CreateResource(record); }

void RendererCanvas::ReleaseResource(RenderResource*& record) {
    // Widget destructors may pass a pointer that never received a record.
    if (record) renderer_->ReleaseResource(record);
}

void RendererCanvas::ReplaceTextureFile(RenderResource* record, const std::string& fileName) {
    // The record must not be null here. The old texture is destroyed before the rename and the new
    // one created after it, so that it is made under the new name; a record not yet created skips
    // the first step.
    if (record->created) renderer_->DestroyResource(record);
    record->name = fileName;
    renderer_->CreateResource(record);
}

// GuiManager::Render calls this once before the first root, and the states are not restored here.
void RendererCanvas::BeginGui() {
    GlDevice& device = *renderer_->GetDevice();
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
}

void RendererCanvas::SetScissorRect(const IntRect& rect) { renderer_->SetScissorRect(rect); }

void RendererCanvas::DisableScissor() { renderer_->GetDevice()->SetRenderState(D3DRS_SCISSORTESTENABLE, 0); }

void RendererCanvas::DrawTexturedRect(RenderResource* texture, const FloatRect& rect) {
    if (texture) renderer_->DrawTexturedRect(texture, &rect);
}

void RendererCanvas::DrawTexturedRectUV(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture) {
    if (texture) renderer_->DrawTexturedRectUV(&rect, &textureRect, texture);
}

void RendererCanvas::DrawSpriteFrame(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture,
                                     int frame) {
    if (texture) renderer_->DrawSpriteFrame(&rect, &textureRect, texture, frame);
}

void RendererCanvas::DrawNineSlice(RenderResource* texture, const FloatRect& rect, float border, float borderSize) {
    if (texture) renderer_->DrawNineSlice(texture, &rect, border, borderSize);
}

void RendererCanvas::DrawColorRect(const FloatRect& rect, uint32_t colour) { renderer_->DrawColorRect(rect, colour); }

void RendererCanvas::DrawColorQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                   uint32_t colour) {
    renderer_->DrawColorQuad(x1, y1, x2, y2, x3, y3, x4, y4, colour);
}

Font* RendererCanvas::DefaultFont() {
    return renderer_->UsableDefaultFont();
}

void RendererCanvas::DrawTextInRect(const std::string& text, uint32_t colour, int flags, const FloatRect& rect) {
    // The font can be null, in which case the text is skipped.
    if (Font* font = DefaultFont()) font->DrawTextInRect(text, colour, flags, rect);
}

void RendererCanvas::DrawString(uint32_t colour, const std::string& text, float x, float y) {
    if (Font* font = DefaultFont()) font->DrawString(colour, text, x, y);
}
