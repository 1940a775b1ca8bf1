// Putting the back buffer's picture on the window. The back buffer is stored top row first, so
// the picture is drawn mirrored in y. Shown at its own size every pixel is copied as it is;
// stretched to the window it is filtered linearly. The pixels are those GL's framebuffer blit
// gives, but llvmpipe compiles the blit's shader anew in every process (its shader cache does not
// keep it). Drawn instead with the device's own program and vertex format, as a 2-D draw of the
// frame is, it costs llvmpipe only one more colour-output variant, from the cache.

#include "platform/gl_device.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

namespace {

struct PictureVertex {
    float x, y, z;
    float u, v;
};

// The two triangles in the order llvmpipe's own blit draws its rectangle (a fan from the bottom
// right, GL's y up), so a stretched picture is interpolated, and filtered, exactly as by the blit.
constexpr float CORNERS[6][2] = {{1, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 1}, {0, 0}};

}  // namespace

void GlDevice::DrawBackBufferOnWindow(int x0, int y0, int x1, int y1) {
    const int width = static_cast<int>(backBuffer_->width_), height = static_cast<int>(backBuffer_->height_);
    PictureVertex quad[6];
    for (int i = 0; i < 6; ++i) {
        const float cx = CORNERS[i][0], cy = CORNERS[i][1];
        quad[i] = {cx, cy, 0, cx, 1 - cy};
    }
    int first = 0;
    if (!StreamVertices(quad, sizeof quad, sizeof(PictureVertex), D3DFVF_XYZ | D3DFVF_TEX1, first)) return;

    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    const GlShaderProgram& program = programs_[0];
    const GlShaderProgram::Uniforms& u = program.uniforms();
    glUseProgram(program.id());
    // The shader mirrors y for the top-first back buffer; this matrix takes the corner (x, y) to
    // (2x - 1, 1 - 2y), so the window, bottom row first, gets it the right way up.
    const float toViewport[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 0, 0, -1, 1, 0.5f, 1};
    glUniformMatrix4fv(u.worldViewProj, 1, GL_FALSE, toViewport);
    for (int location : {u.preTransformed, u.hasDiffuse, u.hasPointSize, u.lighting, u.pointScale, u.pointSprite,
                         u.alphaTest})
        glUniform1i(location, 0);
    glUniform1i(u.hasTexture, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backBufferTexture_);
    const bool stretched = x1 - x0 != width || y1 - y0 != height;
    glBindSampler(0, presentSamplers_[stretched ? 1 : 0]);
    glDrawArrays(GL_TRIANGLES, first, 6);
    glBindSampler(0, sampler_);
}
