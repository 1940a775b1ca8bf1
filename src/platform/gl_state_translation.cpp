/*
 * Maps Direct3D-style blend, compare, address, primitive and filter values to OpenGL enums, and
 * does the vertex count and colour arithmetic beside them. The functions keep no state and make no
 * GL call. The enum switches report no error: a value without a case of its own takes the default,
 * so callers get a valid enum for any input.
 */
#include "platform/gl_state_translation.h"

#include <GL/glcorearb.h>

unsigned BlendFactorToGl(uint32_t factor) {
    switch (factor) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

unsigned CompareToGl(uint32_t func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    // D3DCMP_ALWAYS has no case of its own and lands here with unknown values.
    default: return GL_ALWAYS;
    }
}

int AddressToGl(uint32_t mode) {
    switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

unsigned PrimitiveToGl(PrimitiveType type) {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    // Fans share the default with unknown types, while VertexCount lists fans and gives unknown
    // types 0.
    default: return GL_TRIANGLE_FAN;
    }
}

int MinFilterToGl(uint32_t minFilter, uint32_t mipFilter) {
    const bool linear = minFilter == D3DTEXF_LINEAR;
    // Any min filter but LINEAR counts as nearest. A mip filter that is neither POINT nor LINEAR
    // falls through to the last line, which samples without mipmaps.
    if (mipFilter == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mipFilter == D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

uint64_t VertexCount(PrimitiveType type, uint32_t count) {
    switch (type) {
    case D3DPT_POINTLIST: return count;
    // The ull constants widen the sum before it can wrap: 3,000,000,000 lines give 6,000,000,000
    // vertices. Strips and fans share vertices, so 4 triangles take 12 as a list but 6 as a strip.
    case D3DPT_LINELIST: return 2ull * count;
    case D3DPT_LINESTRIP: return count + 1ull;
    case D3DPT_TRIANGLELIST: return 3ull * count;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2ull;
    default: return 0;
    }
}

void ArgbToFloats(uint32_t argb, float out[4]) {
    // 0x80FF4000 gives 1.0, 0.251, 0.0 and 0.502. Alpha needs no mask, as the unsigned shift
    // leaves only the top byte.
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}
