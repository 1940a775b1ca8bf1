#pragma once

#include <cstdint>
#include <string>

#include "platform/rect.h"

class FrameTimer;
class MainWindow;

enum RendererFlags : uint32_t {
    RENDERER_FULLSCREEN = 1u << 0,
    RENDERER_32BIT = 1u << 1,
    RENDERER_VSYNC = 1u << 2,
};

struct RendererConfig {
    MainWindow* window = nullptr;
    uint32_t width = 640;
    uint32_t height = 480;
    uint32_t refreshRate = 60;
    uint32_t flags = 0;
};

enum CameraMode {
    CAMERA_WORLD = 1,
    CAMERA_SCREEN = 2,
};

// The single drawing object. This first form keeps the frame cycle's window reactions (an
// inactive window skips frames) and the camera mode; the drawing device comes with the renderer.
class Renderer {
public:
    Renderer(FrameTimer& timer, const RendererConfig& config);

    // 1 when the frame is to be drawn, 0 when it is skipped (window minimised or without focus).
    int BeginFrame();
    void EndFrame();
    void HandleWindowMessage(uint32_t message, uintptr_t wParam);

    void SetWorldCameraCenter(float x, float y) { worldCenterX_ = x; worldCenterY_ = y; }
    void SetWorldViewSize(float width, float height) { worldViewW_ = width; worldViewH_ = height; }
    void GetWorldCameraCenter(float& x, float& y) const { x = worldCenterX_; y = worldCenterY_; }
    void GetWorldViewSize(float& width, float& height) const { width = worldViewW_; height = worldViewH_; }

    void SetCameraMode(int mode);
    int GetCameraMode() const { return cameraMode_; }

    // Draws the main loop's statistics line with the default font.
    void DrawStatisticsLine(const std::string& text);

    const RendererConfig& GetConfig() const { return config_; }
    MainWindow* GetWindow() const { return config_.window; }
    bool IsActive() const { return active_; }
    int GetPresentCount() const { return presentCount_; }

private:
    FrameTimer& timer_;
    RendererConfig config_;
    int cameraMode_ = CAMERA_WORLD;
    float worldCenterX_ = 320, worldCenterY_ = 240, worldViewW_ = 640, worldViewH_ = 480;
    bool active_ = true;
    int presentCount_ = 0;
};
