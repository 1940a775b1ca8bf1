/*
 * Owns the graphics device and runs the frame around it: BeginFrame replays window messages,
 * recovers a lost device and opens the scene, and EndFrame draws the cursor and presents. A loss
 * noticed by Present is only flagged; a later BeginFrame does the reset, which destroys the cached
 * device objects, resets, creates them again and reapplies the start-up states. Two stored cameras
 * share the device's single view and projection, and cameraMode_ tells which one is loaded. Cursor
 * and scissor code convert between window pixels, view units and back-buffer pixels.
 */
#include "render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/cursor_position.h"
#include "platform/fatal_error.h"
#include "platform/frame_timer.h"
#include "platform/gl_device.h"
#include "platform/main_window.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "render/font.h"

namespace {

// Device creation gives up after this many attempts, whatever the failures were.
constexpr int MAX_CREATE_ATTEMPTS = 5;
// Keeps the frame loop from spinning while the device cannot be reset yet.
constexpr double LOST_DEVICE_WAIT_SECONDS = 0.1;

constexpr float VIRTUAL_WIDTH = 640, VIRTUAL_HEIGHT = 480;
// The eye sits at z = 1, so geometry at z = 0 is at distance 1, just inside the near plane.
constexpr float NEAR_PLANE = 0.5f, FAR_PLANE = 1000.0f;

}  // namespace

Renderer::Renderer(FrameTimer& timer, const RendererConfig& config)
    : timer_(timer), window_(config.window), config_(config) {
    PresentParameters& p = configuredParams_;
    p.backBufferWidth = config.width;
    p.backBufferHeight = config.height;
    // The format is recorded as asked for; the device always draws into RGBA8 (see GlDevice).
    p.backBufferFormat = (config.flags & RENDERER_32BIT) ? D3DFMT_A8R8G8B8 : D3DFMT_R5G6B5;
    p.backBufferCount = 1;
    p.multiSampleType = 0;
    p.swapEffect = D3DSWAPEFFECT_DISCARD;
    p.deviceWindow = window_;
    p.windowed = !(config.flags & RENDERER_FULLSCREEN);
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = D3DFMT_D24S8;
    p.flags = 0;
    p.fullScreenRefreshRate = config.refreshRate;
    p.presentationInterval = (config.flags & RENDERER_VSYNC) ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    // Two copies are kept: configuredParams_ holds the settings as asked for, params_ what the
    // device runs with. Windowed mode needs refresh rate 0, and writing that into the first would
    // lose the configured rate.
    params_ = configuredParams_;
    if (params_.windowed) params_.fullScreenRefreshRate = 0;

    CreateDevice();
    ApplyDefaultStates();
    lost_ = false;
    active_ = true;
    defaultFont_ = LoadFont(0.6f, "other/hudface.png", "other/hudface.dat");
    cameraMode_ = CAMERA_WORLD;
    falloff_ = LoadTexture(LIGHT_FALLOFF_TEXTURE);
    backBuffer_ = device_->GetBackBuffer();
    depthStencil_ = device_->GetDepthStencilSurface();
    ReadClientRect();
    if (window_) window_->ConfineCursor(clientRect_);
    cursor_ = LoadTexture("engine/cursor.png");
    CreateResource(cursor_);
    cursorScale_ = 1.0f;
    cursorVisible_ = true;
    cursorOffsetX_ = cursorOffsetY_ = -14;
    cursorHalfW_ = cursorHalfH_ = 16;
}

Renderer::~Renderer() {
    // Device objects must go while the device still exists, so device_ is reset last. The surface
    // pointers are borrowed from the device and are just cleared.
    DestroyAllResources();
    ReleaseResource(cursor_);
    ReleaseResource(falloff_);
    ReleaseResource(defaultFont_);
    backBuffer_ = nullptr;
    depthStencil_ = nullptr;
    cache_.clear();
    device_.reset();
}

// Each "not available" or "invalid call" answer steps down by attempt number: hardware vertex
// processing on attempt 1, mixed on 2, software on 3, and a refusal on 3 gives up. Running out of
// video memory ends the process at once. Returning therefore means device_ is set.
void Renderer::CreateDevice() {
    uint32_t behavior = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE;
    for (int attempt = 1;; ++attempt) {
        DeviceResult result = D3D_OK;
        device_ = GlDevice::Create(params_, behavior, result);
        if (device_) return;
        if (result == D3DERR_OUTOFVIDEOMEMORY) {
            ShowErrorAndExit(nullptr, "Out of video memory", "Error", EXIT_OUT_OF_VIDEO_MEMORY);
        }
        bool giveUp = attempt >= MAX_CREATE_ATTEMPTS;
        if (result == D3DERR_NOTAVAILABLE || result == D3DERR_INVALIDCALL) {
            if (attempt == 1) behavior = D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE;
            else if (attempt == 2) behavior = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE;
            else giveUp = true;
        }
        // Any other failure repeats the attempt with the same flags, a bounded number of times.
        if (giveUp) {
            if (window_) window_->PostQuit();
            ShowErrorAndExit(nullptr, "CreateDevice failed", "Direct3D Renderer Error", EXIT_NO_DEVICE);
        }
    }
}

void Renderer::ApplyView(float x, float y) {
    // Looking from z = 1 towards z = 0 with up at -y makes x grow to the right and y grow
    // downwards, as in window coordinates. The point (x, y) lands in the centre of the view.
    device_->SetTransform(D3DTS_VIEW, MatrixLookAtLH({x, y, 1}, {x, y, 0}, {0, -1, 0}));
}

void Renderer::ApplyProjection(float width, float height) {
    device_->SetTransform(D3DTS_PROJECTION, MatrixOrthoLH(width, height, NEAR_PLANE, FAR_PLANE));
}

void Renderer::ApplyDefaultStates() {
    // Both cameras return to the same default, so this view is right whichever mode is current. A
    // caller's world centre and view size are lost and have to be set again.
    ApplyView(320, 240);
    ApplyProjection(VIRTUAL_WIDTH, VIRTUAL_HEIGHT);
    worldCamera_ = Camera{};
    screenCamera_ = Camera{};
    depth_ = 0;
    GlDevice& d = *device_;
    d.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d.SetRenderState(D3DRS_ALPHAREF, 0);
    d.SetRenderState(D3DRS_ZENABLE, 0);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.SetRenderState(D3DRS_COLORVERTEX, 1);
    d.SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
    // Point sizes are scaled by the viewport height, which is why particle sizes are stored as
    // fractions of it.
    d.SetRenderState(D3DRS_POINTSCALEENABLE, 1);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    d.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d.SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    d.SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0);
    d.SetFVF(TEXTURED_VERTEX_FVF);
    Material material;
    material.ambient = ColorValue{1, 1, 1, 1};
    d.SetMaterial(material);
    d.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
}

void Renderer::ReadClientRect() {
    if (window_) clientRect_ = window_->GetClientRectOnScreen();
}

void Renderer::HandleWindowMessage(uint32_t message, uintptr_t wParam) {
    switch (message) {
    case WM_MOVE: ReadClientRect(); break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            // Leaves before the client rectangle is read, so the last usable one is kept while
            // minimized.
            active_ = false;
            break;
        }
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) active_ = true;
        ReadClientRect();
        if (window_) window_->ConfineCursor(clientRect_);
        break;
    case WM_SETFOCUS:
    case WM_EXITSIZEMOVE: active_ = true; break;
    case WM_KILLFOCUS:
    case WM_ENTERSIZEMOVE: active_ = false; break;
    default: break;
    }
}

int Renderer::BeginFrame() {
    if (window_)
        for (const WindowMessage& m : window_->messages) HandleWindowMessage(m.message, m.wParam);
    if (lost_) {
        const bool foreground = foregroundCheck_ ? foregroundCheck_() : (window_ && window_->IsForeground());
        if (foreground) {
            const DeviceResult level = device_->TestCooperativeLevel();
            if (level == D3DERR_DEVICENOTRESET) {
                ResetDevice();
                RebuildLightMaps();
                // ResetDevice has already begun a scene, so this path must not reach the
                // BeginScene below.
                return 1;
            }
            // Still lost (or an unknown answer): give the system time before asking again.
            SleepSeconds(LOST_DEVICE_WAIT_SECONDS);
        }
    }
    // A device that is still lost also gets here, and an active window then begins its frame as
    // usual. After a 0 no scene is open, so EndFrame must not follow.
    if (!active_) return 0;
    device_->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR_COLOR, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ZENABLE, 0);
    depth_ = 0;
    return 1;
}

void Renderer::GetVirtualCursorPosition(float& x, float& y) const {
    x = y = 0;
    int screenX = 0, screenY = 0;
    const int width = clientRect_.right - clientRect_.left, height = clientRect_.bottom - clientRect_.top;
    if (width <= 0 || height <= 0 || !GetCursorScreenPosition(screenX, screenY)) return;
    // In a client area 1280 wide, a pointer 641 pixels from the left gives 640 / 1280 * 641 =
    // 320.5, cut to 320. With an empty client area or no pointer position the result stays (0, 0).
    x = std::trunc(VIRTUAL_WIDTH / static_cast<float>(width) * static_cast<float>(screenX - clientRect_.left));
    y = std::trunc(VIRTUAL_HEIGHT / static_cast<float>(height) * static_cast<float>(screenY - clientRect_.top));
}

void Renderer::EndFrame() {
    // Passes that draw into a texture may have left another target bound; the cursor must land on
    // the back buffer.
    device_->SetRenderTarget(0, backBuffer_);
    device_->SetDepthStencilSurface(depthStencil_);
    // The cursor lives on the virtual screen. Light maps rebuilt by a state switch after the
    // screen pass leave the world camera current, so make sure of the screen camera here.
    SetCameraMode(CAMERA_SCREEN);
    float x = 0, y = 0;
    GetVirtualCursorPosition(x, y);
    DrawCursor(x, y);
    device_->EndScene();
    // The reset waits for BeginFrame, where no drawing is under way.
    if (device_->Present() == D3DERR_DEVICELOST) lost_ = true;
}

void Renderer::ResetDevice() {
    params_ = configuredParams_;
    if (params_.windowed) params_.fullScreenRefreshRate = 0;
    device_->EndScene();
    // Direct3D refuses a reset while default-pool objects exist, so they go first. The records
    // survive with their keys, and CreateAllResources builds from those after the reset.
    DestroyAllResources();
    backBuffer_ = nullptr;
    depthStencil_ = nullptr;
    device_->Reset(params_);
    CreateAllResources();
    // The recreated maps are empty.
    for (const auto& light : lights_) light->mapStale = true;
    backBuffer_ = device_->GetBackBuffer();
    depthStencil_ = device_->GetDepthStencilSurface();
    ApplyDefaultStates();
    lost_ = false;
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ZENABLE, 0);
    depth_ = 0;
}

void Renderer::SetWorldCameraCenter(float x, float y) {
    // The device is touched only while the world camera is loaded. In screen mode the values are
    // just stored, and SetCameraMode applies them on the way back.
    if (cameraMode_ == CAMERA_WORLD) ApplyView(x, y);
    worldCamera_.x = x;
    worldCamera_.y = y;
}

void Renderer::SetWorldViewSize(float width, float height) {
    if (cameraMode_ == CAMERA_WORLD) ApplyProjection(width, height);
    worldCamera_.w = width;
    worldCamera_.h = height;
}

void Renderer::SetCameraMode(int mode) {
    // Skipping the current mode is sound because the world setters push their changes to the
    // device straight away in that mode.
    if ((mode != CAMERA_WORLD && mode != CAMERA_SCREEN) || mode == cameraMode_) return;
    const Camera& camera = mode == CAMERA_WORLD ? worldCamera_ : screenCamera_;
    ApplyView(camera.x, camera.y);
    ApplyProjection(camera.w, camera.h);
    cameraMode_ = mode;
}

void Renderer::GetBackBufferSize(uint32_t& width, uint32_t& height) const {
    width = params_.backBufferWidth;
    height = params_.backBufferHeight;
}

float Renderer::GetBackBufferScale() const {
    const Camera& camera = cameraMode_ == CAMERA_WORLD ? worldCamera_ : screenCamera_;
    // Takes the larger axis scale: a 1280 x 720 back buffer over a 640 x 480 view gives max(2,
    // 1.5) = 2.
    return std::max(static_cast<float>(params_.backBufferWidth) / camera.w,
                    static_cast<float>(params_.backBufferHeight) / camera.h);
}

void Renderer::SetScissorRect(const IntRect& rect) {
    // The view is stretched over the back buffer per axis, so each axis has its own scale.
    const Camera& camera = cameraMode_ == CAMERA_WORLD ? worldCamera_ : screenCamera_;
    const int maxX = static_cast<int>(params_.backBufferWidth), maxY = static_cast<int>(params_.backBufferHeight);
    const double sx = double(maxX) / camera.w, sy = double(maxY) / camera.h;
    // Clamps before the cast, since converting an out-of-range double to int is undefined. On a
    // 1280 x 720 back buffer over 640 x 480, x 100 becomes 200, y 100 becomes 150, and x 700
    // becomes 1400, cut to 1280. The camera centre is not subtracted: coordinates count from the
    // view's top left corner.
    auto scale = [](int value, double factor, int max) {
        const double scaled = std::trunc(value * factor);
        if (!(scaled < max)) return max;  // also catches NaN
        return scaled > 0 ? static_cast<int>(scaled) : 0;
    };
    device_->SetScissorRect(IntRect{scale(rect.left, sx, maxX), scale(rect.top, sy, maxY), scale(rect.right, sx, maxX),
                                    scale(rect.bottom, sy, maxY)});
    // Stays enabled after this call; whoever sets the rectangle has to switch the test off.
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
}

void Renderer::SetCursorImage(const char* fileName) {
    if (!fileName) return;
    if (cursor_->created) DestroyResource(cursor_);
    cursor_->name = fileName;
    CreateResource(cursor_);
    // Half sizes follow the new picture: 32 pixels wide gives 16, in virtual-screen units at scale
    // 1.
    cursorHalfW_ = static_cast<float>(cursor_->texture->GetWidth()) / 2;
    cursorHalfH_ = static_cast<float>(cursor_->texture->GetHeight()) / 2;
}

void Renderer::DrawCursor(float x, float y) {
    if (!cursorVisible_ || !cursor_ || !cursor_->created) return;
    // The offset is subtracted, so a negative one moves the picture right and down. With the
    // start-up values, x = 100 spans 100 + 14 - 16 = 98 to 130, which puts the pointer 2 units
    // inside the left edge.
    const FloatRect rect{x - cursorOffsetX_ - cursorHalfW_ * cursorScale_, x - cursorOffsetX_ + cursorHalfW_ * cursorScale_,
                         y - cursorOffsetY_ - cursorHalfH_ * cursorScale_, y - cursorOffsetY_ + cursorHalfH_ * cursorScale_};
    DrawTexturedRect(cursor_, &rect);
}

void Renderer::DrawStatisticsLine(const std::string& text) {
    if (!defaultFont_) return;
    // The constructor only makes the font's record; the face itself is created at first use and
    // may still be null afterwards.
    CreateResource(defaultFont_);
    if (defaultFont_->font) defaultFont_->font->DrawString(0xFF7F7FBFu, text, 0, 16);
}
