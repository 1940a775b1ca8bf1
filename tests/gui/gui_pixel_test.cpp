// The GUI on the real device: a child drawn partly outside its parent shows only inside it.

#include <gtest/gtest.h>

#include "gui/gui_manager.h"
#include "gui/gui_window.h"
#include "input/input_system.h"
#include "platform/clock.h"
#include "platform/frame_timer.h"
#include "platform/gl_device.h"
#include "platform/main_window.h"
#include "render/renderer.h"

namespace {

int OWNER = 0;
constexpr uint32_t GREEN = 0xFF00FF00u;

class RealGui {
public:
    RealGui() {
        EXPECT_TRUE(window.Create(IntRect{-1, -1, 640, 480}, false));
        RendererConfig config;
        config.window = &window;
        config.flags = RENDERER_32BIT;
        renderer = std::make_unique<Renderer>(timer, config);
        gui = std::make_unique<GuiManager>(renderer.get(), &input, &window);
    }
    ~RealGui() { gui.reset(); }
    // One frame of the GUI alone, read back before it is presented.
    void Draw() {
        ASSERT_EQ(renderer->BeginFrame(), 1);
        renderer->SetCameraMode(CAMERA_SCREEN);
        gui->Render();
    }
    uint32_t Pixel(int x, int y) {
        GlDevice& device = *renderer->GetDevice();
        return device.ReadPixels(device.GetBackBuffer(), x, y, 1, 1).at(0);
    }

    MonotonicClock clock;
    FrameTimer timer{clock};
    MainWindow window;
    std::unique_ptr<Renderer> renderer;
    InputSystem input{nullptr};
    std::unique_ptr<GuiManager> gui;
};

}  // namespace

TEST(GuiPixels, AScissoredChildDoesNotDrawOutsideItsParent) {
    RealGui g;
    // A window's client fill is drawn over its whole unclipped area: 154..346 x 182..346.
    auto* parent = g.gui->Add<GuiPanel>(100, 100, 100, 100, "", nullptr, &OWNER);
    parent->colour = 0xFFFF0000u;
    auto* child = g.gui->Add<GuiWindow>(50, 50, 200, 200, "", parent, &OWNER);
    child->colour = GREEN;
    g.Draw();
    EXPECT_EQ(g.Pixel(190, 190), GREEN);
    EXPECT_EQ(g.Pixel(199, 199), GREEN);
    for (auto [x, y] : {std::pair{201, 190}, {190, 201}, {250, 250}, {340, 340}}) {
        EXPECT_EQ(g.Pixel(x, y), CLEAR_COLOR) << x << ", " << y;
    }
    EXPECT_EQ(g.renderer->GetDevice()->GetRenderState(D3DRS_SCISSORTESTENABLE), 0u);

    // The same window as a root is not clipped: the fill reaches those places.
    g.renderer->EndFrame();
    g.gui->DeleteWidgetsOwnedBy(&OWNER);
    auto* root = g.gui->Add<GuiWindow>(150, 150, 200, 200, "", nullptr, &OWNER);
    root->colour = GREEN;
    g.Draw();
    EXPECT_EQ(g.Pixel(250, 250), GREEN);
    EXPECT_EQ(g.Pixel(340, 340), GREEN);
}
