// What GL was last given, and sending it only what changed: most draws of a frame change
// nothing but the texture and the vertices.

#include "platform/gl_device.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gl_state_translation.h"

void GlDevice::BindTarget(const DrawState& s) {
    GlSurface* target = s.renderTarget ? s.renderTarget : backBuffer_.get();
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
    const unsigned depth = s.depthStencil ? s.depthStencil->renderbuffer_ : 0;
    if (target->attachedDepth_ != depth) {
        const bool hasStencil = s.depthStencil && s.depthStencil->format_ == D3DFMT_D24S8;
        // Both points are cleared first. Going from D24S8 to D16 sets the depth point alone, and
        // the old stencil would otherwise stay attached beside it.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
        target->attachedDepth_ = depth;
    }
    glViewport(static_cast<GLint>(s.viewport.x), static_cast<GLint>(s.viewport.y),
               static_cast<GLsizei>(s.viewport.width), static_cast<GLsizei>(s.viewport.height));
    glDepthRange(s.viewport.minZ, s.viewport.maxZ);
}

// Brings GL in line with `s` by sending what differs from applied_; an invalid record makes `all`
// true and the steps send their part regardless. The program must come before the transform and
// the inputs, which write uniforms of the current program and find its record through
// applied_.program. Uniforms belong to a program, so these two steps go by whether that program's
// own record is known, not by `all`.
void GlDevice::ApplyStates(const DrawState& s, PrimitiveType type) {
    const bool all = !applied_.valid;
    applied_.valid = true;
    ApplyTarget(s, all);
    ApplyDepth(s, all);
    ApplyBlend(s, all);
    ApplyCull(s, all);
    ApplyScissor(s, all);
    ApplyColorMask(s, all);
    const bool inputsUnknown = ApplyProgram(s, all);
    ApplyTransform(s, inputsUnknown);
    ApplyShaderInputs(s, type, inputsUnknown);
    ApplyTexture(s, all);
}

// Compares the listed states with the record and updates it. The loop does not stop at the first
// difference: if two states changed and the second went unrecorded, setting it back later would
// look like no change while GL still held the other value. On true the caller must act on the
// whole list, as the next call will not report it again.
bool GlDevice::StatesChanged(const DrawState& s, std::initializer_list<RenderStateType> states, bool all) {
    bool differs = all;
    for (RenderStateType st : states) {
        differs = differs || applied_.states[st] != s.renderStates[st];
        applied_.states[st] = s.renderStates[st];
    }
    return differs;
}

void GlDevice::ApplyTarget(const DrawState& s, bool all) {
    Applied& a = applied_;
    // Null is resolved to the back buffer before comparing, so naming it outright and leaving it
    // unset count as the same target. The pointers recorded here are one reason why Forget for a
    // surface clears applied_.valid: a new surface could get the old address.
    GlSurface* target = s.renderTarget ? s.renderTarget : backBuffer_.get();
    if (all || a.target != target || a.depthStencil != s.depthStencil ||
        std::memcmp(&a.viewport, &s.viewport, sizeof s.viewport) != 0) {
        BindTarget(s);
        a.target = target;
        a.depthStencil = s.depthStencil;
        a.viewport = s.viewport;
    }
}

void GlDevice::ApplyDepth(const DrawState& s, bool all) {
    const auto& rs = s.renderStates;
    // Depth testing needs a depth surface; whether there is one is part of the target.
    const bool depthOn = rs[D3DRS_ZENABLE] && s.depthStencil;
    // StatesChanged stands first so that it runs, and records, whatever depthOn says. depthOn is
    // tracked on its own because removing the depth surface changes it with no render state
    // touched.
    if (StatesChanged(s, {D3DRS_ZENABLE, D3DRS_ZFUNC, D3DRS_ZWRITEENABLE}, all) || applied_.depthOn != depthOn) {
        applied_.depthOn = depthOn;
        // A compare function set while testing is off is not sent; turning the test on changes
        // depthOn and sends it then.
        if (depthOn) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareToGl(rs[D3DRS_ZFUNC]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }
}

void GlDevice::ApplyBlend(const DrawState& s, bool all) {
    const auto& rs = s.renderStates;
    if (!StatesChanged(s, {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND}, all)) return;
    if (rs[D3DRS_ALPHABLENDENABLE]) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBlendFunc(BlendFactorToGl(rs[D3DRS_SRCBLEND]), BlendFactorToGl(rs[D3DRS_DESTBLEND]));
}

void GlDevice::ApplyCull(const DrawState& s, bool all) {
    const auto& rs = s.renderStates;
    if (!StatesChanged(s, {D3DRS_CULLMODE}, all)) return;
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // The vertex shader's mirroring in y reverses winding: a triangle that is clockwise on the
        // Direct3D screen is counter-clockwise to GL. For D3DCULL_CCW the front is therefore
        // GL_CCW, and the faces Direct3D calls counter-clockwise become the back faces that are
        // culled.
        glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
}

void GlDevice::ApplyScissor(const DrawState& s, bool all) {
    if (!StatesChanged(s, {D3DRS_SCISSORTESTENABLE}, all) && applied_.scissor == s.scissor) return;
    applied_.scissor = s.scissor;
    // GL rejects negative sizes and would keep the old rectangle; raised to 0, such a rectangle
    // lets nothing through.
    if (s.renderStates[D3DRS_SCISSORTESTENABLE]) {
        glEnable(GL_SCISSOR_TEST);
        // Rows are stored top first, so the rectangle's top is GL's low y.
        glScissor(s.scissor.left, s.scissor.top, std::max(0, s.scissor.Width()), std::max(0, s.scissor.Height()));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlDevice::ApplyColorMask(const DrawState& s, bool all) {
    if (!StatesChanged(s, {D3DRS_COLORWRITEENABLE}, all)) return;
    const uint32_t mask = s.renderStates[D3DRS_COLORWRITEENABLE];
    glColorMask(mask & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE, mask & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
                mask & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE,
                mask & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
}

namespace {

// Whether the alpha test drops some alpha in 0..255 (the shader rounds alpha to that scale).
bool AlphaTestCanDiscard(const std::array<uint32_t, D3DRS_STATE_COUNT>& rs) {
    if (!rs[D3DRS_ALPHATESTENABLE]) return false;
    const uint32_t ref = rs[D3DRS_ALPHAREF] & 0xFF;
    switch (rs[D3DRS_ALPHAFUNC]) {
        // These five drop something whatever the reference is: LESS drops alpha 255, GREATER drops
        // alpha 0, and EQUAL drops all values but one.
        case D3DCMP_NEVER:
        case D3DCMP_LESS:
        case D3DCMP_EQUAL:
        case D3DCMP_GREATER:
        case D3DCMP_NOTEQUAL: return true;
        // Reference 255 lets all of 0..255 pass, while 254 drops 255. GREATEREQUAL mirrors this at
        // 0.
        case D3DCMP_LESSEQUAL: return ref < 255;
        case D3DCMP_GREATEREQUAL: return ref > 0;
        default: return false;  // always, and values the shader passes as always
    }
}

}  // namespace

// Chooses the program, makes it current and returns whether its uniforms are unknown, in which
// case the caller has to send them all.
bool GlDevice::ApplyProgram(const DrawState& s, bool all) {
    Applied& a = applied_;
    int program = AlphaTestCanDiscard(s.renderStates) ? 1 : 0;
    // Made at the first draw that needs it, as most screens never do. The same source as the
    // program without the test compiled, so it should too; if not, draws go without the test.
    if (program == 1 && !programs_[1].id()) {
        if (!alphaTestFailed_ && !programs_[1].Create(true, &programBinaries_)) {
            alphaTestFailed_ = true;
            std::fprintf(stderr, "The alpha-test shader did not build; drawing without the alpha test\n");
        }
        if (alphaTestFailed_) program = 0;
        // -1 matches neither program, so glUseProgram below runs even when the choice falls back
        // to the program recorded before.
        a.program = -1;  // Create made its program current
    }
    if (all) {
        // Both records are dropped, so the program not chosen now gets its uniforms again when it
        // is next used.
        for (Applied::ProgramInputs& inputs : a.inputs) inputs.valid = false;
    }
    if (all || a.program != program) glUseProgram(programs_[program].id());
    a.program = program;
    Applied::ProgramInputs& inputs = a.inputs[program];
    const bool unknown = !inputs.valid;
    inputs.valid = true;
    return unknown;
}

void GlDevice::ApplyTransform(const DrawState& s, bool all) {
    Applied::ProgramInputs& in = applied_.inputs[applied_.program];
    if (!all && std::memcmp(&in.transforms, &s.transforms, sizeof s.transforms) == 0) return;
    in.transforms = s.transforms;
    // Row vectors multiply from the left, so the order is world, view, projection.
    const Matrix wvp = MatrixMultiply(MatrixMultiply(s.transforms[D3DTS_WORLD], s.transforms[D3DTS_VIEW]),
                                      s.transforms[D3DTS_PROJECTION]);
    // Row-vector matrices read as column-major are transposed: M^T v equals v M.
    glUniformMatrix4fv(programs_[applied_.program].uniforms().worldViewProj, 1, GL_FALSE, &wvp.m[0][0]);
}

// The shader's switches and constants: vertex format, lighting, point sprites, alpha test.
void GlDevice::ApplyShaderInputs(const DrawState& s, PrimitiveType type, bool all) {
    const auto& rs = s.renderStates;
    const GlShaderProgram::Uniforms& u = programs_[applied_.program].uniforms();
    Applied::ProgramInputs& a = applied_.inputs[applied_.program];
    const uint32_t fvf = s.fvf;
    // Lit colour with no light enabled: global ambient x material ambient + emissive.
    float ambient[4];
    ArgbToFloats(rs[D3DRS_AMBIENT], ambient);
    const ColorValue& ma = s.material.ambient;
    const ColorValue& me = s.material.emissive;
    // Global ambient 0.5, material ambient 0.8 and emissive 0.25 give 0.65; sums over 1 are cut to
    // 1. The fourth value is left alone, as the shader takes alpha from the diffuse colour.
    ambient[0] = std::min(1.0f, ambient[0] * ma.r + me.r);
    ambient[1] = std::min(1.0f, ambient[1] * ma.g + me.g);
    ambient[2] = std::min(1.0f, ambient[2] * ma.b + me.b);
    // Entries pair by index with intLocations below, so both lists must change together.
    const int ints[UNIFORM_INTS] = {
        (fvf & D3DFVF_XYZRHW) ? 1 : 0,
        (fvf & D3DFVF_DIFFUSE) ? 1 : 0,
        (fvf & D3DFVF_PSIZE) ? 1 : 0,
        // Pre-transformed vertices are never lit.
        rs[D3DRS_LIGHTING] && !(fvf & D3DFVF_XYZRHW) ? 1 : 0,
        rs[D3DRS_POINTSCALEENABLE] ? 1 : 0,
        type == D3DPT_POINTLIST && rs[D3DRS_POINTSPRITEENABLE] ? 1 : 0,
        rs[D3DRS_ALPHATESTENABLE] ? 1 : 0,
        static_cast<int>(rs[D3DRS_ALPHAFUNC]),
        s.texture ? 1 : 0,
    };
    const int intLocations[UNIFORM_INTS] = {u.preTransformed, u.hasDiffuse, u.hasPointSize,
                                            u.lighting,       u.pointScale, u.pointSprite,
                                            u.alphaTest,      u.alphaFunc,  u.hasTexture};
    for (int i = 0; i < UNIFORM_INTS; ++i) {
        if (all || a.ints[i] != ints[i]) glUniform1i(intLocations[i], ints[i]);
        a.ints[i] = ints[i];
    }
    // The slots are read by number below: 0-1 viewport, 2-5 ambient, 6-8 point size with its
    // minimum and maximum, 9 alpha reference. The viewport is at least 1 because the shader
    // divides by it. The reference stays in 0..255, as the shader scales alpha to match: 0.5
    // becomes 128.
    const float floats[UNIFORM_FLOATS] = {
        static_cast<float>(std::max(1u, s.viewport.width)),
        static_cast<float>(std::max(1u, s.viewport.height)),
        ambient[0],
        ambient[1],
        ambient[2],
        ambient[3],
        StateValueToFloat(rs[D3DRS_POINTSIZE]),
        std::max(1.0f, StateValueToFloat(rs[D3DRS_POINTSIZE_MIN])),
        std::min(maxPointSize_, StateValueToFloat(rs[D3DRS_POINTSIZE_MAX])),
        static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF),
    };
    if (all || std::memcmp(a.floats, floats, sizeof floats) != 0) {
        glUniform2f(u.viewportSize, floats[0], floats[1]);
        glUniform4fv(u.ambient, 1, &floats[2]);
        glUniform1f(u.pointSize, floats[6]);
        glUniform1f(u.pointMin, floats[7]);
        glUniform1f(u.pointMax, floats[8]);
        glUniform1f(u.alphaRef, floats[9]);
        std::memcpy(a.floats, floats, sizeof floats);
    }
}

// The stage-0 texture and, while one is set, its sampler states.
void GlDevice::ApplyTexture(const DrawState& s, bool all) {
    Applied& a = applied_;
    const unsigned textureId = s.texture ? s.texture->id_ : 0;
    if (all || a.texture != textureId) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureId);
        a.texture = textureId;
    }
    // Sampler states live in sampler_, not in the texture, so a new texture alone sends none. With
    // no texture the record is left as it was, so a change made meanwhile shows up when a texture
    // is set again.
    if (!s.texture || (!all && a.sampler == s.samplerStates)) return;
    a.sampler = s.samplerStates;
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, AddressToGl(s.samplerStates[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, AddressToGl(s.samplerStates[D3DSAMP_ADDRESSV]));
    float border[4];
    ArgbToFloats(s.samplerStates[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler_, GL_TEXTURE_BORDER_COLOR, border);
    const bool magLinear = s.samplerStates[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR;
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER,
                        MinFilterToGl(s.samplerStates[D3DSAMP_MINFILTER], s.samplerStates[D3DSAMP_MIPFILTER]));
}

// Describes a vertex to GL from its format. `offset` moves through the fields in memory order:
// position, point size, colour, texture coordinates; the attribute numbers are the locations in
// the vertex shader. With XYZRHW, DIFFUSE and TEX1, colour is at 16 and texture coordinates at 20,
// for 28 bytes in all. The vertex buffer must be bound to GL_ARRAY_BUFFER before the call, as
// glVertexAttribPointer records that binding.
void GlDevice::SetupAttributes(uint32_t fvf, uint32_t stride, uintptr_t offset) {
    auto pointer = [&](GLuint index, GLint size, GLenum type, GLboolean normalized) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
    };
    if (fvf & D3DFVF_XYZRHW) {
        pointer(0, 4, GL_FLOAT, GL_FALSE);
        offset += 16;
    } else if (fvf & D3DFVF_XYZ) {
        pointer(0, 3, GL_FLOAT, GL_FALSE);
        offset += 12;
    } else {
        glDisableVertexAttribArray(0);
    }
    if (fvf & D3DFVF_PSIZE) {
        pointer(3, 1, GL_FLOAT, GL_FALSE);
        offset += 4;
    } else {
        glDisableVertexAttribArray(3);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        // The ARGB word in memory is B, G, R, A.
        pointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
        offset += 4;
    } else {
        glDisableVertexAttribArray(1);
    }
    if (fvf & D3DFVF_TEX1) {
        pointer(2, 2, GL_FLOAT, GL_FALSE);
    } else {
        glDisableVertexAttribArray(2);
        // No uniform tells the shader that coordinates are missing, so the constant is set to 0,
        // 0, and a textured draw without point sprites samples that one point.
        glVertexAttrib2f(2, 0, 0);
    }
}
