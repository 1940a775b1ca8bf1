// The drawing operations, read back from the real back buffer (640 x 480, screen camera).
#include <gtest/gtest.h>

#include "renderer_fixture.h"
#include "test_images.h"

namespace {

// ARGB words. Pixels are compared whole, so alpha has to match as well.
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

// Each test runs inside an open frame: SetUp begins it and TearDown ends it, so a test that ends
// the frame itself must begin another. f has to be declared before r, which is bound to the
// renderer that f owns.
class DrawingTest : public testing::Test {
protected:
    void SetUp() override {
        r.SetCameraMode(CAMERA_SCREEN);
        ASSERT_EQ(r.BeginFrame(), 1);
    }
    void TearDown() override { r.EndFrame(); }
    RenderResource* Texture(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) {
        return r.LoadTexture(folder.WritePng(name, w, h, pixels));
    }
    // Rows run top to bottom: red and green above, blue and white below. Each corner has its own
    // colour, so a flip or a swap of axes shows.
    RenderResource* Quadrants() { return Texture("quadrants.png", 2, 2, {RED, GREEN, BLUE, WHITE}); }

    TempFolder folder;
    RendererFixture f;
    Renderer& r = *f.renderer;
};

}  // namespace

TEST_F(DrawingTest, ATexturedRectLandsTheRightWayUpAtTheRightPixels) {
    // FloatRect lists left, right, top, bottom.
    const FloatRect rect{100, 300, 50, 250};
    r.DrawTexturedRect(Quadrants(), &rect);
    // Each texel covers 100 x 100 pixels and the probes sit 10 pixels inside the corners. With
    // linear filtering they are pure colours only if addressing is clamped; wrapping would blend
    // in the opposite edge.
    EXPECT_EQ(f.Pixel(110, 60), RED);
    EXPECT_EQ(f.Pixel(290, 60), GREEN);
    EXPECT_EQ(f.Pixel(110, 240), BLUE);
    EXPECT_EQ(f.Pixel(290, 240), WHITE);
    EXPECT_EQ(f.Pixel(99, 60), CLEAR_COLOR);
    EXPECT_EQ(f.Pixel(100, 50), RED) << "first row and column covered";
    EXPECT_EQ(f.Pixel(110, 250), CLEAR_COLOR) << "bottom edge excluded";
    // Clamped for the draw only; format and texture stay set.
    EXPECT_EQ(f.device().GetSamplerState(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    EXPECT_EQ(f.device().GetFVF(), TEXTURED_VERTEX_FVF);
    EXPECT_NE(f.device().GetTexture(0), nullptr);
}

TEST_F(DrawingTest, ALitTexturedDrawTakesTheAmbientColourAndKeepsTextureAlpha) {
    RenderResource* texture = Texture("half.png", 2, 2, std::vector<uint32_t>(4, 0x80FFFFFF));
    // With blending off, the back buffer receives the source alpha itself and it can be read back.
    f.device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    f.device().SetRenderState(D3DRS_LIGHTING, 1);
    f.device().SetRenderState(D3DRS_AMBIENT, 0xFF20FF40);
    const FloatRect rect{0, 100, 0, 100};
    r.DrawTexturedRect(texture, &rect);
    // White times the ambient colour gives 20FF40. The 80 comes from the texture, where the
    // ambient colour's own alpha would have given FF.
    EXPECT_EQ(f.Pixel(50, 50), 0x8020FF40u);
}

TEST_F(DrawingTest, UntexturedDrawsKeepVertexAlpha) {
    f.device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    r.DrawColorRect(FloatRect{0, 100, 0, 100}, 0x40FF8000);
    EXPECT_EQ(f.Pixel(50, 50), 0x40FF8000u);
    EXPECT_EQ(f.device().GetTexture(0), nullptr);
    EXPECT_EQ(f.device().GetFVF(), COLORED_VERTEX_FVF);
}

TEST_F(DrawingTest, OpaqueMagentaIsTransparent) {
    std::vector<uint32_t> pixels(16, WHITE);
    // Colours the two left columns. At 100 pixels a texel the key ends at x = 200, so the probes
    // at 20 and 380 are well away from the filtered border.
    for (int y = 0; y < 4; ++y) pixels[y * 4] = pixels[y * 4 + 1] = 0xFFFF00FF;
    const FloatRect rect{0, 400, 0, 400};
    r.DrawTexturedRect(Texture("keyed.png", 4, 4, pixels), &rect);
    EXPECT_EQ(f.Pixel(20, 200), CLEAR_COLOR);
    EXPECT_EQ(f.Pixel(380, 200), WHITE);
}

TEST_F(DrawingTest, RotatedAndMirroredSpritesTurnAboutTheirPivot) {
    RenderResource* texture = Texture("lr.png", 4, 1, {RED, RED, GREEN, GREEN});
    // A 200 x 20 sprite about its centre (300, 200), turned 90 degrees clockwise: its left end
    // (red) now points up.
    const FloatRect wide{200, 400, 190, 210};
    // Once turned, the sprite spans x 290 to 310 and y 100 to 300. The point (220, 200) lay inside
    // the unturned rectangle and must now be clear.
    r.DrawRotatedTexturedRect(texture, &wide, 90, false, 300, 200);
    EXPECT_EQ(f.Pixel(300, 150), RED);
    EXPECT_EQ(f.Pixel(300, 250), GREEN);
    EXPECT_EQ(f.Pixel(220, 200), CLEAR_COLOR);
    // The rotation goes through the world transform, which has to be put back or later draws would
    // turn too.
    EXPECT_EQ(f.device().GetTransform(D3DTS_WORLD), MatrixIdentity());
    // Mirrored, not turned: red on the right.
    const FloatRect low{200, 400, 400, 420};
    r.DrawRotatedTexturedRect(texture, &low, 0, true, 300, 410);
    EXPECT_EQ(f.Pixel(250, 410), GREEN);
    EXPECT_EQ(f.Pixel(350, 410), RED);
    // A plain draw afterwards is not rotated.
    const FloatRect plain{0, 100, 0, 20};
    r.DrawTexturedRect(texture, &plain);
    EXPECT_EQ(f.Pixel(5, 10), RED);
}

TEST_F(DrawingTest, SpriteFramesSitSideBySide) {
    RenderResource* strip = Texture("strip.png", 4, 1, {RED, GREEN, BLUE, WHITE});
    const FloatRect rect{0, 40, 0, 40}, frame{0, 0.25f, 0, 1};
    // Point sampling keeps the probes near the frame's edges from blending with the green and
    // white neighbours.
    f.device().SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // The frame is a quarter of the strip wide, so index 2 moves u from 0..0.25 to 0.5..0.75, the
    // blue texel.
    r.DrawSpriteFrame(&rect, &frame, strip, 2);
    EXPECT_EQ(f.Pixel(2, 20), BLUE);
    EXPECT_EQ(f.Pixel(37, 20), BLUE);
    const FloatRect uvRect{100, 140, 0, 40}, uv{0.75f, 1, 0, 1};
    r.DrawTexturedRectUV(&uvRect, &uv, strip);
    EXPECT_EQ(f.Pixel(120, 20), WHITE);
    // Null rectangles must be tolerated. No pixel is read afterwards; these two calls only have to
    // return.
    r.DrawTexturedRectUV(&uvRect, nullptr, strip);
    r.DrawSpriteFrame(nullptr, &frame, strip, 0);
}

TEST_F(DrawingTest, NineSliceKeepsItsCornersAndStretchesTheRest) {
    // 8 x 8: a red ring two texels wide around a blue centre.
    std::vector<uint32_t> skin(64, RED);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) skin[y * 8 + x] = BLUE;
    const FloatRect rect{100, 200, 100, 120};
    // The border is 2 pixels on screen and 0.25 of the texture, which is the ring's 2 texels out
    // of 8.
    r.DrawNineSlice(Texture("skin.png", 8, 8, skin), &rect, 2, 0.25f);
    EXPECT_EQ(f.Pixel(100, 100), RED);
    EXPECT_EQ(f.Pixel(101, 101), RED);
    EXPECT_EQ(f.Pixel(150, 100), RED) << "top edge";
    // Right and bottom edges are excluded, so this is the last pixel covered.
    EXPECT_EQ(f.Pixel(199, 119), RED);
    EXPECT_EQ(f.Pixel(150, 110), BLUE) << "centre";
}

TEST_F(DrawingTest, LinesPolygonsAndQuadsFillTheirShapes) {
    // Draw calls are counted from here, which lets the refused draws below be proved by an
    // unchanged count.
    const int callsBefore = f.device().GetDrawCallCount();
    const Vector2 triangle[3] = {{10, 10}, {110, 10}, {10, 110}};
    r.DrawPolygon(triangle, 3, GREEN, WHITE);
    EXPECT_EQ(f.device().GetDrawCallCount(), callsBefore + 2) << "one fill, one closed outline";
    // The slanted side runs along x + y = 120: (30, 30) is inside, while (100, 100) is outside
    // though within the bounding box.
    EXPECT_EQ(f.Pixel(30, 30), GREEN);
    EXPECT_EQ(f.Pixel(100, 100), CLEAR_COLOR);
    // Refused: too few points, more than the scratch array holds.
    Vector2 many[64] = {};
    r.DrawPolygon(triangle, 2, RED, RED);
    r.DrawPolygon(many, 64, RED, RED);
    r.DrawTexturedPolygon(Quadrants(), triangle, triangle, 2);
    EXPECT_EQ(f.device().GetDrawCallCount(), callsBefore + 2);

    r.DrawLine(200, 10.5f, 400, 10.5f);
    EXPECT_EQ(f.Pixel(300, 10), RED);
    r.DrawColorQuad(200, 100, 300, 100, 300, 200, 200, 200, BLUE);
    EXPECT_EQ(f.Pixel(250, 150), BLUE);
    r.DrawRotatedPolygon(triangle, 3, WHITE, WHITE, 0, 400, 300);
    // The triangle is moved by (400, 300), so this pixel is its local point (20, 20).
    EXPECT_EQ(f.Pixel(420, 320), WHITE);
    EXPECT_EQ(f.device().GetTransform(D3DTS_WORLD), MatrixIdentity());
    const Vector2 square[4] = {{500, 400}, {600, 400}, {600, 470}, {500, 470}};
    // All four corners use the centre of the first texel, so the polygon is plain red with nothing
    // blended in.
    const Vector2 uvs[4] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}};
    r.DrawTexturedPolygon(Quadrants(), square, uvs, 4);
    EXPECT_EQ(f.Pixel(510, 410), RED);
}

TEST_F(DrawingTest, FilledRectsUseTheCurrentDepthUntilTheNextFrame) {
    f.device().SetRenderState(D3DRS_ZENABLE, 1);
    r.SetDepth(0.25f);
    r.DrawFilledRect(0, 0, 100, 100, RED);
    r.DrawColorRect(FloatRect{0, 100, 0, 100}, GREEN);  // z 0 lies behind depth 0.25
    EXPECT_EQ(f.Pixel(50, 50), RED);
    f.device().SetRenderState(D3DRS_ZENABLE, 0);
    // The depth has to fall back to 0 across a frame change. The frame begun next is the one
    // TearDown ends.
    r.EndFrame();
    ASSERT_EQ(r.BeginFrame(), 1);
    EXPECT_EQ(r.GetDepth(), 0.0f);
}

TEST_F(DrawingTest, TheFullScreenQuadCoversTheBackBufferAndTheCursorIsDrawnLast) {
    r.DrawFullScreenQuad();
    EXPECT_EQ(f.Pixel(0, 0), WHITE);
    EXPECT_EQ(f.Pixel(639, 479), WHITE);
    EXPECT_EQ(f.device().GetFVF(), SCREEN_VERTEX_FVF);
    r.SetCursorOffset(0, 0);
    // Covers the white quad with opaque black, so a pixel of another value below must come from
    // the cursor.
    f.device().Clear(D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    r.DrawCursor(100, 100);
    // The arrow's tip: its image is centred on the point minus the offset.
    const auto around = f.Read(84, 84, 32, 32);
    int drawn = 0;
    for (uint32_t p : around) drawn += p != 0xFF000000u;
    // A loose lower bound, so the test does not depend on the arrow's exact shape.
    EXPECT_GT(drawn, 20);
}

TEST(FanToTriangleList, WritesOneTriangleForEachPointPastTheSecond) {
    const Vector2 points[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    TexturedVertex out[12] = {};
    TexturedVertex* end = FanToTriangleList(uvs, points, 4, MatrixTranslation(5, 7, 3), out);
    // Four points make two triangles of three vertices; the returned pointer is one past the last
    // one written.
    ASSERT_EQ(end - out, 6);
    // Triangles share point 0: first 0, 1, 2, then 0, 2, 3.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i].x, points[order[i]].x + 5);
        EXPECT_EQ(out[i].y, points[order[i]].y + 7);
        // The matrix also moves by 3 in z, and that part must not reach the vertices.
        EXPECT_EQ(out[i].z, 0);
        EXPECT_EQ(out[i].u, uvs[order[i]].x);
    }
    Vector2 nine[9] = {};
    // Getting the start pointer back means nothing was written: two points form no triangle, and
    // nine are more than the function accepts.
    EXPECT_EQ(FanToTriangleList(uvs, points, 2, MatrixIdentity(), out), out);
    EXPECT_EQ(FanToTriangleList(nine, nine, 9, MatrixIdentity(), out), out);
}

TEST_F(DrawingTest, TheCursorIsDrawnUnderTheScreenCameraWhateverTheFrameLeftCurrent) {
    // Light maps rebuilt by a state switch leave the world camera current before the present.
    r.SetWorldCameraCenter(5000, 5000);
    r.SetCameraMode(CAMERA_WORLD);
    r.EndFrame();
    EXPECT_EQ(r.GetCameraMode(), CAMERA_SCREEN);
    float x = 0, y = 0;
    r.GetWorldCameraCenter(x, y);
    // Switching cameras for the cursor must leave the world camera's position alone.
    EXPECT_EQ(x, 5000);
    // Opens a frame again for TearDown to end.
    ASSERT_EQ(r.BeginFrame(), 1);
}
