#pragma once

#include <cstdint>

#include "platform/device_types.h"

// The vertex layouts the drawing code sends to the device; each matches its format's byte size.

struct TexturedVertex {
    float x, y, z;
    float u, v;
};
inline constexpr uint32_t TEXTURED_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_TEX1;

struct ColoredVertex {
    float x, y, z;
    uint32_t color;  // ARGB
};
inline constexpr uint32_t COLORED_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Already in back-buffer pixels.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
};
inline constexpr uint32_t SCREEN_VERTEX_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

struct TextVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
inline constexpr uint32_t TEXT_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A point sprite; the size is a fraction of the viewport height.
struct ParticleVertex {
    float x, y, z;
    float size;
    uint32_t color;
};
inline constexpr uint32_t PARTICLE_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;

static_assert(sizeof(TexturedVertex) == 20 && VertexSizeOf(TEXTURED_VERTEX_FVF) == 20);
static_assert(sizeof(ColoredVertex) == 16 && VertexSizeOf(COLORED_VERTEX_FVF) == 16);
static_assert(sizeof(ScreenVertex) == 20 && VertexSizeOf(SCREEN_VERTEX_FVF) == 20);
static_assert(sizeof(TextVertex) == 24 && VertexSizeOf(TEXT_VERTEX_FVF) == 24);
static_assert(sizeof(ParticleVertex) == 20 && VertexSizeOf(PARTICLE_VERTEX_FVF) == 20);
