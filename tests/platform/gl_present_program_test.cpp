// The present program against GL's own framebuffer blit, on the real context (Mesa through SDL's
// offscreen driver): the window must show the same pixels the blit gave it.
#include "platform/gl_present_program.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Window {
    int width, height;
    // The picture's rectangle on it, GL window coordinates (y up).
    int x0, y0, x1, y1;
};

std::vector<uint32_t> ReadWindow(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

TEST(GlPresentProgram, TheWindowShowsWhatTheFramebufferBlitShows) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    constexpr int W = 640, H = 480;
    const Window windows[] = {
        {W, H, 0, 0, W, H},                  // the picture's own size: copied
        {W + 1, H + 1, 0, 0, W + 1, H + 1},  // a window one pixel larger, as the game makes it
        {1280, 1024, 0, 32, 1280, 992},      // full screen, 2 x with bars above and below
        {1920, 1080, 240, 0, 1680, 1080},    // full screen, 2.25 x with bars at the sides
        {853, 480, 106, 0, 746, 480},        // bars at the sides, unscaled
    };
    std::mt19937 random(7);
    std::vector<uint32_t> picture(W * H);
    for (uint32_t& texel : picture) texel = random() | 0xFF000000u;

    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.width << " x " << w.height);
        SDL_Window* window = SDL_CreateWindow("present", 0, 0, w.width, w.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window);
        SDL_GLContext context = SDL_GL_CreateContext(window);
        ASSERT_TRUE(context);
        GLuint texture = 0, framebuffer = 0, vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_BGRA, GL_UNSIGNED_BYTE, picture.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, W, H, w.x0, w.y1, w.x1, w.y0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        const std::vector<uint32_t> blitted = ReadWindow(w.width, w.height);

        GlPresentProgram program;
        ASSERT_TRUE(program.Create());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        program.Draw(texture, W, H, w.x0, w.y0, w.x1, w.y1);
        const std::vector<uint32_t> presented = ReadWindow(w.width, w.height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        int differing = 0;
        for (size_t i = 0; i < presented.size(); ++i) differing += (presented[i] & 0xFFFFFF) != (blitted[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
        if (w.x1 - w.x0 == W && w.y1 - w.y0 == H) {
            // Copied: the window's row y (from the bottom) is the picture's row H - 1 - y.
            EXPECT_EQ(presented[static_cast<size_t>(w.y0) * w.width + w.x0] & 0xFFFFFF, picture[(H - 1) * W] & 0xFFFFFF);
            EXPECT_EQ(presented[static_cast<size_t>(w.y1 - 1) * w.width + w.x1 - 1] & 0xFFFFFF, picture[W - 1] & 0xFFFFFF);
        }

        program.Destroy();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        glDeleteVertexArrays(1, &vertexArray);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
