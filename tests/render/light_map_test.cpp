// The light technique on the real device: a light map rendered with its shadows, composited into
// the back buffer's alpha, and a lit block added in the light's colour weighted by it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "renderer_fixture.h"
#include "test_images.h"

namespace {

// Each test starts with one light at (320, 240) of radius 200 and two solid blocks, and the
// expected numbers follow from a falloff image made here, whose alpha drops evenly from centre to
// edge. RenderLightMap draws that falloff with blocks and shadows cut out, CompositeLight brings
// the map's alpha to the back buffer, and a pass blended by destination alpha then adds the
// light's colour. SetUp begins the frame that this happens in and TearDown ends it. RenderLightMap
// changes the world camera, so tests that check composited pixels set the camera again in between.
constexpr uint32_t LIGHT_COLOR = 0xFFFF8040;

// A working directory with a known falloff: alpha = max(0, 1 - d / R) over a 64 x 64 image.
class FalloffDir {
public:
    // The working directory belongs to the whole process, so relative paths such as
    // engine/flare.dds lead here from now on; it is switched last, once the files are in place.
    FalloffDir() : previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder_.path() / "engine");
        std::filesystem::copy_file(previous_ / "engine" / "cursor.png", folder_.path() / "engine" / "cursor.png");
        std::vector<uint32_t> pixels(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distances run from the pixel's centre to the image's: pixel (32, 32) is 0.71
                // away and gets alpha 249, and a corner is about 44.5 away, where max keeps the
                // alpha at 0.
                const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
                const int alpha = int(std::lround(std::max(0.0f, 1 - d / 32) * 255));
                pixels[y * 64 + x] = uint32_t(alpha) << 24 | 0xFFFFFF;
            }
        WriteTestFile(folder_.path() / "engine" / "flare.dds", EncodeTestImage(TestImageFormat::DdsArgb, 64, 64, pixels));
        std::filesystem::current_path(folder_.path());
    }
    // This runs before folder_ is destroyed, so the process no longer stands in the folder when
    // that goes.
    ~FalloffDir() { std::filesystem::current_path(previous_); }
    const TempFolder& folder() const { return folder_; }

private:
    std::filesystem::path previous_;
    TempFolder folder_;
};

// Members are built in the order written: dir has to come before f, so that the renderer starts in
// the prepared directory, and r needs f.
class LightMapTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.BeginFrame(), 1);
        auto record = std::make_unique<RenderResource>();
        record->kind = RESOURCE_RENDER_TARGET;
        record->renderTarget.width = LIGHT_MAP_SIZE;
        record->renderTarget.height = LIGHT_MAP_SIZE;
        record->renderTarget.format = D3DFMT_A8R8G8B8;
        map = r.AddResource(std::move(record));
        r.CreateResource(map);
        light = r.AddLight();
        *light = Light{320, 240, 200, LIGHT_COLOR, 1, map};
        // One solid block right of the light, one below it.
        r.AddOccluder(right, 4, true);
        r.AddOccluder(below, 4, true);
    }
    void TearDown() override {
        r.EndFrame();
        r.RemoveLight(light);
        r.ReleaseResource(map);
    }
    // Alpha of the light map at a world point (the map spans x +- 200, y +- 200 round the light).
    int MapAlpha(float x, float y) {
        // 400 is the width of the square, twice the radius: x = 160 gives (160 - 120) / 400, a
        // tenth of the way across. A point has to lie within 120..520 by 40..440, or the pixel
        // read is outside the map.
        const int mx = int((x - 120) * LIGHT_MAP_SIZE / 400), my = int((y - 40) * LIGHT_MAP_SIZE / 400);
        return int(f.device().ReadPixels(map->renderTarget.surface, mx, my, 1, 1).at(0) >> 24);
    }

    FalloffDir dir;
    RendererFixture f;
    Renderer& r = *f.renderer;
    RenderResource* map = nullptr;
    Light* light = nullptr;
    const Vector2 right[4] = {{380, 220}, {420, 220}, {420, 260}, {380, 260}};
    const Vector2 below[4] = {{300, 320}, {340, 320}, {340, 360}, {300, 360}};
};

int Red(uint32_t c) { return int(c >> 16 & 0xFF); }
int Green(uint32_t c) { return int(c >> 8 & 0xFF); }
int Blue(uint32_t c) { return int(c & 0xFF); }

}  // namespace

TEST_F(LightMapTest, TheMapHoldsTheFalloffWithBlocksAndShadowsCutOut) {
    // A block that casts no shadow and an inactive one are not drawn into the map.
    const Vector2 glass[4] = {{150, 230}, {170, 230}, {170, 250}, {150, 250}};
    Occluder* clear = r.AddOccluder(glass, 4, false);
    Occluder* inactive = r.AddOccluder(glass, 4, true);
    // Both extra blocks share one outline round (160, 240), so that point would read 0 if either
    // were drawn.
    inactive->active = 0;
    const int draws = f.device().GetDrawCallCount();
    r.RenderLightMap(light);
    EXPECT_EQ(f.device().GetDrawCallCount() - draws, 1 + 2 * 2) << "the falloff, then a fan and a strip per block";
    EXPECT_GE(MapAlpha(320, 240), 240) << "centre";
    EXPECT_EQ(MapAlpha(400, 240), 0) << "inside the right block";
    EXPECT_EQ(MapAlpha(480, 240), 0) << "in its shadow";
    // 160 of the radius of 200 leaves 1 - 0.8 = 0.2 of 255, which is 51. The shadowed point (480,
    // 240) is just as far out, so its 0 comes from the block alone.
    EXPECT_NEAR(MapAlpha(160, 240), 51, 8) << "as far to the left, lit";
    EXPECT_EQ(MapAlpha(320, 400), 0) << "in the lower block's shadow";
    EXPECT_NEAR(MapAlpha(320, 80), 51, 8) << "as far above, lit";
    EXPECT_EQ(MapAlpha(121, 41), 0) << "corner";
    EXPECT_GE(MapAlpha(160, 240), 40) << "the block that casts no shadow leaves its place lit";
    r.RemoveOccluder(clear);
    r.RemoveOccluder(inactive);
    // The device is back on the back buffer with the blend states it started with.
    EXPECT_EQ(f.device().GetRenderTarget(0), f.device().GetBackBuffer());
    EXPECT_EQ(f.device().GetDepthStencilSurface(), f.device().GetAutoDepthStencil());
    EXPECT_EQ(f.device().GetRenderState(D3DRS_COLORWRITEENABLE), uint32_t(D3DCOLORWRITEENABLE_ALL));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_DESTBLEND), uint32_t(D3DBLEND_INVSRCALPHA));
    // RenderLightMap leaves the world camera on the light's square, 400 being twice the radius, so
    // whoever draws the world next has to set it again.
    float cx = 0, cy = 0, w = 0, h = 0;
    r.GetWorldCameraCenter(cx, cy);
    r.GetWorldViewSize(w, h);
    EXPECT_EQ(cx, 320);
    EXPECT_EQ(cy, 240);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 400);
}

TEST_F(LightMapTest, ARebuildDrawsOnlyTheMapsWhoseLightOrShadowsChanged) {
    // A second light far to the right, out of reach of both blocks.
    auto record = std::make_unique<RenderResource>();
    record->kind = RESOURCE_RENDER_TARGET;
    record->renderTarget.width = record->renderTarget.height = LIGHT_MAP_SIZE;
    record->renderTarget.format = D3DFMT_A8R8G8B8;
    RenderResource* farMap = r.AddResource(std::move(record));
    Light* far = r.AddLight();
    *far = Light{2000, 240, 200, LIGHT_COLOR, 1, farMap};
    Vector2 moving[4] = {{380, 100}, {420, 100}, {420, 140}, {380, 140}};
    Occluder* block = r.AddOccluder(moving, 4, true);

    const int before = r.GetLightMapsRendered();
    r.RebuildLightMaps();
    EXPECT_EQ(r.GetLightMapsRendered() - before, 2) << "both new";
    r.RebuildLightMaps();
    EXPECT_EQ(r.GetLightMapsRendered() - before, 2) << "nothing changed";
    EXPECT_EQ(MapAlpha(425, 95), 0) << "the moving block's shadow";

    for (Vector2& v : moving) v.y += 20;  // moved in place, as a block's outline is
    // No call announces the move, so the rebuild has to notice it from the vertices in the
    // caller's array.
    r.RebuildLightMaps();
    EXPECT_EQ(r.GetLightMapsRendered() - before, 3) << "only the near light";
    r.RemoveOccluder(block);
    r.RebuildLightMaps();
    EXPECT_EQ(r.GetLightMapsRendered() - before, 4);
    // The point is 179 from the light, so unshadowed it holds about a tenth of full alpha, some
    // 27.
    EXPECT_GT(MapAlpha(425, 95), 0) << "the shadow left with the block";
    far->x += 10;
    r.RebuildLightMaps();
    EXPECT_EQ(r.GetLightMapsRendered() - before, 5) << "only the moved light";
    r.RemoveLight(far);
    r.ReleaseResource(farMap);
}

TEST_F(LightMapTest, ADisabledLightLeavesAnEmptyMap) {
    light->enabled = 0;
    r.RenderLightMap(light);
    EXPECT_EQ(MapAlpha(320, 240), 0);
}

TEST_F(LightMapTest, TheCompositeWeightsTheAddedColourByTheMap) {
    r.RenderLightMap(light);
    // With a 640 x 480 view centred on (320, 240), world positions and back buffer pixels are the
    // same numbers.
    r.SetWorldCameraCenter(320, 240);
    r.SetWorldViewSize(640, 480);
    // Pixels the composite leaves alone keep alpha 0xFF, and the black shows up any colour it
    // writes.
    f.device().Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const int draws = f.device().GetDrawCallCount();
    r.CompositeLight(light);
    EXPECT_EQ(f.device().GetDrawCallCount() - draws, 2) << "the alpha clear and the map";
    EXPECT_EQ(f.device().GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATER));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_COLORWRITEENABLE), uint32_t(D3DCOLORWRITEENABLE_ALL));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_DESTBLEND), uint32_t(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(f.Pixel(320, 240) & 0x00FFFFFF, 0u) << "only alpha was written";
    EXPECT_GE(int(f.Pixel(320, 240) >> 24), 240);
    EXPECT_EQ(f.Pixel(10, 10) >> 24, 0xFFu) << "outside the square nothing is written";
    IntRect rect;
    ASSERT_TRUE(r.GetLightScreenRect(*light, rect));
    EXPECT_EQ(rect, (IntRect{119, 39, 521, 441})) << "the square 120..520 x 40..440, a pixel wider";

    // A lit, non-solid block over the whole view, added as the level geometry does.
    RenderResource* white = r.LoadTexture(dir.folder().WritePng("white.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
    GlDevice& d = f.device();
    d.SetRenderState(D3DRS_LIGHTING, 1);
    d.SetRenderState(D3DRS_AMBIENT, LIGHT_COLOR);
    // The lit colour is multiplied by the alpha already in the back buffer and added to what is
    // there: at 0.2, red gives 255 * 0.2 = 51 and green 128 * 0.2 = 26.
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // The lit pass stays within the light's square, where alone the alpha holds its map.
    d.SetScissorRect(rect);
    // Pixel (10, 10) still has alpha 0xFF from the clear, so without the scissor it would take the
    // light's full colour.
    d.SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    const Vector2 quad[4] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    r.DrawTexturedPolygon(white, quad, uvs, 4);
    d.SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    d.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    const uint32_t centre = f.Pixel(320, 240);
    EXPECT_GE(Red(centre), 240);
    EXPECT_NEAR(Green(centre), 0x80, 8);
    EXPECT_NEAR(Blue(centre), 0x40, 6);
    const uint32_t left = f.Pixel(160, 240);  // a fifth of the way in from the edge: alpha about 0.2
    EXPECT_NEAR(Red(left), 51, 8);
    EXPECT_NEAR(Green(left), 26, 6);
    EXPECT_EQ(f.Pixel(480, 240) & 0x00FFFFFF, 0u) << "shadow";
    EXPECT_EQ(f.Pixel(400, 240) & 0x00FFFFFF, 0u) << "block";
    EXPECT_EQ(f.Pixel(320, 400) & 0x00FFFFFF, 0u) << "shadow below";
    EXPECT_EQ(f.Pixel(10, 10) & 0x00FFFFFF, 0u) << "outside the light";
    r.ReleaseResource(white);
}

TEST_F(LightMapTest, ALightWhoseSquareMissesTheViewDrawsNothing) {
    r.RenderLightMap(light);
    r.SetWorldViewSize(640, 480);
    f.device().Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The square 120..520 x 40..440 against views just past each of its sides.
    for (const Vector2 centre : {Vector2{-201, 240}, Vector2{841, 240}, Vector2{320, -201}, Vector2{320, 681}}) {
        // For the first centre, -201, the view spans x -521 to 119, and the square widened by a
        // pixel begins at 119, so they only touch.
        r.SetWorldCameraCenter(centre.x, centre.y);
        IntRect rect;
        EXPECT_FALSE(r.GetLightScreenRect(*light, rect)) << centre.x << ", " << centre.y;
        const int draws = f.device().GetDrawCallCount();
        // The composite sets its alpha test even when it finds nothing to draw, so later passes
        // see the same state either way.
        EXPECT_FALSE(r.CompositeLight(light));
        EXPECT_EQ(f.device().GetDrawCallCount(), draws);
        EXPECT_EQ(f.device().GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATER)) << "the states of a composite";
    }
    // A sliver in view is drawn, within the back buffer.
    r.SetWorldCameraCenter(-199, 240);
    IntRect rect;
    ASSERT_TRUE(r.GetLightScreenRect(*light, rect));
    // The view now starts at x = -519, so the square's left side, 120, falls on pixel 639; one
    // pixel wider gives 638, and the right side is cut at the buffer's 640.
    EXPECT_EQ(rect, (IntRect{638, 39, 640, 441}));
    EXPECT_TRUE(r.CompositeLight(light));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_SCISSORTESTENABLE), 0u) << "the scissor is as it was";
}

TEST_F(LightMapTest, AfterACompositeTransparentTexelsAreDroppedUntilTheDefaultsReturn) {
    RenderResource* clear = r.LoadTexture(dir.folder().WritePng("clear.png", 2, 2, std::vector<uint32_t>(4, 0x00FF0000)));
    GlDevice& d = f.device();
    r.SetCameraMode(CAMERA_SCREEN);
    const FloatRect rect{0, 64, 0, 64};
    auto drawUnblended = [&] {
        d.Clear(D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
        // With blending on, a texel of alpha 0 would leave the blue as it is whether or not the
        // alpha test dropped it, so blending is off to make the difference visible.
        d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        r.DrawTexturedRect(clear, &rect);
        d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        return f.Pixel(32, 32) & 0x00FFFFFF;
    };
    EXPECT_EQ(d.GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATEREQUAL));
    EXPECT_EQ(drawUnblended(), 0xFF0000u) << "alpha 0 passes GREATEREQUAL 0";
    r.CompositeLight(light);
    EXPECT_EQ(drawUnblended(), 0x0000FFu) << "and is dropped by GREATER 0";
    r.ApplyDefaultStates();
    EXPECT_EQ(d.GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATEREQUAL));
    r.SetCameraMode(CAMERA_SCREEN);
    EXPECT_EQ(drawUnblended(), 0xFF0000u);
    r.ReleaseResource(clear);
}

TEST_F(LightMapTest, ColourAtAPointFollowsTheMap) {
    EXPECT_EQ(r.GetLightColorAt(320, 240), LIGHT_COLOR);
    // (480, 240) is within the radius but behind a block, while (600, 240) is 280 away, beyond the
    // radius of 200. The test renders no map first, so the lookup does not need the caller to have
    // done so.
    EXPECT_EQ(r.GetLightColorAt(480, 240), 0u);
    EXPECT_EQ(r.GetLightColorAt(600, 240), 0u);
}

TEST_F(LightMapTest, ADeviceResetRebuildsTheMapsAndBringsBackTheDefaultAlphaTest) {
    r.RenderLightMap(light);
    r.CompositeLight(light);
    ASSERT_EQ(f.device().GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATER));
    f.device().SimulateDeviceLoss(D3DERR_DEVICENOTRESET);
    r.EndFrame();
    ASSERT_TRUE(r.IsDeviceLost());
    r.SetForegroundCheck([] { return true; });
    // The loss shows at EndFrame; this BeginFrame then resets the device and opens the frame that
    // TearDown ends.
    ASSERT_EQ(r.BeginFrame(), 1);
    EXPECT_FALSE(r.IsDeviceLost());
    EXPECT_EQ(f.device().GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATEREQUAL));
    ASSERT_TRUE(map->created);
    EXPECT_GE(MapAlpha(320, 240), 240) << "the recreated map was drawn again";
    EXPECT_EQ(MapAlpha(480, 240), 0);
}
