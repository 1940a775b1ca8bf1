#include <algorithm>
#include <cmath>

#include "platform/gl_device.h"
#include "render/renderer.h"

Light* Renderer::AddLight() {
    lights_.push_back(std::make_unique<Light>());
    return lights_.back().get();
}

void Renderer::RemoveLight(Light* light) {
    auto it = std::find_if(lights_.begin(), lights_.end(), [&](const auto& l) { return l.get() == light; });
    if (it != lights_.end()) lights_.erase(it);
}

Occluder* Renderer::AddOccluder(const Vector2* vertices, int count, bool castsShadow) {
    auto occluder = std::make_unique<Occluder>();
    occluder->vertices = vertices;
    occluder->vertexCount = count;
    occluder->active = 1;
    occluder->castsShadow = castsShadow ? 1 : 0;
    occluders_.push_back(std::move(occluder));
    return occluders_.back().get();
}

void Renderer::RemoveOccluder(Occluder* occluder) {
    auto it = std::find_if(occluders_.begin(), occluders_.end(), [&](const auto& o) { return o.get() == occluder; });
    if (it == occluders_.end()) return;
    // Its shadow leaves the maps it was drawn into at the next rebuild.
    if (occluder->drawnCount > 0) changedShadows_.push_back(BoundsOf(occluder->drawnVertices, occluder->drawnCount));
    occluders_.erase(it);
}

int Renderer::TransformOccluder(const Occluder* occluder, Vector2* out) const {
    return occluder ? TransformOccluderVertices(*occluder, out) : 0;
}

uint32_t Renderer::GetLightColorAt(float x, float y) const { return ComputeLightColorAt(lights_, occluders_, x, y); }

FloatRect Renderer::BoundsOf(const Vector2* points, int count) {
    FloatRect r{points[0].x, points[0].x, points[0].y, points[0].y};
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.right = std::max(r.right, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    return r;
}

void Renderer::RebuildLightMaps() {
    // The shadows that changed since the maps were drawn: each occluder's outline against the one
    // it was last drawn with, plus those removed since.
    std::vector<FloatRect>& changed = changedShadows_;
    Vector2 points[MAX_OCCLUDER_VERTICES];
    for (const auto& occluder : occluders_) {
        const bool casts = occluder->castsShadow == 1 && occluder->active == 1;
        const int count = casts ? TransformOccluder(occluder.get(), points) : 0;
        const bool same = count == occluder->drawnCount &&
                          std::equal(points, points + count, occluder->drawnVertices,
                                     [](const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; });
        if (same) continue;
        if (occluder->drawnCount > 0) changed.push_back(BoundsOf(occluder->drawnVertices, occluder->drawnCount));
        if (count > 0) changed.push_back(BoundsOf(points, count));
        std::copy(points, points + count, occluder->drawnVertices);
        occluder->drawnCount = count;
    }
    // A map is drawn again when its light changed or a changed shadow touches its square (a shadow
    // reaches into the square only from an occluder inside it).
    for (const auto& light : lights_) {
        bool redraw = light->mapStale || light->drawnX != light->x || light->drawnY != light->y ||
                      light->drawnRadius != light->radius || light->drawnEnabled != light->enabled;
        const FloatRect square{light->x - light->radius, light->x + light->radius, light->y - light->radius,
                               light->y + light->radius};
        for (size_t i = 0; i < changed.size() && !redraw; ++i)
            redraw = changed[i].left <= square.right && changed[i].right >= square.left &&
                     changed[i].top <= square.bottom && changed[i].bottom >= square.top;
        if (redraw) RenderLightMap(light.get());
    }
    changed.clear();
}

void Renderer::RenderLightMapKeepingCamera(Light* light) {
    // The map is drawn in the middle of someone else's pass: the camera they set comes back.
    const int mode = cameraMode_;
    const Camera world = worldCamera_;
    RenderLightMap(light);
    SetCameraMode(CAMERA_WORLD);
    SetWorldCameraCenter(world.x, world.y);
    SetWorldViewSize(world.w, world.h);
    SetCameraMode(mode);
}

void Renderer::RenderLightMap(Light* light) {
    // A light without a render target has nowhere to draw; clearing would hit the back buffer.
    RenderResource* map = light ? light->lightMap : nullptr;
    if (!map || map->kind != RESOURCE_RENDER_TARGET) return;
    if (!map->created) CreateResource(map);
    if (!map->renderTarget.surface) return;
    ++lightMapsRendered_;
    light->mapStale = false;
    light->drawnX = light->x;
    light->drawnY = light->y;
    light->drawnRadius = light->radius;
    light->drawnEnabled = light->enabled;
    GlDevice& d = *device_;
    // The whole map is drawn, even in the middle of a scissored pass.
    const uint32_t scissorOn = d.GetRenderState(D3DRS_SCISSORTESTENABLE);
    d.SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    d.SetRenderTarget(0, map->renderTarget.surface);
    d.SetDepthStencilSurface(map->renderTarget.depthStencil.get());
    d.Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000u, 1.0f, 0);

    if (light->enabled) {
        const float r = light->radius;
        SetCameraMode(CAMERA_WORLD);
        SetWorldViewSize(2 * r, 2 * r);
        const uint32_t zEnable = d.GetRenderState(D3DRS_ZENABLE), zFunc = d.GetRenderState(D3DRS_ZFUNC),
                       zWrite = d.GetRenderState(D3DRS_ZWRITEENABLE),
                       alphaTest = d.GetRenderState(D3DRS_ALPHATESTENABLE);
        // No alpha test, whatever the pass the map is drawn in: the shadows are opaque, and a
        // falloff texel it would drop writes the 0 the clear left. A draw that cannot be
        // dropped is shaded after its depth test.
        d.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        // Only alpha is written: first the falloff over the whole map...
        d.SetRenderState(D3DRS_ZENABLE, 0);
        d.SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALPHA);
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        SetWorldCameraCenter(r, r);
        const FloatRect square{0, 2 * r, 0, 2 * r};
        DrawTexturedRect(falloff_, &square);
        // ...then, with both factors zero, every occluder and its shadow as alpha 0.
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        d.SetTexture(0, nullptr);
        d.SetFVF(COLORED_VERTEX_FVF);
        SetWorldCameraCenter(light->x, light->y);
        // Both factors zero write alpha 0 whatever the order, so the blocks go first and the strips
        // after, each kind joined into one draw by the device; and a pixel already in shadow needs
        // no second one, so the depth test turns the later ones away before they are shaded. An
        // occluder outside the light's square casts no shadow into it: its shadow lies further
        // out along the rays from the light.
        d.SetRenderState(D3DRS_ZENABLE, 1);
        d.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        d.SetRenderState(D3DRS_ZWRITEENABLE, 1);
        const FloatRect reach{light->x - r, light->x + r, light->y - r, light->y + r};
        Vector2 points[SCRATCH_VERTICES];
        auto eachCaster = [&](auto&& visit) {
            for (const auto& occluder : occluders_) {
                if (occluder->castsShadow != 1 || occluder->active != 1) continue;
                const int count = TransformOccluder(occluder.get(), points);
                if (count < 3 || !PolygonOverlapsRect(points, count, reach)) continue;
                visit(count);
            }
        };
        eachCaster([&](int count) {
            for (int i = 0; i < count; ++i) coloredScratch_[i] = {points[i].x, points[i].y, 0.0f, 0xFFFFFFFFu};
            d.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<uint32_t>(count - 2), coloredScratch_,
                              sizeof(ColoredVertex));
        });
        eachCaster([&](int count) {
            const int triangles = BuildShadowStrip(points, count, r, coloredScratch_, light->x, light->y);
            if (triangles > 0)
                d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<uint32_t>(triangles), coloredScratch_,
                                  sizeof(ColoredVertex));
        });
        d.SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALL);
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d.SetRenderState(D3DRS_ZENABLE, zEnable);
        d.SetRenderState(D3DRS_ZFUNC, zFunc);
        d.SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
        d.SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    }
    d.SetRenderTarget(0, backBuffer_);
    d.SetDepthStencilSurface(depthStencil_);
    d.SetRenderState(D3DRS_SCISSORTESTENABLE, scissorOn);
}

bool Renderer::GetLightScreenRect(const Light& light, IntRect& rect) const {
    IntRect inner;
    return LightSquareOnScreen(light, rect, inner);
}

bool Renderer::LightSquareOnScreen(const Light& light, IntRect& outer, IntRect& inner) const {
    const Camera& camera = cameraMode_ == CAMERA_WORLD ? worldCamera_ : screenCamera_;
    const double width = params_.backBufferWidth, height = params_.backBufferHeight;
    const double sx = width / camera.w, sy = height / camera.h;
    const double left = (light.x - light.radius - camera.x) * sx + width / 2;
    const double right = (light.x + light.radius - camera.x) * sx + width / 2;
    const double top = (light.y - light.radius - camera.y) * sy + height / 2;
    const double bottom = (light.y + light.radius - camera.y) * sy + height / 2;
    if (!(left < right) || !(top < bottom)) return false;  // also a NaN anywhere
    auto clamp = [](double v, double max) { return static_cast<int>(std::clamp(v, 0.0, max)); };
    // Outer: a pixel more on every side than the square covers, so rounding never cuts it.
    outer = IntRect{clamp(std::floor(left) - 1, width), clamp(std::floor(top) - 1, height),
                    clamp(std::ceil(right) + 1, width), clamp(std::ceil(bottom) + 1, height)};
    // Inner: pixels whose centres lie a whole pixel inside the square, so surely covered by it.
    inner = IntRect{std::max(outer.left, clamp(std::ceil(left) + 1, width)),
                    std::max(outer.top, clamp(std::ceil(top) + 1, height)),
                    std::min(outer.right, clamp(std::floor(right) - 1, width)),
                    std::min(outer.bottom, clamp(std::floor(bottom) - 1, height))};
    if (inner.left >= inner.right || inner.top >= inner.bottom) inner = IntRect{};
    return outer.left < outer.right && outer.top < outer.bottom;
}

void Renderer::ClearAlphaAround(const IntRect& outer, const IntRect& inner) {
    // The bands of `outer` outside `inner`: above, below, left and right of it.
    IntRect bands[4] = {{outer.left, outer.top, outer.right, inner.top},
                        {outer.left, inner.bottom, outer.right, outer.bottom},
                        {outer.left, inner.top, inner.left, inner.bottom},
                        {inner.right, inner.top, outer.right, inner.bottom}};
    if (inner.left >= inner.right) bands[0] = outer, bands[1] = bands[2] = bands[3] = IntRect{};
    ScreenVertex vertices[24];
    int n = 0;
    for (const IntRect& b : bands) {
        if (b.left >= b.right || b.top >= b.bottom) continue;
        const float l = float(b.left), t = float(b.top), r = float(b.right), btm = float(b.bottom);
        const ScreenVertex a{l, t, 0, 1, 0xFFFFFFFFu}, c{r, t, 0, 1, 0xFFFFFFFFu}, e{r, btm, 0, 1, 0xFFFFFFFFu},
            g{l, btm, 0, 1, 0xFFFFFFFFu};
        for (const ScreenVertex& v : {a, c, e, a, e, g}) vertices[n++] = v;
    }
    if (n == 0) return;
    device_->SetTexture(0, nullptr);
    device_->SetFVF(SCREEN_VERTEX_FVF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(n / 3), vertices, sizeof(ScreenVertex));
}

bool Renderer::CompositeLight(Light* light) {
    if (!light) return false;
    if (light->mapStale) RenderLightMapKeepingCamera(light);
    GlDevice& d = *device_;
    IntRect rect, inner;
    const bool shown = LightSquareOnScreen(*light, rect, inner);
    if (shown) {
        // Only the light's square is touched: elsewhere the lit pass that follows is scissored
        // away, so the alpha there is never read.
        const IntRect scissor = d.GetScissorRect();
        const uint32_t scissorOn = d.GetRenderState(D3DRS_SCISSORTESTENABLE);
        d.SetScissorRect(rect);
        d.SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
        // Clear the alpha, then copy the map's alpha over the light's square. The map overwrites
        // the pixels it surely covers, so only the band around them is cleared.
        d.SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALPHA);
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        ClearAlphaAround(rect, inner);
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        d.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
        const FloatRect square{light->x - light->radius, light->x + light->radius, light->y - light->radius,
                               light->y + light->radius};
        if (light->lightMap) DrawTexturedRect(light->lightMap, &square);
        d.SetScissorRect(scissor);
        d.SetRenderState(D3DRS_SCISSORTESTENABLE, scissorOn);
    }
    // The states after a composite are the same whether or not the light showed.
    d.SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALL);
    // From here until the next reset of the default states, fully transparent texels are dropped.
    d.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    return shown;
}
