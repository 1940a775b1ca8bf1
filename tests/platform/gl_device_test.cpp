// The device on the real OpenGL context (Mesa through SDL's offscreen driver).
#include "platform/gl_device.h"

#include <gtest/gtest.h>

#include "platform/image_loader.h"
#include "platform/main_window.h"
#include "platform/matrix.h"
#include "platform/texture_loader.h"

namespace {

// The field order must match D3DFVF_XYZ | D3DFVF_DIFFUSE, position first and then the colour as
// 0xAARRGGBB. It takes 16 bytes, which is also the stride given to the draws.
struct Vertex {
    float x, y, z;
    uint32_t color;
};

struct TexVertex {
    float x, y, z;
    float u, v;
};

// Gives each test a fresh 64 x 64 device whose drawing units are pixels. Tests draw with FillRect
// or their own vertices and check the result through Pixel, which reads the back buffer even while
// another render target is set.
class DeviceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Create(IntRect{0, 0, 64, 64}, false));
        PresentParameters p;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        p.backBufferFormat = D3DFMT_R5G6B5;
        p.deviceWindow = &window;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = D3DFMT_D24S8;
        // Starts as a failure, so the D3D_OK check below passes only if Create reports success
        // itself.
        DeviceResult result = D3DERR_INVALIDCALL;
        device = GlDevice::Create(p, D3DCREATE_HARDWARE_VERTEXPROCESSING, result);
        ASSERT_EQ(result, D3D_OK);
        ASSERT_TRUE(device);
        // Pre-transformed pixels would do as well; an identity-like projection keeps it plain:
        // x 0..64 to the left..right, y 0..64 to the top..bottom, z kept.
        Matrix projection;
        // Vectors are rows here, so the offsets sit in row 3. For x = 48 this gives 48 * 2 / 64 -
        // 1 = 0.5, and for y = 48 it gives 1 - 1.5 = -0.5, in the lower half because clip space
        // runs up.
        projection.m[0][0] = 2.0f / 64;
        projection.m[1][1] = -2.0f / 64;
        projection.m[3][0] = -1;
        projection.m[3][1] = 1;
        device->SetTransform(D3DTS_PROJECTION, projection);
        // With lighting off the vertex colour reaches the target unchanged, which the exact
        // comparisons in the tests rely on.
        device->SetRenderState(D3DRS_LIGHTING, 0);
    }
    uint32_t Pixel(int x, int y) { return device->ReadPixels(device->GetBackBuffer(), x, y, 1, 1).at(0); }
    // Draws through the current transforms and viewport, so the units are pixels only under the
    // fixture's projection and a 64 x 64 viewport. It leaves its own vertex format set, so a test
    // that needs another must set it afterwards.
    void FillRect(float l, float t, float r, float b, uint32_t color, float z = 0) {
        const Vertex quad[4] = {{l, t, z, color}, {r, t, z, color}, {r, b, z, color}, {l, b, z, color}};
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex));
    }

    // Declared before the device, so it is destroyed after it; the device was given a pointer to
    // this window.
    MainWindow window;
    std::unique_ptr<GlDevice> device;
};

}  // namespace

TEST_F(DeviceTest, ClearCoversTheWholeTargetWhateverScissorAndMask) {
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    // If Clear obeyed the scissor, pixel (63, 63) would keep its old value; if it obeyed the
    // alpha-only mask, the colour channels would be left out.
    device->SetScissorRect(IntRect{0, 0, 4, 4});
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALPHA);
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF003FBF, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0xFF003FBFu);
    EXPECT_EQ(Pixel(63, 63), 0xFF003FBFu);
    // The 16-bit format is only recorded: the back buffer keeps alpha.
    device->Clear(D3DCLEAR_TARGET, 0x40102030, 1.0f, 0);
    EXPECT_EQ(Pixel(10, 10), 0x40102030u);
}

TEST_F(DeviceTest, UntexturedDrawsKeepVertexAlphaAndLitOnesTakeTheAmbientColour) {
    device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    FillRect(0, 0, 32, 64, 0x80FF0000);
    EXPECT_EQ(Pixel(5, 5), 0x80FF0000u);
    Material material;
    material.ambient = ColorValue{1, 1, 1, 1};
    device->SetMaterial(material);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF00FF00);
    // The vertex is red, but the lit colour is material ambient times the ambient state, 1 *
    // green. Only the vertex's alpha 0x60 survives, which gives 0x6000FF00.
    FillRect(32, 0, 64, 64, 0x60FF0000);
    EXPECT_EQ(Pixel(40, 5), 0x6000FF00u);
}

TEST_F(DeviceTest, TheTopRowOfATextureIsDrawnAtTheTopAndAlphaTestCompares0To255) {
    Image image;
    image.width = image.height = 2;
    // Rows run top first: red and green, then blue and a white texel whose alpha is 16, exactly
    // the reference value set below.
    image.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x10FFFFFF};
    DeviceResult result;
    auto texture = CreateTextureFromImage(*device, image, 1, result);
    ASSERT_TRUE(texture);
    device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, texture.get());
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 0x10);
    const TexVertex quad[4] = {{0, 0, 0, 0, 0}, {64, 0, 0, 1, 0}, {64, 64, 0, 1, 1}, {0, 64, 0, 0, 1}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(TexVertex));
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(50, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(10, 50), 0xFF0000FFu);
    EXPECT_EQ(Pixel(50, 50), 0xFF000000u) << "alpha 16 is not greater than 16";
}

// Draws whose alpha test cannot drop anything take another shader than the rest. Each row is
// moved by the world transform and ends with a marker drawn without the test under the same
// transform, so a uniform left behind in either shader puts a row or its marker in the wrong place.
TEST_F(DeviceTest, EveryAlphaTestKeepsWhatItPassesAcrossShaderChanges) {
    struct Case {
        uint32_t enabled, func, ref;
        bool kept[4];  // for vertex alphas 0x00, 0x10, 0x80, 0xFF
    };
    // The neighbouring rows differ by whether the test can drop anything: GREATEREQUAL 1 drops
    // alpha 0 while GREATEREQUAL 0 passes all, and LESSEQUAL 0x80 drops 0xFF while LESSEQUAL 0xFF
    // passes all. The first row has NEVER with the test disabled, so the function must be ignored.
    const Case cases[] = {
        {0, D3DCMP_NEVER, 0, {true, true, true, true}},
        {1, D3DCMP_ALWAYS, 0, {true, true, true, true}},
        {1, D3DCMP_GREATEREQUAL, 1, {false, true, true, true}},
        {1, D3DCMP_GREATEREQUAL, 0, {true, true, true, true}},
        {1, D3DCMP_LESSEQUAL, 0x80, {true, true, true, false}},
        {1, D3DCMP_LESSEQUAL, 0xFF, {true, true, true, true}},
        {1, D3DCMP_GREATER, 0x10, {false, false, true, true}},
        {1, D3DCMP_NEVER, 0, {false, false, false, false}},
    };
    const uint32_t alphas[4] = {0x00, 0x10, 0x80, 0xFF};
    // The background's alpha 0x55 matches none of the drawn alphas, so a dropped cell differs from
    // a kept one even at alpha 0.
    const uint32_t background = 0x55000000, marker = 0xFFFFFFFF;
    device->Clear(D3DCLEAR_TARGET, background, 1.0f, 0);
    for (int row = 0; row < 8; ++row) {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, cases[row].enabled);
        device->SetRenderState(D3DRS_ALPHAFUNC, cases[row].func);
        device->SetRenderState(D3DRS_ALPHAREF, cases[row].ref);
        // Row 3, for example, covers y 24 to 32 and is sampled at y 28 below, in its middle.
        device->SetTransform(D3DTS_WORLD, MatrixTranslation(0, float(row * 8), 0));
        for (int column = 0; column < 4; ++column)
            FillRect(float(column * 12), 0, float(column * 12 + 12), 8, alphas[column] << 24 | 0x00FF00u);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        FillRect(48, 0, 64, 8, marker);
    }
    // Pixels are read only after all the rows are drawn, so no readback comes between the shader
    // changes.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 4; ++column) {
            const uint32_t drawn = alphas[column] << 24 | 0x00FF00u;
            EXPECT_EQ(Pixel(column * 12 + 6, row * 8 + 4), cases[row].kept[column] ? drawn : background)
                << "case " << row << ", alpha " << alphas[column];
        }
        EXPECT_EQ(Pixel(56, row * 8 + 4), marker) << "case " << row;
    }
}

TEST_F(DeviceTest, RedrawingAtTheSameDepthPassesLessOrEqual) {
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // Depth was cleared to 1, so 0.3 passes. The green redraw at an equal 0.3 must pass too, and
    // blue at 0.5 must not.
    FillRect(0, 0, 64, 64, 0xFFFF0000, 0.3f);
    FillRect(0, 0, 64, 64, 0xFF00FF00, 0.3f);
    EXPECT_EQ(Pixel(20, 20), 0xFF00FF00u);
    FillRect(0, 0, 64, 64, 0xFF0000FF, 0.5f);
    EXPECT_EQ(Pixel(20, 20), 0xFF00FF00u) << "farther is hidden";
}

TEST_F(DeviceTest, RenderTargetsResetTheViewportAndReadBackTopRowFirst) {
    DeviceResult result;
    auto target = device->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, result);
    ASSERT_TRUE(target);
    auto depth = device->CreateDepthStencilSurface(32, 16, D3DFMT_D16, result);
    ASSERT_TRUE(depth);
    EXPECT_EQ(target->GetLevelCount(), 1u);
    ASSERT_EQ(device->SetRenderTarget(0, target->GetSurfaceLevel0()), D3D_OK);
    device->SetDepthStencilSurface(depth.get());
    // Nothing here sets a viewport: binding the target alone must change it from 64 x 64 to 32 x
    // 16.
    EXPECT_EQ(device->GetViewport().width, 32u);
    EXPECT_EQ(device->GetViewport().height, 16u);
    device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // The projection still spans 64 units, now over 16 rows, so y 0 to 32 fills rows 0 to 7. Index
    // 15 * 32 below is the first pixel of the last row, which must stay clear.
    FillRect(0, 0, 64, 32, 0xFFFFFFFF);  // the top half of the target
    const auto pixels = device->ReadPixels(target->GetSurfaceLevel0(), 0, 0, 32, 16);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[size_t(15) * 32], 0u);
    device->SetRenderTarget(0, device->GetBackBuffer());
    EXPECT_EQ(device->GetViewport().width, 64u);
}

TEST_F(DeviceTest, VertexBuffersDrawWhatWasWrittenUnderTheLock) {
    DeviceResult result;
    auto buffer = device->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                             D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, result);
    ASSERT_TRUE(buffer);
    // The buffer holds 4 * 16 = 64 bytes, so 64 bytes from offset 8 would end at 72.
    EXPECT_EQ(buffer->Lock(8, 4 * sizeof(Vertex), D3DLOCK_DISCARD), nullptr) << "past the end";
    // Offset 0 with size 0 asks for the whole buffer, as in Direct3D.
    auto* v = static_cast<Vertex*>(buffer->Lock(0, 0, D3DLOCK_DISCARD));
    ASSERT_NE(v, nullptr);
    v[0] = {0, 0, 0, 0xFF00FFFF};
    v[1] = {64, 0, 0, 0xFF00FFFF};
    v[2] = {64, 64, 0, 0xFF00FFFF};
    v[3] = {0, 64, 0, 0xFF00FFFF};
    buffer->Unlock();
    device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->SetStreamSource(0, buffer.get(), 0, sizeof(Vertex));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // A fan of n triangles takes n + 2 vertices: three would need 5 and the buffer has 4, while
    // two need exactly 4.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 3), D3DERR_INVALIDCALL) << "more than it holds";
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(30, 30), 0xFF00FFFFu);
}

TEST_F(DeviceTest, PointSpritesAreSizedByTheViewportHeight) {
    // The size must stand between position and colour, the order in which the vertex format lays
    // them out.
    struct Particle {
        float x, y, z, size;
        uint32_t color;
    };
    device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, 1);
    // The sprite is 16 pixels wide and centred on x 32, so it covers x 24 to 40: 25 is inside and
    // 22 outside.
    const Particle point{32, 32, 0, 0.25f, 0xFFFFFFFF};  // a quarter of 64 pixels
    device->SetFVF(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point);
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(25, 32), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(22, 32), 0u);
}

TEST_F(DeviceTest, StatesReadBackAndResetRestoresTheDefaults) {
    device->SetRenderState(D3DRS_AMBIENT, 0x12345678);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(device->GetRenderState(D3DRS_AMBIENT), 0x12345678u);
    EXPECT_EQ(device->GetSamplerState(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_CLAMP));
    // Neither the fixture nor this test sets the cull mode, so this is the value a new device
    // starts with.
    EXPECT_EQ(device->GetRenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
    device->SimulateDeviceLoss(D3DERR_DEVICENOTRESET);
    // After the loss Present keeps failing and TestCooperativeLevel gives the simulated code,
    // until Reset succeeds.
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    PresentParameters p;
    p.backBufferWidth = 32;
    p.backBufferHeight = 32;
    p.enableAutoDepthStencil = true;
    EXPECT_EQ(device->Reset(p), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // Reset drops the states set above, the vertex format included, and the back buffer takes the
    // new 32 x 32 size.
    EXPECT_EQ(device->GetRenderState(D3DRS_AMBIENT), 0u);
    EXPECT_EQ(device->GetFVF(), 0u);
    EXPECT_EQ(device->GetBackBuffer()->GetWidth(), 32u);
    EXPECT_EQ(device->Present(), D3D_OK);
}

TEST_F(DeviceTest, DrawsUnderTheSameStatesReachGlAsOneAndAStateChangeSplitsThem) {
    device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Counts below are taken relative to this one, so GL draws made earlier do not matter.
    const int before = device->GetGlDrawCount();
    FillRect(0, 0, 8, 8, 0xFFFF0000);
    FillRect(40, 40, 48, 48, 0xFFFF0000);
    // A value changed and changed back before the next draw splits nothing.
    device->SetRenderState(D3DRS_AMBIENT, 0x12345678);
    device->SetRenderState(D3DRS_AMBIENT, 0);
    FillRect(56, 0, 64, 8, 0xFFFF0000);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Zero times the source plus one times the target leaves every pixel as it was. The green draw
    // is thus invisible, yet its states differ from the red fans' and it cannot join them.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    FillRect(0, 0, 64, 64, 0xFF00FF00);  // keeps what is there
    EXPECT_EQ(device->GetGlDrawCount() - before, 1) << "the three red fans in one; the last one is held";
    // A readback sees every draw before it, each fan on its own (none joins the next).
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(44, 44), 0xFFFF0000u);
    EXPECT_EQ(Pixel(60, 4), 0xFFFF0000u);
    // Lies outside the red fans but under the green one, so it shows both that the fans were not
    // connected and that the blend kept the target.
    EXPECT_EQ(Pixel(24, 20), 0u);
    // The first Pixel call sent the held green draw; the later ones found nothing waiting and
    // added none.
    EXPECT_EQ(device->GetGlDrawCount() - before, 2);
    // This counts the draws asked for, three red and one green, however many reached GL.
    EXPECT_EQ(device->GetDrawCallCount(), 4);

    // So does present.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    FillRect(0, 0, 64, 64, 0xFF0000FF);
    EXPECT_EQ(device->Present(), D3D_OK);
    // Present must send the held blue draw itself, since no readback came before this count.
    EXPECT_EQ(device->GetGlDrawCount() - before, 3);
    EXPECT_EQ(Pixel(24, 20), 0xFF0000FFu);
}
