#pragma once

// A real renderer on a hidden offscreen window, over a clock the test moves.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_timer.h"
#include "platform/gl_device.h"
#include "platform/main_window.h"
#include "render/renderer.h"
#include "test_images.h"

// Each reading of the time moves it on by `step` seconds.
class SteppingClock : public Clock {
public:
    double Now() override {
        now += step;
        return now;
    }
    double now = 100.0;
    double step = 0.0;
};

struct RendererSetup {
    uint32_t width = 640;
    uint32_t height = 480;
    uint32_t flags = RENDERER_32BIT;
    uint32_t refreshRate = 60;
};

// A working directory of the engine's own images (the cursor and the light falloff), for tests
// that make every record of the cache, as a device reset does. The previous one comes back at
// destruction.
class EngineImagesDir {
public:
    EngineImagesDir();
    ~EngineImagesDir();
    EngineImagesDir(const EngineImagesDir&) = delete;
    EngineImagesDir& operator=(const EngineImagesDir&) = delete;
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    std::filesystem::path previous_;
    TempFolder folder_;
};

class RendererFixture {
public:
    explicit RendererFixture(RendererSetup setup = {}) {
        EXPECT_TRUE(window.Create(IntRect{-1, -1, int(setup.width), int(setup.height)}, false));
        RendererConfig config;
        config.window = &window;
        config.width = setup.width;
        config.height = setup.height;
        config.refreshRate = setup.refreshRate;
        config.flags = setup.flags;
        renderer = std::make_unique<Renderer>(timer, config);
    }
    GlDevice& device() { return *renderer->GetDevice(); }
    std::vector<uint32_t> Read(int x, int y, int w, int h) {
        return device().ReadPixels(device().GetBackBuffer(), x, y, w, h);
    }
    uint32_t Pixel(int x, int y) { return Read(x, y, 1, 1).at(0); }

    SteppingClock clock;
    FrameTimer timer{clock};
    MainWindow window;
    std::unique_ptr<Renderer> renderer;
};
