#pragma once

#include <cstdint>
#include <string>

#include "platform/rect.h"
#include "render/float_rect.h"

struct RenderResource;

// The drawing operations the widgets use, each the renderer's (or its default font's) operation of
// the same name. The game draws through RendererCanvas; tests put a recording canvas in its place.
class GuiCanvas {
public:
    virtual ~GuiCanvas() = default;

    // Texture records of the renderer's cache, shared by file name and counted.
    virtual RenderResource* LoadTexture(const std::string& fileName) = 0;
    virtual void CreateResource(RenderResource* record) = 0;
    // Drops one reference; the holder's pointer becomes null when the record is freed.
    virtual void ReleaseResource(RenderResource*& record) = 0;
    // Destroys the record's texture, gives the record a new file name in place (every holder of the
    // record sees the new image) and creates it again.
    virtual void ReplaceTextureFile(RenderResource* record, const std::string& fileName) = 0;

    // Alpha test and alpha blending on, for the whole GUI pass.
    virtual void BeginGui() = 0;
    virtual void SetScissorRect(const IntRect& rect) = 0;
    virtual void DisableScissor() = 0;

    virtual void DrawTexturedRect(RenderResource* texture, const FloatRect& rect) = 0;
    virtual void DrawTexturedRectUV(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture) = 0;
    virtual void DrawSpriteFrame(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture,
                                 int frame) = 0;
    virtual void DrawNineSlice(RenderResource* texture, const FloatRect& rect, float border, float borderSize) = 0;
    virtual void DrawColorRect(const FloatRect& rect, uint32_t colour) = 0;
    virtual void DrawColorQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                               uint32_t colour) = 0;
    // Text with the renderer's default font.
    virtual void DrawTextInRect(const std::string& text, uint32_t colour, int flags, const FloatRect& rect) = 0;
    virtual void DrawString(uint32_t colour, const std::string& text, float x, float y) = 0;
};
