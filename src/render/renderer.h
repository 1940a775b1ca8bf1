#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_types.h"
#include "platform/matrix.h"
#include "platform/rect.h"
#include "render/float_rect.h"
#include "render/light.h"
#include "render/render_resource.h"
#include "render/vertex_formats.h"

class FrameTimer;
class GlDevice;
class GlSurface;
class ImagePrefetch;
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
    // Pictures being decoded ahead (the first screen's); a texture of one of them takes it from
    // there instead of reading the file. Optional, and dropped with SetImagePrefetch(nullptr).
    ImagePrefetch* imagePrefetch = nullptr;
};

enum CameraMode {
    CAMERA_WORLD = 1,
    CAMERA_SCREEN = 2,
};

// Exit codes of the device creation failures (a parent process sees 254 and 253).
inline constexpr int EXIT_OUT_OF_VIDEO_MEMORY = -2;
inline constexpr int EXIT_NO_DEVICE = -3;

// The frame's clear colour.
inline constexpr uint32_t CLEAR_COLOR = 0xFF003FBFu;

// The stand-in texture: its side in pixels, the two colours of its check and the name of its
// record (not a file: nothing is ever opened under it).
inline constexpr uint32_t STAND_IN_TEXTURE_SIDE = 32;
inline constexpr uint32_t STAND_IN_COLOR_A = 0xFFFF00FFu;
inline constexpr uint32_t STAND_IN_COLOR_B = 0xFF202020u;
inline constexpr const char* STAND_IN_TEXTURE_NAME = "<stand-in texture>";

// Point capacity of the drawing scratch arrays: a polygon has at most 63 points (its outline
// repeats the first), a fan given to FanToTriangleList at most 8.
inline constexpr int SCRATCH_VERTICES = 64;
inline constexpr int MAX_POLYGON_POINTS = SCRATCH_VERTICES - 1;
inline constexpr int MAX_FAN_POINTS = 8;

// The single drawing object: the graphics device with its presentation settings, the frame
// cycle, the world and screen cameras over the 640 x 480 virtual screen, the resource cache, the
// drawing operations, the default font and the software cursor. Other code draws through it and
// sets render states on its device directly.
class Renderer {
public:
    // Creates the device (ending the process when none can be had), applies the start-up states,
    // makes the default font, falloff and cursor records and loads the cursor image.
    Renderer(FrameTimer& timer, const RendererConfig& config);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void ApplyDefaultStates();
    // 1 when a scene has begun and the frame is to be drawn, 0 when it is skipped.
    int BeginFrame();
    // Draws the cursor, ends the scene, presents.
    void EndFrame();
    void HandleWindowMessage(uint32_t message, uintptr_t wParam);
    void ResetDevice();

    // Cameras.
    void SetWorldCameraCenter(float x, float y);
    void SetWorldViewSize(float width, float height);
    void GetWorldCameraCenter(float& x, float& y) const { x = worldCamera_.x; y = worldCamera_.y; }
    void GetWorldViewSize(float& width, float& height) const { width = worldCamera_.w; height = worldCamera_.h; }
    void SetCameraMode(int mode);
    int GetCameraMode() const { return cameraMode_; }
    float GetBackBufferScale() const;
    // Sets the device scissor rectangle from a rectangle of the current view and enables it.
    void SetScissorRect(const IntRect& rect);

    // The cursor.
    void SetCursorImage(const char* fileName);
    void SetCursorOffset(float x, float y) { cursorOffsetX_ = x; cursorOffsetY_ = y; }
    void DrawCursor(float x, float y);

    // Accessors.
    GlDevice* GetDevice() const { return device_.get(); }
    RenderResource* GetDefaultFont() const { return defaultFont_; }
    // The default font's face, made at its first use; none without a default font or when it
    // could not be made.
    Font* UsableDefaultFont() {
        if (!defaultFont_) return nullptr;
        CreateResource(defaultFont_);
        return defaultFont_->font.get();
    }
    RenderResource* GetFalloffTexture() const { return falloff_; }
    RenderResource* GetCursorTexture() const { return cursor_; }
    void GetCursorHalfSize(float& width, float& height) const { width = cursorHalfW_; height = cursorHalfH_; }
    void GetBackBufferSize(uint32_t& width, uint32_t& height) const;
    // The configured presentation parameters (what the settings file is written back from).
    const PresentParameters& GetPresentParameters() const { return configuredParams_; }
    // The parameters the device runs with (windowed: refresh rate 0).
    const PresentParameters& GetPresentParametersInUse() const { return params_; }
    MainWindow* GetWindowHandle() const { return window_; }
    void SetDepth(float depth) { depth_ = depth; }
    float GetDepth() const { return depth_; }
    bool IsActive() const { return active_; }
    bool IsDeviceLost() const { return lost_; }
    IntRect GetClientRect() const { return clientRect_; }
    const RendererConfig& GetConfig() const { return config_; }
    void SetImagePrefetch(ImagePrefetch* prefetch) { config_.imagePrefetch = prefetch; }

    // The resource cache.
    RenderResource* FindResource(const RenderResource& key, ResourceKind kind) const;
    RenderResource* LoadTexture(const std::string& fileName);
    // The shared stand-in for a texture that cannot be loaded: a small two-colour check made in
    // code, STAND_IN_TEXTURE_SIDE pixels square. One more reference, like LoadTexture.
    RenderResource* LoadStandInTexture();
    // The font record of that key with one more reference, or a new one.
    RenderResource* LoadFont(float scale, const std::string& imagePath, const std::string& metricsPath);
    // Appends a record a holder built itself (vertex buffers, render targets): count 1, not created.
    RenderResource* AddResource(std::unique_ptr<RenderResource> record);
    void CreateResource(RenderResource* record);
    void DestroyResource(RenderResource* record);
    // Count minus one; at zero the record leaves the cache and the holder's pointer becomes null.
    void ReleaseResource(RenderResource*& holder);
    void DestroyAllResources();
    void CreateAllResources();
    const std::vector<std::unique_ptr<RenderResource>>& GetResources() const { return cache_; }

    // Point lights and shadow occluders (light_maps.cpp). Lights and occluders are records their
    // creators fill and own through these calls; the lists keep insertion order.
    Light* AddLight();
    void RemoveLight(Light* light);
    // Every light's map, in list order (after loading, block removal and a device reset).
    void RebuildLightMaps();
    void RenderLightMap(Light* light);
    // How many light maps have been drawn since the renderer started (lets tests see that a
    // level's lights are drawn once each).
    int GetLightMapsRendered() const { return lightMapsRendered_; }
    // Writes the light's map into the back buffer's alpha over the light's square, and only there:
    // the lit pass that follows is to be scissored to GetLightScreenRect. A light whose square
    // misses the view draws nothing and returns false.
    bool CompositeLight(Light* light);
    // The back-buffer pixels the light's square covers under the current camera, a pixel wider
    // on every side and cut to the back buffer; false when that leaves none.
    bool GetLightScreenRect(const Light& light, IntRect& rect) const;
    Occluder* AddOccluder(const Vector2* vertices, int count, bool castsShadow);
    void RemoveOccluder(Occluder* occluder);
    int TransformOccluder(const Occluder* occluder, Vector2* out) const;
    uint32_t GetLightColorAt(float x, float y) const;
    const LightList& GetLights() const { return lights_; }
    const OccluderList& GetOccluders() const { return occluders_; }

    // Drawing.
    void DrawFullScreenQuad();
    void DrawColorRect(const FloatRect& rect, uint32_t color);
    void DrawTexturedRect(RenderResource* texture, const FloatRect* rect);
    void DrawNineSlice(RenderResource* texture, const FloatRect* rect, float border, float borderSize);
    void DrawRotatedTexturedRect(RenderResource* texture, const FloatRect* rect, float angle, bool mirror,
                                 float pivotX, float pivotY);
    void DrawTexturedRectUV(const FloatRect* rect, const FloatRect* textureRect, RenderResource* texture);
    void DrawSpriteFrame(const FloatRect* rect, const FloatRect* textureRect, RenderResource* texture, int frame);
    void DrawLine(float x1, float y1, float x2, float y2);
    void DrawColorQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                       uint32_t color);
    void DrawFilledRect(float x, float y, float width, float height, uint32_t color);
    // Convex polygons of 3 to MAX_POLYGON_POINTS points; others are refused.
    void DrawPolygon(const Vector2* points, int count, uint32_t fillColor, uint32_t outlineColor);
    void DrawRotatedPolygon(const Vector2* points, int count, uint32_t fillColor, uint32_t outlineColor, float angle,
                            float x, float y);
    void DrawTexturedPolygon(RenderResource* texture, const Vector2* points, const Vector2* uvs, int count);

    // Draws the main loop's statistics line with the default font.
    void DrawStatisticsLine(const std::string& text);

    // Test seam: what decides that the window is foreground, active and focused at once.
    void SetForegroundCheck(std::function<bool()> check) { foregroundCheck_ = std::move(check); }

private:
    struct Camera {
        float x = 320, y = 240, w = 640, h = 480;
    };

    void CreateDevice();
    void ApplyView(float x, float y);
    void ApplyProjection(float width, float height);
    void ReadClientRect();
    // Draws a light's map and puts back the camera the caller had.
    void RenderLightMapKeepingCamera(Light* light);
    bool PrepareTexture(RenderResource* texture);
    void DrawTexturedQuad(RenderResource* texture, const FloatRect& rect, const float u[4], const float v[4]);
    // The (x, y) position on the virtual screen of the mouse pointer.
    void GetVirtualCursorPosition(float& x, float& y) const;
    // The light's square on the back buffer: `outer` as GetLightScreenRect, `inner` the pixels a
    // whole pixel inside it (empty when none); false when `outer` is empty.
    bool LightSquareOnScreen(const Light& light, IntRect& outer, IntRect& inner) const;
    // Clears the alpha of the pixels of `outer` outside `inner`.
    void ClearAlphaAround(const IntRect& outer, const IntRect& inner);

    Camera worldCamera_;
    Camera screenCamera_;
    int cameraMode_ = CAMERA_WORLD;
    bool lost_ = false;
    bool active_ = true;
    std::unique_ptr<GlDevice> device_;
    RenderResource* defaultFont_ = nullptr;
    FrameTimer& timer_;
    MainWindow* window_;
    RendererConfig config_;
    PresentParameters configuredParams_;
    PresentParameters params_;
    GlSurface* backBuffer_ = nullptr;
    GlSurface* depthStencil_ = nullptr;
    IntRect clientRect_;
    std::vector<std::unique_ptr<RenderResource>> cache_;
    ColoredVertex coloredScratch_[SCRATCH_VERTICES] = {};
    TexturedVertex texturedScratch_[SCRATCH_VERTICES] = {};
    float depth_ = 0;
    RenderResource* falloff_ = nullptr;
    RenderResource* cursor_ = nullptr;
    bool cursorVisible_ = true;
    float cursorScale_ = 1.0f;
    float cursorOffsetX_ = -14, cursorOffsetY_ = -14;
    float cursorHalfW_ = 16, cursorHalfH_ = 16;
    std::function<bool()> foregroundCheck_;
    LightList lights_;
    int lightMapsRendered_ = 0;
    OccluderList occluders_;
    // Bounds of the shadows removed since the last rebuild (and, during one, of all that changed).
    std::vector<FloatRect> changedShadows_;
    static FloatRect BoundsOf(const Vector2* points, int count);
};

// Turns a fan of `count` points (3..MAX_FAN_POINTS) into count - 2 separate triangles, each point
// (x, y, 0, 1) transformed by `matrix`, z 0. Returns the position behind the last triangle
// written; fans of other sizes write nothing.
TexturedVertex* FanToTriangleList(const Vector2* uvs, const Vector2* points, int count, const Matrix& matrix,
                                  TexturedVertex* out);
