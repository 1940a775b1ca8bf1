// Feeds arbitrary bytes to the font-metrics parser, then keeps the sizes inside an image whose
// size the first two bytes choose: every glyph quad then lies inside the image's size at scale 1
// and its texture rectangle is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render/font_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontMetrics metrics = ParseFontMetrics(data, size);
    const float imageWidth = size > 0 ? float(1u << (data[0] % 13)) : 256.0f;
    const float imageHeight = size > 1 ? float(1u << (data[1] % 13)) : 256.0f;
    ClampFontMetricsToImage(metrics, imageWidth, imageHeight);
    if (!(metrics.textureWidth >= 0 && metrics.textureWidth <= imageWidth)) __builtin_trap();
    if (!(metrics.textureHeight >= 0 && metrics.textureHeight <= imageHeight)) __builtin_trap();
    for (int code = 0; code < 256; ++code) {
        const GlyphQuad q = MakeGlyphQuad(metrics, 1.0f, static_cast<unsigned char>(code), 0, 0);
        if (!(q.right >= 0 && q.right <= imageWidth && q.bottom >= 0 && q.bottom <= imageHeight)) __builtin_trap();
        if (!std::isfinite(q.u1) || !std::isfinite(q.v1)) __builtin_trap();
    }
    return 0;
}
