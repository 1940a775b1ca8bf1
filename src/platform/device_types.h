#pragma once

#include <cstdint>

class MainWindow;

// The vocabulary of the game's graphics device: the render states, formats and results the
// drawing code sets and reads, named as the drawing code names them. The values are this layer's
// own; the OpenGL device translates each state into GL calls when it is applied.

// Results of device calls.
enum DeviceResult : int {
    D3D_OK = 0,
    D3DERR_DEVICELOST,
    D3DERR_DEVICENOTRESET,
    D3DERR_OUTOFVIDEOMEMORY,
    D3DERR_NOTAVAILABLE,
    D3DERR_INVALIDCALL,
    D3DERR_DRIVERINTERNALERROR,  // any other failure
};

enum RenderStateType : int {
    D3DRS_ZENABLE,
    D3DRS_ZWRITEENABLE,
    D3DRS_ZFUNC,
    D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAFUNC,
    D3DRS_ALPHAREF,
    D3DRS_ALPHABLENDENABLE,
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_CULLMODE,
    D3DRS_LIGHTING,
    D3DRS_AMBIENT,
    D3DRS_COLORVERTEX,
    D3DRS_POINTSPRITEENABLE,
    D3DRS_POINTSCALEENABLE,
    D3DRS_POINTSIZE,
    D3DRS_POINTSIZE_MIN,
    D3DRS_POINTSIZE_MAX,
    D3DRS_SCISSORTESTENABLE,
    D3DRS_COLORWRITEENABLE,
    D3DRS_STATE_COUNT,
};

enum CompareFunc : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS,
    D3DCMP_EQUAL,
    D3DCMP_LESSEQUAL,
    D3DCMP_GREATER,
    D3DCMP_NOTEQUAL,
    D3DCMP_GREATEREQUAL,
    D3DCMP_ALWAYS,
};

enum BlendFactor : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE,
    D3DBLEND_SRCCOLOR,
    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,
    D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA,
    D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,
    D3DBLEND_INVDESTCOLOR,
};

enum CullMode : uint32_t {
    D3DCULL_NONE = 1,
    D3DCULL_CW,
    D3DCULL_CCW,
};

enum ColorWriteBits : uint32_t {
    D3DCOLORWRITEENABLE_RED = 1u << 0,
    D3DCOLORWRITEENABLE_GREEN = 1u << 1,
    D3DCOLORWRITEENABLE_BLUE = 1u << 2,
    D3DCOLORWRITEENABLE_ALPHA = 1u << 3,
    D3DCOLORWRITEENABLE_ALL = 0xFu,
};

enum TransformType : int {
    D3DTS_WORLD,
    D3DTS_VIEW,
    D3DTS_PROJECTION,
    D3DTS_COUNT,
};

enum SamplerStateType : int {
    D3DSAMP_ADDRESSU,
    D3DSAMP_ADDRESSV,
    D3DSAMP_BORDERCOLOR,
    D3DSAMP_MAGFILTER,
    D3DSAMP_MINFILTER,
    D3DSAMP_MIPFILTER,
    D3DSAMP_STATE_COUNT,
};

enum TextureAddress : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR,
    D3DTADDRESS_CLAMP,
    D3DTADDRESS_BORDER,
};

enum TextureFilter : uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT,
    D3DTEXF_LINEAR,
};

// Vertex format bits; a format is an OR of them, and its vertex holds the fields in this order.
enum VertexFormatBits : uint32_t {
    D3DFVF_XYZ = 0x002,     // 3 floats
    D3DFVF_XYZRHW = 0x004,  // 4 floats: pixel position, depth, reciprocal w
    D3DFVF_PSIZE = 0x020,   // 1 float
    D3DFVF_DIFFUSE = 0x040, // 32-bit ARGB
    D3DFVF_TEX1 = 0x100,    // 2 floats
};

enum PrimitiveType : int {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST,
    D3DPT_LINESTRIP,
    D3DPT_TRIANGLELIST,
    D3DPT_TRIANGLESTRIP,
    D3DPT_TRIANGLEFAN,
};

enum SurfaceFormat : int {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
};

enum MemoryPool : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
};

enum UsageBits : uint32_t {
    D3DUSAGE_RENDERTARGET = 0x001,
    D3DUSAGE_WRITEONLY = 0x008,
    D3DUSAGE_POINTS = 0x040,
    D3DUSAGE_DYNAMIC = 0x200,
};

enum LockBits : uint32_t {
    D3DLOCK_DISCARD = 0x2000,
};

enum ClearBits : uint32_t {
    D3DCLEAR_TARGET = 1,
    D3DCLEAR_ZBUFFER = 2,
    D3DCLEAR_STENCIL = 4,
};

enum CreateBits : uint32_t {
    D3DCREATE_FPU_PRESERVE = 0x02,
    D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40,
    D3DCREATE_MIXED_VERTEXPROCESSING = 0x80,
};

enum SwapEffect : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
};

enum PresentInterval : uint32_t {
    D3DPRESENT_INTERVAL_DEFAULT = 0,
    D3DPRESENT_INTERVAL_ONE = 1,
    D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};

// How the back buffer is made and presented.
struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    SurfaceFormat backBufferFormat = D3DFMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    uint32_t multiSampleType = 0;
    SwapEffect swapEffect = D3DSWAPEFFECT_DISCARD;
    MainWindow* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    SurfaceFormat autoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

// The lighting material: with no light enabled only `ambient` (times D3DRS_AMBIENT) matters.
struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

// Byte size of one vertex of a format.
constexpr uint32_t VertexSizeOf(uint32_t fvf) {
    uint32_t size = 0;
    if (fvf & D3DFVF_XYZ) size += 12;
    if (fvf & D3DFVF_XYZRHW) size += 16;
    if (fvf & D3DFVF_PSIZE) size += 4;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_TEX1) size += 8;
    return size;
}
