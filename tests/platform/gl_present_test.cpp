// What Present puts on the window, against GL's own framebuffer blit of the same back buffer, on
// the real context (Mesa through SDL's offscreen driver, whose window keeps its pixels after the
// swap).
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>

#include <random>
#include <vector>

#include "platform/gl_device.h"
#include "platform/image_loader.h"
#include "platform/main_window.h"
#include "platform/picture_area.h"
#include "platform/texture_loader.h"

namespace {

constexpr int W = 640, H = 480;

struct TexVertex {
    float x, y, z, rhw;
    float u, v;
};

struct Case {
    const char* name;
    IntRect client;  // the window's client rectangle
    bool windowed;
};

std::vector<uint32_t> ReadWindow(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

TEST(Present, TheWindowShowsWhatTheFramebufferBlitShowsOfTheBackBuffer) {
    const Case cases[] = {
        {"the picture's own size", IntRect{0, 0, W, H}, true},
        {"a window one pixel larger, as the game makes it", IntRect{-1, -1, W, H}, true},
        {"full screen, 2 x with bars above and below", IntRect{0, 0, 1280, 1024}, false},
        {"full screen, 2.25 x with bars at the sides", IntRect{0, 0, 1920, 1080}, false},
    };
    std::mt19937 random(7);
    Image picture;
    picture.width = W;
    picture.height = H;
    picture.pixels.resize(size_t(W) * H);
    for (uint32_t& texel : picture.pixels) texel = random() | 0xFF000000u;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow window;
        ASSERT_TRUE(window.Create(c.client, false));
        PresentParameters p;
        p.backBufferWidth = W;
        p.backBufferHeight = H;
        p.deviceWindow = &window;
        p.windowed = c.windowed;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = D3DFMT_D24S8;
        DeviceResult result = D3DERR_INVALIDCALL;
        auto device = GlDevice::Create(p, D3DCREATE_HARDWARE_VERTEXPROCESSING, result);
        ASSERT_TRUE(device);

        // The random picture texel for pixel into the back buffer, then read back as it is.
        auto texture = CreateTextureFromImage(*device, picture, 1, result);
        ASSERT_TRUE(texture);
        device->SetTexture(0, texture.get());
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        const TexVertex quad[4] = {{0, 0, 0, 1, 0, 0}, {W, 0, 0, 1, 1, 0}, {W, H, 0, 1, 1, 1}, {0, H, 0, 1, 0, 1}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(TexVertex));
        const std::vector<uint32_t> backBuffer = device->ReadPixels(device->GetBackBuffer(), 0, 0, W, H);
        EXPECT_EQ(backBuffer[W + 1] & 0xFFFFFF, picture.pixels[W + 1] & 0xFFFFFF);

        ASSERT_EQ(device->Present(), D3D_OK);
        int windowW = 0, windowH = 0;
        SDL_GL_GetDrawableSize(window.GetSdlWindow(), &windowW, &windowH);
        const std::vector<uint32_t> presented = ReadWindow(windowW, windowH);

        // The blit the window used to get, from a copy of the back buffer (rows top first).
        GLuint copy = 0, framebuffer = 0;
        glGenTextures(1, &copy);
        glBindTexture(GL_TEXTURE_2D, copy);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_BGRA, GL_UNSIGNED_BYTE, backBuffer.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Full screen fits the picture with its shape kept (GL's y runs up).
        int x0 = 0, y0 = 0, x1 = windowW, y1 = windowH;
        if (!c.windowed) {
            const IntRect fitted = FitPictureInArea(windowW, windowH, W, H);
            x0 = fitted.left, x1 = fitted.right, y0 = windowH - fitted.bottom, y1 = windowH - fitted.top;
        }
        glBlitFramebuffer(0, 0, W, H, x0, y1, x1, y0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        const std::vector<uint32_t> blitted = ReadWindow(windowW, windowH);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &copy);

        int differing = 0;
        for (size_t i = 0; i < presented.size(); ++i) differing += (presented[i] & 0xFFFFFF) != (blitted[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
        if (c.client.Width() == W) {
            // Copied: the window's bottom row is the picture's last.
            EXPECT_EQ(presented[0] & 0xFFFFFF, backBuffer[size_t(H - 1) * W] & 0xFFFFFF);
        }
        texture.reset();
    }
}
