/*
 * Draws a texture into a rectangle of the bound framebuffer with a program that needs no vertex
 * data. Create must succeed on the current context before Draw, which turns off the fixed states
 * that could blend, reject or crop the picture and then picks one of two paths in the fragment
 * shader: exact texel fetch or filtered sampling. Destroy releases the GL objects, and the
 * destructor calls it too.
 */
#include "platform/gl_present_program.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>

namespace {

// Two triangles over the viewport, from the vertex index alone: no vertex data. The corners come
// in the order llvmpipe's own framebuffer blit draws them (a fan from the bottom right), so a
// fitted picture is interpolated, and filtered, exactly as that blit would.
const char* const VERTEX_SHADER = R"(#version 330 core
const vec2 CORNERS[6] = vec2[6](vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0),
                                vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 0.0));
out vec2 vTexCoord;
void main() {
    vec2 corner = CORNERS[gl_VertexID];
    vTexCoord = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// At the picture's own size each pixel fetches the texel under it (uOrigin: the rectangle's
// corner in window pixels); otherwise the mirrored coordinate is sampled linearly.
const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D uPicture;
uniform vec2 uOrigin;
uniform int uPictureHeight;
uniform int uExact;
in vec2 vTexCoord;
out vec4 fragColor;
void main() {
    if (uExact != 0) {
        ivec2 texel = ivec2(gl_FragCoord.xy - uOrigin);
        fragColor = texelFetch(uPicture, ivec2(texel.x, uPictureHeight - 1 - texel.y), 0);
    } else {
        fragColor = texture(uPicture, vTexCoord);
    }
}
)";

GLuint CompileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "present shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlPresentProgram::~GlPresentProgram() { Destroy(); }

// Zeroing the names makes a second call harmless, such as the destructor's after an explicit
// Destroy.
void GlPresentProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    program_ = 0;
    sampler_ = 0;
}

bool GlPresentProgram::Create() {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    // Either shader may have compiled while the other failed, so the surviving one is deleted
    // here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks an attached shader for deletion; it goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    pictureLocation_ = glGetUniformLocation(program_, "uPicture");
    originLocation_ = glGetUniformLocation(program_, "uOrigin");
    pictureHeightLocation_ = glGetUniformLocation(program_, "uPictureHeight");
    exactLocation_ = glGetUniformLocation(program_, "uExact");
    glGenSamplers(1, &sampler_);
    // GL's default minifying filter expects mipmaps; GL_LINEAR reads the base level alone, so a
    // texture with a single level can be sampled.
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from mixing in texels of the opposite edge.
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlPresentProgram::Draw(unsigned texture, int width, int height, int x0, int y0, int x1, int y1) const {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glUseProgram(program_);
    glUniform1i(pictureLocation_, 0);
    // Pixel centres lie at halves: with x0 = 100 the leftmost pixel is at 100.5, and 0.5 truncates
    // to texel 0.
    glUniform2f(originLocation_, static_cast<float>(x0), static_cast<float>(y0));
    glUniform1i(pictureHeightLocation_, height);
    // Both dimensions must match: a 640 x 480 picture in a 640 x 480 rectangle is fetched exactly,
    // in a 1280 x 480 one it is filtered.
    glUniform1i(exactLocation_, x1 - x0 == width && y1 - y0 == height ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, sampler_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}
