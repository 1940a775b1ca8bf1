#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/matrix.h"
#include "render/float_rect.h"
#include "render/vertex_formats.h"

struct RenderResource;

// Side of a light map in pixels; the map covers the light's square of twice its radius.
inline constexpr int LIGHT_MAP_SIZE = 512;
// The falloff image whose alpha is the light's brightness over its square.
inline constexpr const char* LIGHT_FALLOFF_TEXTURE = "engine/flare.dds";
// Occluders are level blocks: convex polygons of 3 to 8 vertices.
inline constexpr int MIN_OCCLUDER_VERTICES = 3;
inline constexpr int MAX_OCCLUDER_VERTICES = 8;

// A point light of the renderer's light list. Its creator fills every field and owns the light
// map record.
struct Light {
    float x = 0;
    float y = 0;
    float radius = 0;
    uint32_t color = 0;  // ARGB; the alpha byte is not used
    uint8_t enabled = 0;
    RenderResource* lightMap = nullptr;  // render target of LIGHT_MAP_SIZE squared
    // Set while the map does not show this light yet: a new light's map is drawn once, with the
    // others after the level has loaded, or at the latest before it is first composited.
    bool mapStale = true;
    // Where the map was last drawn for, so a rebuild sees a moved, resized or switched light.
    float drawnX = 0, drawnY = 0, drawnRadius = 0;
    uint8_t drawnEnabled = 0;
};

// A shadow-casting polygon. It reads its creator's vertex array in place, so it always sees the
// block's current outline.
struct Occluder {
    const Vector2* vertices = nullptr;
    int vertexCount = 0;
    uint8_t active = 1;
    uint8_t castsShadow = 0;
    Matrix transform;  // identity; applied to the vertices before use
    // The outline the light maps were last rebuilt with (drawnCount 0: it cast no shadow then),
    // so a rebuild redraws only the maps a moved, added or removed shadow touches.
    Vector2 drawnVertices[MAX_OCCLUDER_VERTICES] = {};
    int drawnCount = 0;
};

using LightList = std::vector<std::unique_ptr<Light>>;
using OccluderList = std::vector<std::unique_ptr<Occluder>>;

// Each vertex (x, y, 0, 1) times the occluder's transform, written to `out` in order; returns the
// count written (0 for a count outside 3..8).
int TransformOccluderVertices(const Occluder& occluder, Vector2* out);

// True when segment P-L and segment A-B cross; touching end points count, parallel segments never
// do.
bool SegmentsIntersect(const Vector2& p, const Vector2& l, const Vector2& a, const Vector2& b);

// True when the polygon's bounding box overlaps the rectangle, touching edges included.
bool PolygonOverlapsRect(const Vector2* points, int count, const FloatRect& rect);

// The shadow strip of a convex polygon lit from (lightX, lightY): the chain of vertices on the far
// side of the polygon, each followed by its copy pushed `radius` times its distance from the light
// beyond it. Writes at most 2 x (count + 1) vertices and returns the strip's triangle count; 0
// when the light sees every edge from the same side (it lies inside) or the count is outside 3..8.
int BuildShadowStrip(const Vector2* points, int count, float radius, ColoredVertex* out, float lightX, float lightY);

// The light colour at a world point: every light whose radius reaches it and whose line to it no
// casting occluder crosses adds its colour times 1 - distance / radius. Alpha is 255 when any
// light counts, else 0.
uint32_t ComputeLightColorAt(const LightList& lights, const OccluderList& occluders, float x, float y);
