/*
 * Builds the GL program the device draws with, from shader text held here. Create makes a key from
 * the whole text and tries the binary stored under it; failing that, it compiles both stages,
 * links them and stores the result. Either way it then makes the program current, looks up the
 * uniform locations and ties the sampler to texture unit 0. The GL context must be current for
 * Create, and for Destroy while a program is held.
 */
#include "platform/gl_shader_program.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <string>

#include "platform/gl_program_binaries.h"

namespace {

// Kept apart because the version line must come before the defines.
const char* const VERSION = "#version 330 core\n";

// For pre-transformed vertices, pixels become clip space and are multiplied by w, the inverse of
// the stored value, so that GL's division cancels out while texture coordinates keep their
// perspective. In a 640-wide viewport x 320 gives 0 and x 640 gives 1. Depth 0.25 with w 1 becomes
// -0.5 in GL's -1 to 1 range.
const char* const VERTEX_SHADER = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in float aPointSize;
uniform mat4 uWorldViewProj;
uniform int uPreTransformed;
uniform vec2 uViewportSize;
uniform int uHasDiffuse;
uniform int uHasPointSize;
uniform int uLighting;
uniform vec4 uAmbient;
uniform float uPointSize;
uniform float uPointMin;
uniform float uPointMax;
uniform int uPointScale;
out vec4 vColor;
out vec2 vTexCoord;
invariant gl_Position;
void main() {
    vec4 p;
    if (uPreTransformed != 0) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        p = vec4((aPosition.x / uViewportSize.x * 2.0 - 1.0) * w, (1.0 - aPosition.y / uViewportSize.y * 2.0) * w,
                 aPosition.z * w, w);
    } else {
        p = uWorldViewProj * vec4(aPosition.xyz, 1.0);
    }
    // Depth comes in 0..1; rows are stored top first, so the picture is mirrored in y.
    gl_Position = vec4(p.x, -p.y, p.z * 2.0 - p.w, p.w);
    vec4 diffuse = uHasDiffuse != 0 ? aColor : vec4(1.0);
    vColor = uLighting != 0 ? vec4(uAmbient.rgb, diffuse.a) : diffuse;
    vTexCoord = aTexCoord;
    float size = uHasPointSize != 0 ? aPointSize : uPointSize;
    if (uPointScale != 0) size *= uViewportSize.y;
    gl_PointSize = clamp(size, uPointMin, uPointMax);
}
)";

// Compiled twice: with ALPHA_TEST 1 for draws whose alpha test may drop a fragment, and with 0 for
// the rest. A shader that may discard keeps llvmpipe from testing depth before shading.
const char* const FRAGMENT_SHADER = R"(
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uPointSprite;
uniform int uAlphaTest;
uniform int uAlphaFunc;
uniform float uAlphaRef;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture != 0) {
        vec4 t = texture(uTexture, uPointSprite != 0 ? gl_PointCoord : vTexCoord);
        c = vec4(t.rgb * vColor.rgb, t.a);
    }
#if ALPHA_TEST
    if (uAlphaTest != 0) {
        float a = floor(c.a * 255.0 + 0.5);
        bool pass = true;
        if (uAlphaFunc == 1) pass = false;
        else if (uAlphaFunc == 2) pass = a < uAlphaRef;
        else if (uAlphaFunc == 3) pass = a == uAlphaRef;
        else if (uAlphaFunc == 4) pass = a <= uAlphaRef;
        else if (uAlphaFunc == 5) pass = a > uAlphaRef;
        else if (uAlphaFunc == 6) pass = a != uAlphaRef;
        else if (uAlphaFunc == 7) pass = a >= uAlphaRef;
        if (!pass) discard;
    }
#endif
    fragColor = c;
}
)";

// Compiles the version line, `defines` and `source` as one shader.
GLuint CompileShader(GLenum type, const char* defines, const char* source) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {VERSION, defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShaderProgram::~GlShaderProgram() { Destroy(); }

void GlShaderProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    // Zero lets the destructor run after an explicit Destroy without deleting twice.
    program_ = 0;
}

bool GlShaderProgram::Create(bool alphaTest, const GlProgramBinaries* binaries) {
    const char* defines = alphaTest ? "#define ALPHA_TEST 1\n" : "#define ALPHA_TEST 0\n";
    // The defines are part of the key, so the two variants are stored apart, and a change to the
    // text leaves old binaries unmatched.
    const std::string key =
        binaries ? GlProgramBinaries::KeyOf(std::string(VERSION) + defines + VERTEX_SHADER + FRAGMENT_SHADER) : "";
    program_ = glCreateProgram();
    fromStoredBinary_ = binaries && binaries->Load(program_, key);
    if (!fromStoredBinary_) {
        // A refused binary leaves the program failed: start from a fresh one.
        glDeleteProgram(program_);
        program_ = 0;
        GLuint vs = CompileShader(GL_VERTEX_SHADER, "", VERTEX_SHADER);
        GLuint fs = CompileShader(GL_FRAGMENT_SHADER, defines, FRAGMENT_SHADER);
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return false;
        }
        program_ = glCreateProgram();
        // The hint takes effect at link time, so it must be set before glLinkProgram for Store to
        // count on getting a binary.
        glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        // Deleting an attached shader just marks it; GL frees it with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        if (binaries) binaries->Store(program_, key);
    }
    // The glUniform1i below writes to the current program, so this has to come first.
    glUseProgram(program_);
    auto u = [this](const char* name) { return glGetUniformLocation(program_, name); };
    // The order must match the fields of Uniforms; they are all int, so the compiler would not
    // notice a swap. A uniform the driver dropped, such as uAlphaRef without the test, has
    // location -1, which glUniform calls ignore.
    uniforms_ = {u("uWorldViewProj"), u("uPreTransformed"), u("uViewportSize"), u("uHasDiffuse"),
                 u("uHasPointSize"),  u("uLighting"),       u("uAmbient"),      u("uPointSize"),
                 u("uPointMin"),      u("uPointMax"),       u("uPointScale"),   u("uHasTexture"),
                 u("uPointSprite"),   u("uAlphaTest"),      u("uAlphaFunc"),    u("uAlphaRef")};
    glUniform1i(u("uTexture"), 0);
    return true;
}
