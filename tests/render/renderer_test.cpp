/*
 * Runs the renderer on an offscreen device and checks what it leaves there: present parameters,
 * transforms, scissor, render states, pixels and the number of presents. Each test builds its own
 * RendererFixture, and table tests build one per row, so no device state carries over between
 * rows. Drawing follows a fixed order: BeginFrame reads the window messages and answers 1 if the
 * frame is to be drawn, and only then does EndFrame follow. The later tests force failures through
 * the device's hooks and simulated loss.
 */
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "renderer_fixture.h"
#include "test_images.h"

namespace {

// Where a point of the current view lands on the back buffer, through the device's transforms.
void Project(GlDevice& device, uint32_t width, uint32_t height, float x, float y, float& px, float& py) {
    // Points are row vectors, so the product runs world, view, projection from left to right.
    const Matrix m = MatrixMultiply(MatrixMultiply(device.GetTransform(D3DTS_WORLD), device.GetTransform(D3DTS_VIEW)),
                                    device.GetTransform(D3DTS_PROJECTION));
    const Vector4 p = Vec2Transform({x, y}, m);
    // Clip space runs from -1 to 1 with y upward, pixels run from 0 with y downward, hence the
    // swapped sign for y. A clip x of 0 lands at 320 on a width of 640.
    px = (p.x / p.w + 1) / 2 * static_cast<float>(width);
    py = (1 - p.y / p.w) / 2 * static_cast<float>(height);
}

}  // namespace

// Two sets of parameters exist. The configured one keeps the refresh rate of 75 in every mode,
// while the one in use has 0 when windowed, as Direct3D 9 demands, and 75 only in full screen.
TEST(Renderer, PresentParametersFollowTheSettingsFlags) {
    struct Row {
        uint32_t flags;
        bool windowed;
        SurfaceFormat format;
        uint32_t interval;
        uint32_t refreshInUse;
    };
    const Row rows[] = {
        {RENDERER_32BIT, true, D3DFMT_A8R8G8B8, D3DPRESENT_INTERVAL_IMMEDIATE, 0},
        {0, true, D3DFMT_R5G6B5, D3DPRESENT_INTERVAL_IMMEDIATE, 0},
        {RENDERER_VSYNC | RENDERER_32BIT, true, D3DFMT_A8R8G8B8, D3DPRESENT_INTERVAL_ONE, 0},
        {RENDERER_FULLSCREEN | RENDERER_32BIT, false, D3DFMT_A8R8G8B8, D3DPRESENT_INTERVAL_IMMEDIATE, 75},
    };
    for (const Row& row : rows) {
        RendererFixture f({800, 600, row.flags, 75});
        const PresentParameters& configured = f.renderer->GetPresentParameters();
        EXPECT_EQ(configured.windowed, row.windowed);
        EXPECT_EQ(configured.backBufferFormat, row.format);
        EXPECT_EQ(configured.presentationInterval, row.interval);
        EXPECT_EQ(configured.fullScreenRefreshRate, 75u) << "kept for the settings file";
        EXPECT_EQ(configured.backBufferWidth, 800u);
        EXPECT_EQ(configured.autoDepthStencilFormat, D3DFMT_D24S8);
        EXPECT_EQ(f.renderer->GetPresentParametersInUse().fullScreenRefreshRate, row.refreshInUse);
        uint32_t w = 0, h = 0;
        f.renderer->GetBackBufferSize(w, h);
        EXPECT_EQ(w, 800u);
        EXPECT_EQ(h, 600u);
    }
}

// The size of 0 is replaced only in the parameters in use. The configured width stays 0, so saving
// the settings does not turn it into a fixed number.
TEST(Renderer, AWindowedBackBufferWithoutAWidthTakesTheWindows) {
    RendererFixture f({0, 480});
    EXPECT_EQ(f.renderer->GetPresentParameters().backBufferWidth, 0u) << "written back as read";
    uint32_t w = 0, h = 0;
    f.renderer->GetBackBufferSize(w, h);
    EXPECT_EQ(w, 1u) << "the window's client width";
    EXPECT_EQ(h, 480u);
}

// The screen view is 640 by 480 units whatever the back buffer, and each axis scales by itself: at
// 1280 x 720, (320, 240) goes to (320 * 2, 240 * 1.5) = (640, 360). A world view of 320 by 240
// around (1000, 500) has its top left at (1000 - 160, 500 - 120) = (840, 380).
TEST(Renderer, CamerasMapTheirViewOverTheWholeBackBuffer) {
    struct Row {
        const char* name;
        uint32_t width, height;
        int mode;
        float cx, cy, vw, vh;  // world camera (used when mode is CAMERA_WORLD)
        float x, y;            // point of the view
        float px, py;          // expected back-buffer pixel
    };
    const Row rows[] = {
        {"screen top left", 640, 480, CAMERA_SCREEN, 0, 0, 0, 0, 0, 0, 0, 0},
        {"screen bottom right", 640, 480, CAMERA_SCREEN, 0, 0, 0, 0, 640, 480, 640, 480},
        {"screen centre, 1280 x 720", 1280, 720, CAMERA_SCREEN, 0, 0, 0, 0, 320, 240, 640, 360},
        {"screen corner, 1280 x 720", 1280, 720, CAMERA_SCREEN, 0, 0, 0, 0, 640, 480, 1280, 720},
        {"world centre", 640, 480, CAMERA_WORLD, 1000, 500, 320, 240, 1000, 500, 320, 240},
        {"world top left", 640, 480, CAMERA_WORLD, 1000, 500, 320, 240, 840, 380, 0, 0},
        {"world y grows downward", 640, 480, CAMERA_WORLD, 0, 0, 640, 480, 0, 120, 320, 360},
    };
    for (const Row& row : rows) {
        RendererFixture f({row.width, row.height});
        f.renderer->SetCameraMode(row.mode);
        // The values are set after the mode here, so the setters must act at once while the world
        // camera is current.
        if (row.mode == CAMERA_WORLD) {
            f.renderer->SetWorldCameraCenter(row.cx, row.cy);
            f.renderer->SetWorldViewSize(row.vw, row.vh);
        }
        float px = 0, py = 0;
        Project(f.device(), row.width, row.height, row.x, row.y, px, py);
        EXPECT_NEAR(px, row.px, 1e-3) << row.name;
        EXPECT_NEAR(py, row.py, 1e-3) << row.name;
    }
}

TEST(Renderer, CameraSwitchesApplyStoredValuesOnlyOnAChange) {
    RendererFixture f;
    Renderer& r = *f.renderer;
    r.SetCameraMode(CAMERA_SCREEN);
    const Matrix screenView = f.device().GetTransform(D3DTS_VIEW);
    r.SetWorldCameraCenter(1000, 1000);
    r.SetWorldViewSize(100, 100);
    EXPECT_EQ(f.device().GetTransform(D3DTS_VIEW), screenView) << "stored only during the screen pass";
    r.SetCameraMode(CAMERA_SCREEN);
    // An unknown mode is ignored and the current one stays.
    r.SetCameraMode(7);
    EXPECT_EQ(r.GetCameraMode(), CAMERA_SCREEN);
    r.SetCameraMode(CAMERA_WORLD);
    float px = 0, py = 0;
    // The switch applied the stored centre: x = 1000 now falls in the middle of the 640 pixels.
    Project(f.device(), 640, 480, 1000, 1000, px, py);
    EXPECT_NEAR(px, 320, 1e-3);
    // The mode already current does not reapply its transforms.
    f.device().SetTransform(D3DTS_VIEW, screenView);
    // The view was replaced directly on the device, so it would change here if the transforms were
    // applied again. Code that sets a transform itself cannot get the camera's back by asking for
    // the same mode.
    r.SetCameraMode(CAMERA_WORLD);
    EXPECT_EQ(f.device().GetTransform(D3DTS_VIEW), screenView);
}

// Rectangles are left, top, right, bottom. At 1280 x 720 x doubles and y grows by 1.5, so 20
// becomes 30 and 50 becomes 75. Fractions are cut off: at 800 x 600 the factor is 1.25, and 3 *
// 1.25 = 3.75 gives 3. Results outside the back buffer are clamped, as 700 * 2 = 1400 is to 1280.
TEST(Renderer, TheScissorScalesEachAxisAndClampsToTheBackBuffer) {
    struct Row {
        uint32_t width, height;
        IntRect in, out;
    };
    const Row rows[] = {
        {640, 480, {10, 20, 100, 50}, {10, 20, 100, 50}},
        {1280, 960, {10, 20, 100, 50}, {20, 40, 200, 100}},
        {1280, 960, {-5, -1, 700, 500}, {0, 0, 1280, 960}},
        {1280, 720, {10, 20, 100, 50}, {20, 30, 200, 75}},
        {1280, 720, {0, 0, 640, 480}, {0, 0, 1280, 720}},
        {800, 600, {1, 1, 3, 3}, {1, 1, 3, 3}},
    };
    for (const Row& row : rows) {
        RendererFixture f({row.width, row.height});
        f.renderer->SetCameraMode(CAMERA_SCREEN);
        f.renderer->SetScissorRect(row.in);
        EXPECT_EQ(f.device().GetScissorRect(), row.out) << row.width << " x " << row.height;
        EXPECT_EQ(f.device().GetRenderState(D3DRS_SCISSORTESTENABLE), 1u);
    }
    RendererFixture wide({1280, 720});
    // The single scale is the horizontal one, 1280 / 640, even where the vertical factor is 1.5.
    EXPECT_FLOAT_EQ(wide.renderer->GetBackBufferScale(), 2.0f);
}

TEST(Renderer, AFrameIsClearedToTheClearColourAndPresented) {
    RendererFixture f;
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    EXPECT_TRUE(f.device().InScene());
    EXPECT_EQ(f.Pixel(0, 0), CLEAR_COLOR);
    EXPECT_EQ(f.Pixel(639, 479), CLEAR_COLOR);
    // Presents are compared with this earlier count, so those made during start-up do not matter.
    const int presents = f.device().GetPresentCount();
    f.renderer->EndFrame();
    EXPECT_FALSE(f.device().InScene());
    EXPECT_EQ(f.device().GetPresentCount(), presents + 1);
}

// Each script is a sequence on one renderer, because the paused state lasts until a message ends
// it. After minimising, a frame without messages is still refused; restoring, maximising, focus or
// the end of a window move resumes drawing. A size message with code 4 does not.
TEST(Renderer, WindowMessagesDecideWhetherFramesAreDrawn) {
    struct Step {
        uint32_t message;
        uintptr_t wParam;
        int expected;
    };
    const std::vector<std::vector<Step>> scripts = {
        {{WM_SIZE, SIZE_MINIMIZED, 0}, {0, 0, 0}, {WM_SIZE, SIZE_RESTORED, 1}},
        {{WM_SIZE, SIZE_MINIMIZED, 0}, {WM_SETFOCUS, 0, 1}},
        {{WM_KILLFOCUS, 0, 0}, {WM_SIZE, SIZE_MAXIMIZED, 1}},
        {{WM_ENTERSIZEMOVE, 0, 0}, {WM_MOVE, 0, 0}, {WM_EXITSIZEMOVE, 0, 1}},
        {{WM_SIZE, SIZE_MINIMIZED, 0}, {WM_SIZE, 4, 0}},
    };
    for (const auto& script : scripts) {
        RendererFixture f;
        for (const Step& step : script) {
            // Empties the list first, so that a message from the previous step is not seen again.
            f.window.messages.clear();
            if (step.message) f.window.messages.push_back(WindowMessage{step.message, step.wParam});
            EXPECT_EQ(f.renderer->BeginFrame(), step.expected) << "message " << step.message;
            // Only an accepted frame has begun, so only that one is ended.
            if (step.expected == 1) f.renderer->EndFrame();
        }
    }
}

// The half size is taken from the texture, not the image: 24 x 40 is enlarged to 32 x 64, which
// gives 16 and 32.
TEST(Renderer, TheCursorHalfSizeComesFromThePowerOfTwoTexture) {
    TempFolder folder;
    RendererFixture f;
    float w = 0, h = 0;
    f.renderer->GetCursorHalfSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    RenderResource* cursor = f.renderer->GetCursorTexture();
    ASSERT_TRUE(cursor->created) << "made at start";
    // Remembers the record's index in the list, to show that a new image reuses the same record at
    // the same place.
    const size_t place = std::find_if(f.renderer->GetResources().begin(), f.renderer->GetResources().end(),
                                      [&](const auto& r) { return r.get() == cursor; }) -
                         f.renderer->GetResources().begin();
    f.renderer->SetCursorImage(folder.WritePng("c.png", 24, 40, std::vector<uint32_t>(24 * 40, 0xFFFFFFFF)).c_str());
    f.renderer->GetCursorHalfSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(f.renderer->GetResources()[place].get(), cursor) << "renamed in place";
    EXPECT_EQ(cursor->count, 1);
    // A null name leaves the current image as it was.
    f.renderer->SetCursorImage(nullptr);
    EXPECT_EQ(cursor->name, (folder.path() / "c.png").string());
}

// The hook sees the flags of each attempt and decides its result. D3DERR_NOTAVAILABLE moves on to
// the next kind of vertex processing, so two refusals lead from hardware over mixed to software.
TEST(Renderer, DeviceCreationFallsBackToMixedThenSoftwareVertexProcessing) {
    std::vector<uint32_t> attempts;
    GlDevice::SetCreateHook([&](uint32_t flags) {
        attempts.push_back(flags);
        return attempts.size() < 3 ? D3DERR_NOTAVAILABLE : D3D_OK;
    });
    {
        RendererFixture f;
        EXPECT_NE(f.renderer->GetDevice(), nullptr);
    }
    // The hook is static and refers to the local vector, so it has to be removed before other
    // tests create devices.
    GlDevice::SetCreateHook(nullptr);
    EXPECT_EQ(attempts, (std::vector<uint32_t>{D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                               D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                               D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE}));
    // Other failures repeat the attempt with the same flags.
    attempts.clear();
    GlDevice::SetCreateHook([&](uint32_t flags) {
        attempts.push_back(flags);
        return attempts.size() < 2 ? D3DERR_DRIVERINTERNALERROR : D3D_OK;
    });
    { RendererFixture f; }
    GlDevice::SetCreateHook(nullptr);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0], attempts[1]);
}

// Each row runs in a child process, because the renderer ends the process itself. The threadsafe
// style starts the test program anew for the child instead of relying on a bare fork. The pattern
// is matched against what the child writes to stderr.
TEST(RendererDeathTest, DeviceCreationFailuresEndTheProcessWithTheirCodes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row {
        DeviceResult result;
        int exitCode;
        const char* text;
    };
    const Row rows[] = {
        {D3DERR_NOTAVAILABLE, 253, "CreateDevice failed"},
        {D3DERR_INVALIDCALL, 253, "Direct3D Renderer Error"},
        {D3DERR_DRIVERINTERNALERROR, 253, "CreateDevice failed"},  // bounded retries
        {D3DERR_OUTOFVIDEOMEMORY, 254, "Out of video memory"},
    };
    for (const Row& row : rows) {
        EXPECT_EXIT(
            {
                GlDevice::SetCreateHook([&](uint32_t) { return row.result; });
                RendererFixture f;
            },
            testing::ExitedWithCode(row.exitCode), row.text);
    }
}

// Walks through a loss in stages: noticed when the frame ends, left alone in the background,
// waited out while still lost, and reset once the window is in front and the device allows it. The
// engine directory and the image files must exist until the end, since the reset loads them again
// from disk.
TEST(Renderer, ALostDeviceIsResetWhenItCanBeAndEveryRecordIsMadeAgain) {
    EngineImagesDir engine;
    TempFolder folder;
    RendererFixture f;
    Renderer& r = *f.renderer;
    bool foreground = false;
    r.SetForegroundCheck([&] { return foreground; });
    RenderResource* drawn = r.LoadTexture(folder.WritePng("a.png", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00)));
    RenderResource* neverDrawn = r.LoadTexture(folder.WritePng("b.png", 2, 2, std::vector<uint32_t>(4, 0xFF0000FF)));
    // Only this texture is created by hand; the reset has to create the other one as well.
    r.CreateResource(drawn);
    ASSERT_EQ(r.BeginFrame(), 1);
    f.device().SimulateDeviceLoss(D3DERR_DEVICELOST);
    r.EndFrame();
    EXPECT_TRUE(r.IsDeviceLost());

    // Not in the foreground: nothing is asked; frames go on while the window is active.
    f.device().SetCooperativeLevel(D3DERR_DEVICENOTRESET);
    // The device could be reset by now, but the foreground check says no, so it stays lost.
    ASSERT_EQ(r.BeginFrame(), 1);
    r.EndFrame();
    EXPECT_TRUE(r.IsDeviceLost());

    // Still lost: a wait, then the frame as usual.
    foreground = true;
    f.device().SetCooperativeLevel(D3DERR_DEVICELOST);
    ASSERT_EQ(r.BeginFrame(), 1);
    r.EndFrame();
    EXPECT_TRUE(r.IsDeviceLost());

    // Puts a render state and the world camera off their defaults, so that the checks after the
    // reset can tell restored values from untouched ones.
    f.device().SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    r.SetCameraMode(CAMERA_SCREEN);
    r.SetWorldCameraCenter(5, 5);
    f.device().SetCooperativeLevel(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(r.BeginFrame(), 1);
    EXPECT_FALSE(r.IsDeviceLost());
    EXPECT_TRUE(f.device().InScene()) << "the reset begins the scene";
    EXPECT_NE(f.Pixel(0, 0), CLEAR_COLOR) << "and does not clear";
    // Both the flag and the texture pointer are checked, because a record could claim to be
    // created without holding a texture.
    for (const auto& record : r.GetResources()) {
        if (record->kind == RESOURCE_TEXTURE) {
            EXPECT_TRUE(record->created) << record->name;
            EXPECT_NE(record->texture, nullptr) << record->name;
        }
    }
    EXPECT_TRUE(neverDrawn->created);
    EXPECT_EQ(f.device().GetRenderState(D3DRS_ALPHAFUNC), uint32_t(D3DCMP_GREATEREQUAL));
    EXPECT_EQ(f.device().GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
    EXPECT_EQ(f.device().GetFVF(), TEXTURED_VERTEX_FVF);
    EXPECT_EQ(r.GetCameraMode(), CAMERA_SCREEN) << "the mode stays";
    float x = 0, y = 0;
    r.GetWorldCameraCenter(x, y);
    // The centre went back from (5, 5) to the middle of the 640 by 480 view, although the camera
    // mode was kept.
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    r.EndFrame();
}

// With the font (font_test.cpp) the line is drawn; without its files it is left out.
TEST(Renderer, WithoutTheFontFilesTheStatisticsLineIsLeftOutAndTheFrameGoesOn) {
    EngineImagesDir engine;  // no font files here
    std::vector<std::string> captions;
    // Collects the captions in place of showing boxes. The handler refers to a local vector, so it
    // is taken out again before the test ends.
    SetMessageBoxHandler([&](const std::string&, const std::string& caption, MessageBoxIcon) {
        captions.push_back(caption);
    });
    RendererFixture f;
    ASSERT_EQ(f.renderer->BeginFrame(), 1);
    const std::string line = "FPS: 0 - OFMTime: 0.000000 - OFDTime: 0.000000";
    f.renderer->DrawStatisticsLine(line);
    f.renderer->DrawStatisticsLine(line);
    SetMessageBoxHandler({});
    EXPECT_EQ(captions, std::vector<std::string>{"Bad Font Data!"}) << "said once, not every frame";
    const std::vector<uint32_t> pixels = f.Read(0, 0, 640, 480);
    // The frame must still be blank: a missing font leaves no partly drawn text.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == CLEAR_COLOR; }));
    const int presents = f.device().GetPresentCount();
    f.renderer->EndFrame();
    EXPECT_EQ(f.device().GetPresentCount(), presents + 1);
}
