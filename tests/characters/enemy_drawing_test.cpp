// A guard and a turret drawn in a lit level: the guard tinted by the light where it stands, its
// sign over its head, the turret's box. GAME_SCREENSHOT_DIR keeps a picture of the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "characters/turret.h"
#include "enemy_world.h"
#include "platform/gl_device.h"
#include "render/renderer.h"
#include "test_images.h"
#include "world/static_point_light.h"

namespace {

std::vector<uint32_t> DrawFrame(EnemyWorld& w) {
    Renderer& renderer = *w.app().renderer;
    EXPECT_EQ(renderer.BeginFrame(), 1);
    renderer.SetCameraMode(CAMERA_WORLD);
    w.manager->RenderAll();
    GlDevice& device = *renderer.GetDevice();
    std::vector<uint32_t> pixels = device.ReadPixels(device.GetBackBuffer(), 0, 0, 640, 480);
    renderer.EndFrame();
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return pixels;
}

// Pixels of the rectangle (screen pixels) that differ from the clear colour.
int Drawn(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pixels[y * 640 + x] != CLEAR_COLOR;
    return n;
}

TEST(EnemyDrawing, GuardSignAndTurretInALitLevel) {
    EnemyWorld w;
    w.Camera(320.0f, 300.0f);
    w.manager->Add(new StaticPointLight(w.app(), 0xFFFFE0C0u, 400.0f, 250.0f, 380.0f));
    w.app().renderer->RebuildLightMaps();
    Enemy& calm = *w.AddEnemy(150.0f);
    Enemy& alert = *w.AddEnemy(300.0f);
    Turret& turret = *static_cast<Turret*>(w.manager->Add(new Turret(w.app(), 480.0f, EnemyWorld::FLOOR_Y - 16.0f)));
    w.Frames(30);
    calm.patrolWaitTimer = 100.0f;
    alert.alerted = 1;
    alert.task = &Enemy::TaskAttack;
    alert.combatTimer = 10.0f;
    alert.targetPoint.Set(25.0f, 23.0f);
    w.Frames(2);

    const std::vector<uint32_t> pixels = DrawFrame(w);
    // The view's top left is the camera centre less half the view: (0, 60).
    auto screenX = [](float x) { return static_cast<int>(x); };
    auto screenY = [](float y) { return static_cast<int>(y - 60.0f); };
    const phys::b2Vec2 a = 20.0f * alert.body->GetPosition();
    EXPECT_GT(Drawn(pixels, screenX(a.x) - 16, screenY(a.y) - 40, screenX(a.x) + 16, screenY(a.y) + 40), 300)
        << "the guard's body";
    // The sign's place over each head: the alerted guard has more drawn there than the calm one.
    const phys::b2Vec2 c = 20.0f * calm.body->GetPosition();
    auto signArea = [&](const phys::b2Vec2& p) {
        return Drawn(pixels, screenX(p.x), screenY(p.y) - 40, screenX(p.x) + 8, screenY(p.y) - 30);
    };
    EXPECT_GT(signArea(a) - signArea(c), 4) << "the alert sign";
    const phys::b2Vec2 t = 20.0f * turret.body->GetPosition();
    EXPECT_GT(Drawn(pixels, screenX(t.x) - 16, screenY(t.y) - 16, screenX(t.x) + 16, screenY(t.y) + 16), 500)
        << "the turret's box";
    EXPECT_EQ(Drawn(pixels, screenX(t.x) - 16, screenY(t.y) - 30, screenX(t.x) + 16, screenY(t.y) - 18), 0)
        << "nothing above the box";
    if (const char* folder = std::getenv("GAME_SCREENSHOT_DIR"))
        WriteTestFile(std::filesystem::path(folder) / "guards.png", EncodeTestImage(TestImageFormat::Png, 640, 480, pixels));
}

}  // namespace
