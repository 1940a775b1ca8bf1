/*
 * Does the geometry and colour arithmetic of 2D lighting without touching the graphics device. An
 * occluder's outline is transformed first; BuildShadowStrip turns such an outline into shadow
 * triangles, while ComputeLightColorAt tests the line from a point to each light in range against
 * the outline's edges. Nothing is kept between calls: results go into the caller's array or the
 * return value.
 */
#include "render/light.h"

#include <algorithm>
#include <cmath>

// The caller's array needs room for vertexCount points, at most MAX_OCCLUDER_VERTICES; a rejected
// occluder leaves it unwritten.
int TransformOccluderVertices(const Occluder& occluder, Vector2* out) {
    if (!occluder.vertices || occluder.vertexCount < MIN_OCCLUDER_VERTICES ||
        occluder.vertexCount > MAX_OCCLUDER_VERTICES)
        return 0;
    for (int i = 0; i < occluder.vertexCount; ++i) {
        const Vector4 p = Vec2Transform(occluder.vertices[i], occluder.transform);
        out[i] = {p.x, p.y};
    }
    return occluder.vertexCount;
}

bool SegmentsIntersect(const Vector2& p, const Vector2& l, const Vector2& a, const Vector2& b) {
    const float den = (p.y - l.y) * (b.x - a.x) - (b.y - a.y) * (p.x - l.x);
    if (den == 0.0f) return false;
    // s is the crossing's position along A to B, t along L to P. For P (0,0), L (4,0), A (1,-1), B
    // (1,3), den is 16, s 0.25 and t 0.75: they cross at (1,0).
    const float s = ((p.x - l.x) * (a.y - l.y) - (p.y - l.y) * (a.x - l.x)) / den;
    const float t = ((b.x - a.x) * (a.y - l.y) - (b.y - a.y) * (a.x - l.x)) / den;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

// A cheap, generous test: a slanted polygon may miss the rectangle although its box overlaps it.
bool PolygonOverlapsRect(const Vector2* points, int count, const FloatRect& rect) {
    if (count <= 0) return false;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return rect.left <= maxX && rect.right >= minX && rect.top <= maxY && rect.bottom >= minY;
}

namespace {

// Whether edge i (from point i to point i + 1) faces away from the light: the far side of a
// polygon in the physics vertex order.
bool EdgeFacesAway(const Vector2* points, int count, int i, float lightX, float lightY) {
    const Vector2& a = points[i % count];
    const Vector2& b = points[(i + 1) % count];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float mx = (a.x + b.x) * 0.5f, my = (a.y + b.y) * 0.5f;
    // The sign tells on which side of the edge the light lies. For the edge (0,0) to (1,0) and a
    // light at (0.5,-5) the result is -5, so the edge faces the light. A light exactly in line
    // with the edge gives 0 and counts as facing away.
    return (lightX - mx) * -dy + (lightY - my) * dx >= 0.0f;
}

}  // namespace

int BuildShadowStrip(const Vector2* points, int count, float radius, ColoredVertex* out, float lightX, float lightY) {
    if (count < MIN_OCCLUDER_VERTICES || count > MAX_OCCLUDER_VERTICES) return 0;
    // The chain starts at the first edge facing away after one that does not, and ends at the
    // first edge not facing away after one that does. Before edge 0 counts as facing away; the
    // scan wraps round once so a chain across edge 0 is found.
    int start = -1, end = -1;
    bool previous = true;
    for (int i = 0; i < 2 * count && (start < 0 || end < 0); ++i) {
        const bool away = EdgeFacesAway(points, count, i, lightX, lightY);
        if (away && !previous && start < 0) start = i % count;
        if (!away && previous && end < 0) end = i % count;
        previous = away;
    }
    if (start < 0 || end < 0) return 0;  // every edge faces the same way
    // Unwraps a chain that runs across point 0. In a square where edges 3 and 0 face away, start
    // is 3 and end 1 becomes 5, giving points 3, 0, 1.
    if (end < start) end += count;

    int written = 0;
    for (int k = start; k <= end; ++k) {
        const Vector2& p = points[k % count];
        out[written++] = {p.x, p.y, 0.0f, 0xFFFFFFFFu};
        // The offset grows with the distance from the light: with the light at the origin and
        // radius 100, (10,0) is pushed to (1010,0).
        out[written++] = {p.x + radius * (p.x - lightX), p.y + radius * (p.y - lightY), 0.0f, 0xFFFFFFFFu};
    }
    // Each chain point gives two vertices, and a strip has two triangles fewer than vertices: 3
    // points, 6 vertices, 4 triangles.
    return 2 * (end - start + 1) - 2;
}

namespace {

bool OccluderBlocks(const Occluder& occluder, const Vector2& point, const Vector2& light) {
    if (!occluder.castsShadow || !occluder.active) return false;
    Vector2 vertices[MAX_OCCLUDER_VERTICES];
    const int count = TransformOccluderVertices(occluder, vertices);
    // The modulo closes the outline with the edge from the last vertex to the first. A rejected
    // outline has count 0 and blocks nothing.
    for (int k = 1; k <= count; ++k)
        if (SegmentsIntersect(point, light, vertices[k - 1], vertices[k % count])) return true;
    return false;
}

// Clamps before packing, so that a sum of several lights cannot spill into the neighbouring
// channel; 0.5 rounds to 128.
uint32_t ChannelByte(float value) {
    if (value <= 0.0f) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

}  // namespace

uint32_t ComputeLightColorAt(const LightList& lights, const OccluderList& occluders, float x, float y) {
    float r = 0, g = 0, b = 0;
    int count = 0;
    const Vector2 point{x, y};
    for (const auto& light : lights) {
        const float dx = x - light->x, dy = y - light->y;
        const float distanceSquared = dx * dx + dy * dy;
        // Comparing squares saves the root for lights out of reach. Radius 0 never passes, which
        // keeps the division below from dividing by 0; the negated form also skips a NaN distance.
        if (!(distanceSquared < light->radius * light->radius)) continue;
        const Vector2 position{light->x, light->y};
        bool blocked = false;
        for (const auto& occluder : occluders)
            if (OccluderBlocks(*occluder, point, position)) {
                blocked = true;
                break;
            }
        if (blocked) continue;
        // At distance 25 from a light of radius 100, f is 0.75, so a red byte of 200 adds 150 /
        // 255.
        const float f = 1.0f - std::sqrt(distanceSquared) / light->radius;
        r += f * float((light->color >> 16) & 0xFF) / 255.0f;
        g += f * float((light->color >> 8) & 0xFF) / 255.0f;
        b += f * float(light->color & 0xFF) / 255.0f;
        ++count;
    }
    // Alpha depends on the count, not the sum, so a black light that reaches the point still gives
    // 255.
    const uint32_t alpha = count >= 1 ? 255u : 0u;
    return alpha << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}
