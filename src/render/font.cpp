/*
 * Draws text as textured quads, one draw call per character. The constructor reads the metrics,
 * loads the image, limits the metrics to it and turns its pixels into an opacity mask; without a
 * device or an image the later steps are left out. Both text methods advance a pen from glyph to
 * glyph and enclose their drawing in BeginDraw and EndDraw, which change the device's texture and
 * vertex format.
 */
#include "render/font.h"

#include <algorithm>

#include "platform/gl_device.h"
#include "platform/image_loader.h"
#include "platform/message_box.h"
#include "platform/texture_loader.h"
#include "render/vertex_formats.h"

Font::Font(const std::string& metricsPath, GlDevice* device, const std::string& imagePath, float scale)
    : device_(device), scale_(scale) {
    if (!ReadFontMetrics(metricsPath, metrics_))
        ShowMessageBox(nullptr, metricsPath, "Bad Font Data!", MESSAGE_ICON_ERROR);
    // The metrics are already read here, so a font without a device can still report them.
    if (!device_) return;
    DeviceResult result = D3D_OK;
    texture_ = CreateTextureFromFileEx(*device_, imagePath, 1, COLOR_KEY_MAGENTA, result);
    if (!texture_) return;
    // Must precede PrepareTexture, which takes its pixel range from these sizes. Metrics claiming
    // a width of 512 for a 256-pixel image become 256.
    ClampFontMetricsToImage(metrics_, static_cast<float>(texture_->GetWidth()), static_cast<float>(texture_->GetHeight()));
    PrepareTexture();
}

// Defined here because the header only forward-declares GlTexture, and unique_ptr needs the
// complete type to delete it.
Font::~Font() = default;

void Font::PrepareTexture() {
    // The texture is always 32-bit ARGB. Only the part both the metrics and the texture cover is
    // touched; without positive sizes from the metrics nothing is.
    const int64_t width = std::min<int64_t>(int64_t(metrics_.textureWidth), texture_->GetWidth());
    const int64_t height = std::min<int64_t>(int64_t(metrics_.textureHeight), texture_->GetHeight());
    if (width <= 0 || height <= 0) return;
    int pitch = 0;
    uint32_t* pixels = texture_->LockRect(pitch);
    if (!pixels) return;
    // The pitch counts bytes and may exceed the visible width: 1024 bytes step 256 pixels.
    const size_t stride = size_t(pitch) / sizeof(uint32_t);
    for (int64_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * stride;
        for (int64_t x = 0; x < width; ++x) {
            // White, with the blue channel as opacity.
            row[x] = (row[x] & 0xFFu) << 24 | 0x00FFFFFFu;
        }
    }
    texture_->UnlockRect();
}

// Changes no device state when it returns false, so EndDraw may follow only a true result, with
// the same previousFvf.
bool Font::BeginDraw(uint32_t& previousFvf) {
    if (!device_ || !texture_) return false;
    previousFvf = device_->GetFVF();
    device_->SetTexture(0, texture_.get());
    device_->SetFVF(TEXT_VERTEX_FVF);
    return true;
}

void Font::EndDraw(uint32_t previousFvf) {
    device_->SetTexture(0, nullptr);
    device_->SetFVF(previousFvf);
}

void Font::DrawGlyph(const GlyphQuad& q, uint32_t color) {
    const TextVertex fan[4] = {
        {q.left, q.top, 0, color, q.u0, q.v0},
        {q.right, q.top, 0, color, q.u1, q.v0},
        {q.right, q.bottom, 0, color, q.u1, q.v1},
        {q.left, q.bottom, 0, color, q.u0, q.v1},
    };
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(TextVertex));
}

void Font::DrawString(uint32_t color, const std::string& text, float x, float y) {
    uint32_t previousFvf = 0;
    if (!BeginDraw(previousFvf)) return;
    // With cell height 16, scale 2 and y 100, the glyphs span 84 to 116.
    const float top = y - metrics_.cellHeight * scale_ / 2;
    float pen = 0;
    for (char c : text) {
        // Plain char may be signed; without the cast, codes above 127 could index the advance
        // table negatively.
        const unsigned char code = static_cast<unsigned char>(c);
        DrawGlyph(MakeGlyphQuad(metrics_, scale_, code, x + pen, top), color);
        pen += metrics_.Advance(code, scale_);
    }
    EndDraw(previousFvf);
}

int Font::DrawTextInRect(const std::string& text, uint32_t color, int flags, const FloatRect& rect) {
    const auto& lines = layout_.LayOut(metrics_, scale_, text, flags, rect);
    uint32_t previousFvf = 0;
    if (lines.empty() || !BeginDraw(previousFvf)) return 0;
    for (const PlacedLine& line : lines) {
        // The pen restarts on each line, whose y is already the glyphs' top edge.
        float pen = 0;
        for (char c : line.text) {
            const unsigned char code = static_cast<unsigned char>(c);
            DrawGlyph(MakeGlyphQuad(metrics_, scale_, code, line.x + pen, line.y), color);
            pen += metrics_.Advance(code, scale_);
        }
    }
    EndDraw(previousFvf);
    return 0;
}
