// LevelGeometry::Render on the real device: solid blocks show only the ambient colour, non-solid
// blocks in a light's square are brightened by the light, later blocks cover earlier ones, and
// broken blocks are not drawn. The device's states are as they started afterwards.
#include <gtest/gtest.h>

#include "platform/gl_device.h"
#include "render/renderer.h"
#include "world/level_geometry.h"
#include "world/static_point_light.h"
#include "world_fixture.h"

namespace {

class LevelRenderTest : public WorldFixture, public testing::Test {
protected:
    LevelRenderTest() : WorldFixture(InstallTestFalloff) {}

    Block* Rect(float x0, float y0, float x1, float y1, int flags, const std::string& image = "") {
        const Vector2 v[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        return level->AddBlock(BlockOf(4, v, flags, image.empty() ? texture : image));
    }
    // Draws one frame of the level under a 640 x 480 camera over (0, 0)..(640, 480); returns the
    // colour (without alpha) at each point asked.
    std::vector<uint32_t> Frame(const std::vector<Vector2>& points) {
        Renderer& r = *app().renderer;
        EXPECT_EQ(r.BeginFrame(), 1);
        r.SetCameraMode(CAMERA_WORLD);
        r.SetWorldCameraCenter(320, 240);
        r.SetWorldViewSize(640, 480);
        level->Render();
        GlDevice& d = *r.GetDevice();
        std::vector<uint32_t> out;
        for (const Vector2& p : points)
            out.push_back(d.ReadPixels(d.GetBackBuffer(), int(p.x), int(p.y), 1, 1).at(0) & 0xFFFFFF);
        r.EndFrame();
        return out;
    }

    std::unique_ptr<LevelGeometry> level = std::make_unique<LevelGeometry>(app(), "");
};

int Grey(uint32_t c) { return int(c & 0xFF); }

}  // namespace

TEST_F(LevelRenderTest, SolidBlocksShowTheAmbientAndLitBlocksGainTheLight) {
    level->loaded = true;
    Rect(0, 0, 640, 480, 0);                               // lit background
    Rect(100, 200, 160, 260, BLOCK_SOLID);                 // solid, in the light
    Rect(500, 200, 560, 260, BLOCK_ALPHA_BLEND);           // blended, non-solid
    WriteTestFile("red.png", EncodeTestImage(TestImageFormat::Png, 4, 4, std::vector<uint32_t>(16, 0xFFFF0000)));
    Block* broken = Rect(300, 400, 340, 440, BLOCK_SOLID | BLOCK_BREAKABLE, "red.png");
    manager->Add(new StaticPointLight(app(), 0xFFFFFFFF, 300, 320, 240));

    const std::vector<Vector2> points = {{320, 240}, {130, 230}, {630, 10}, {530, 230}, {320, 420}};
    std::vector<uint32_t> c = Frame(points);
    EXPECT_GE(Grey(c[0]), 250) << "background at the light: ambient + full light";
    EXPECT_NEAR(Grey(c[1]), 0x33, 2) << "solid block: the ambient only";
    EXPECT_NEAR(Grey(c[2]), 0x33, 2) << "background outside the light: the ambient only";
    EXPECT_GT(Grey(c[3]), 0x33 + 40) << "a blended non-solid block is lit";
    EXPECT_NEAR(int(c[4] >> 16), 0x33, 2) << "the breakable block, drawn solid";
    EXPECT_EQ(int(c[4] >> 8 & 0xFF), 0);

    broken->flags &= ~BLOCK_SOLID;
    c = Frame(points);
    // Once broken it is not drawn; its shadow stays in the light map until the maps are rebuilt.
    EXPECT_EQ(c[4], 0x333333u) << std::hex << c[4];

    GlDevice& d = *app().renderer->GetDevice();
    EXPECT_EQ(d.GetRenderState(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(d.GetRenderState(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(d.GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
    EXPECT_EQ(d.GetRenderState(D3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(d.GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(d.GetRenderState(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(d.GetRenderState(D3DRS_DESTBLEND), uint32_t(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(d.GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATER)) << "after a composite";
    EXPECT_EQ(app().renderer->GetDepth(), 0.0f);
    level.reset();
    manager->DeleteAll();
}

TEST_F(LevelRenderTest, NothingIsDrawnWhileNotLoaded) {
    level->loaded = false;
    Rect(0, 0, 640, 480, BLOCK_SOLID);
    EXPECT_EQ(Frame({{320, 240}})[0], CLEAR_COLOR & 0xFFFFFF);
}
