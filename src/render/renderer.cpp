#include "render/renderer.h"

#include "platform/frame_timer.h"
#include "platform/main_window.h"

Renderer::Renderer(FrameTimer& timer, const RendererConfig& config) : timer_(timer), config_(config) {}

void Renderer::HandleWindowMessage(uint32_t message, uintptr_t wParam) {
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) active_ = false;
        else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) active_ = true;
        break;
    case WM_SETFOCUS:
    case WM_EXITSIZEMOVE: active_ = true; break;
    case WM_KILLFOCUS:
    case WM_ENTERSIZEMOVE: active_ = false; break;
    default: break;
    }
}

int Renderer::BeginFrame() {
    if (config_.window)
        for (const WindowMessage& m : config_.window->messages) HandleWindowMessage(m.message, m.wParam);
    return active_ ? 1 : 0;
}

void Renderer::EndFrame() { ++presentCount_; }

void Renderer::SetCameraMode(int mode) {
    if (mode != CAMERA_WORLD && mode != CAMERA_SCREEN) return;
    cameraMode_ = mode;
}

void Renderer::DrawStatisticsLine(const std::string&) {}
