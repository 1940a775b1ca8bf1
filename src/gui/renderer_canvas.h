/*
 * Lets code that draws through a GuiCanvas reference, as the widgets do, reach the renderer
 * without depending on its type. The object carries no drawing state of its own: the one field is
 * the renderer pointer it was built with.
 */
#pragma once

#include "gui/gui_canvas.h"

class Font;
class Renderer;

// The game's canvas: every operation is the renderer's own (text through its default font).
class RendererCanvas : public GuiCanvas {
public:
    // The pointer is stored unchecked and is not owned, so the renderer has to outlive the canvas.
    explicit RendererCanvas(Renderer* renderer) : renderer_(renderer) {}

    RenderResource* LoadTexture(const std::string& fileName) override;
    void CreateResource(RenderResource* record) override;
    // The record pointer comes by reference, so the call can change the caller's own variable;
    // other copies of that pointer keep their old value.
    void ReleaseResource(RenderResource*& record) override;
    void ReplaceTextureFile(RenderResource* record, const std::string& fileName) override;

    void BeginGui() override;
    void SetScissorRect(const IntRect& rect) override;
    void DisableScissor() override;

    void DrawTexturedRect(RenderResource* texture, const FloatRect& rect) override;
    // Here the texture comes last, after both rectangles, while DrawTexturedRect takes it first.
    void DrawTexturedRectUV(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture) override;
    void DrawSpriteFrame(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture,
                         int frame) override;
    void DrawNineSlice(RenderResource* texture, const FloatRect& rect, float border, float borderSize) override;
    void DrawColorRect(const FloatRect& rect, uint32_t colour) override;
    void DrawColorQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                       uint32_t colour) override;
    void DrawTextInRect(const std::string& text, uint32_t colour, int flags, const FloatRect& rect) override;
    void DrawString(uint32_t colour, const std::string& text, float x, float y) override;

private:
    // The renderer's default font, created on first use.
    Font* DefaultFont();

    Renderer* renderer_;
};
