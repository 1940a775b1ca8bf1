// What GL was last given, and sending it only what changed: most draws of a frame change
// nothing but the texture and the vertices.

#include "platform/gl_device.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>

#include "platform/gl_state_translation.h"

void GlDevice::BindTarget() {
    GlSurface* target = renderTarget_ ? renderTarget_ : backBuffer_.get();
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
    const unsigned depth = depthStencil_ ? depthStencil_->renderbuffer_ : 0;
    if (target->attachedDepth_ != depth) {
        const bool hasStencil = depthStencil_ && depthStencil_->format_ == D3DFMT_D24S8;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
        target->attachedDepth_ = depth;
    }
    glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
               static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
    glDepthRange(viewport_.minZ, viewport_.maxZ);
}

void GlDevice::ApplyStates(PrimitiveType type) {
    const bool all = !applied_.valid;
    applied_.valid = true;
    ApplyTarget(all);
    ApplyDepth(all);
    ApplyBlend(all);
    ApplyCull(all);
    ApplyScissor(all);
    ApplyColorMask(all);
    ApplyTransform(all);
    ApplyShaderInputs(type, all);
    ApplyTexture(all);
}

bool GlDevice::StatesChanged(std::initializer_list<RenderStateType> states, bool all) {
    bool differs = all;
    for (RenderStateType st : states) {
        differs = differs || applied_.states[st] != renderStates_[st];
        applied_.states[st] = renderStates_[st];
    }
    return differs;
}

void GlDevice::ApplyTarget(bool all) {
    Applied& a = applied_;
    GlSurface* target = renderTarget_ ? renderTarget_ : backBuffer_.get();
    if (all || a.target != target || a.depthStencil != depthStencil_ ||
        std::memcmp(&a.viewport, &viewport_, sizeof viewport_) != 0) {
        BindTarget();
        a.target = target;
        a.depthStencil = depthStencil_;
        a.viewport = viewport_;
    }
}

void GlDevice::ApplyDepth(bool all) {
    const auto& rs = renderStates_;
    // Depth testing needs a depth surface; whether there is one is part of the target.
    const bool depthOn = rs[D3DRS_ZENABLE] && depthStencil_;
    if (StatesChanged({D3DRS_ZENABLE, D3DRS_ZFUNC, D3DRS_ZWRITEENABLE}, all) || applied_.depthOn != depthOn) {
        applied_.depthOn = depthOn;
        if (depthOn) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareToGl(rs[D3DRS_ZFUNC]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }
}

void GlDevice::ApplyBlend(bool all) {
    const auto& rs = renderStates_;
    if (!StatesChanged({D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND}, all)) return;
    if (rs[D3DRS_ALPHABLENDENABLE]) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBlendFunc(BlendFactorToGl(rs[D3DRS_SRCBLEND]), BlendFactorToGl(rs[D3DRS_DESTBLEND]));
}

void GlDevice::ApplyCull(bool all) {
    const auto& rs = renderStates_;
    if (!StatesChanged({D3DRS_CULLMODE}, all)) return;
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
}

void GlDevice::ApplyScissor(bool all) {
    if (!StatesChanged({D3DRS_SCISSORTESTENABLE}, all) && applied_.scissor == scissor_) return;
    applied_.scissor = scissor_;
    if (renderStates_[D3DRS_SCISSORTESTENABLE]) {
        glEnable(GL_SCISSOR_TEST);
        // Rows are stored top first, so the rectangle's top is GL's low y.
        glScissor(scissor_.left, scissor_.top, std::max(0, scissor_.Width()), std::max(0, scissor_.Height()));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlDevice::ApplyColorMask(bool all) {
    if (!StatesChanged({D3DRS_COLORWRITEENABLE}, all)) return;
    const uint32_t mask = renderStates_[D3DRS_COLORWRITEENABLE];
    glColorMask(mask & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE, mask & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
                mask & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE,
                mask & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
}

void GlDevice::ApplyTransform(bool all) {
    if (!transformDirty_ && !all) return;
    const Matrix wvp = MatrixMultiply(MatrixMultiply(transforms_[D3DTS_WORLD], transforms_[D3DTS_VIEW]),
                                      transforms_[D3DTS_PROJECTION]);
    // Row-vector matrices read as column-major are transposed: M^T v equals v M.
    glUniformMatrix4fv(program_.uniforms().worldViewProj, 1, GL_FALSE, &wvp.m[0][0]);
    transformDirty_ = false;
}

// The shader's switches and constants: vertex format, lighting, point sprites, alpha test.
void GlDevice::ApplyShaderInputs(PrimitiveType type, bool all) {
    const auto& rs = renderStates_;
    const GlShaderProgram::Uniforms& u = program_.uniforms();
    Applied& a = applied_;
    const uint32_t fvf = fvf_;
    // Lit colour with no light enabled: global ambient x material ambient + emissive.
    float ambient[4];
    ArgbToFloats(rs[D3DRS_AMBIENT], ambient);
    const ColorValue& ma = material_.ambient;
    const ColorValue& me = material_.emissive;
    ambient[0] = std::min(1.0f, ambient[0] * ma.r + me.r);
    ambient[1] = std::min(1.0f, ambient[1] * ma.g + me.g);
    ambient[2] = std::min(1.0f, ambient[2] * ma.b + me.b);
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
        texture_ ? 1 : 0,
    };
    const int intLocations[UNIFORM_INTS] = {u.preTransformed, u.hasDiffuse, u.hasPointSize,
                                            u.lighting,       u.pointScale, u.pointSprite,
                                            u.alphaTest,      u.alphaFunc,  u.hasTexture};
    for (int i = 0; i < UNIFORM_INTS; ++i) {
        if (all || a.ints[i] != ints[i]) glUniform1i(intLocations[i], ints[i]);
        a.ints[i] = ints[i];
    }
    const float floats[UNIFORM_FLOATS] = {
        static_cast<float>(std::max(1u, viewport_.width)),
        static_cast<float>(std::max(1u, viewport_.height)),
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
void GlDevice::ApplyTexture(bool all) {
    Applied& a = applied_;
    const unsigned textureId = texture_ ? texture_->id_ : 0;
    if (all || a.texture != textureId) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureId);
        a.texture = textureId;
    }
    if (!texture_ || (!all && a.sampler == samplerStates_)) return;
    a.sampler = samplerStates_;
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, AddressToGl(samplerStates_[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, AddressToGl(samplerStates_[D3DSAMP_ADDRESSV]));
    float border[4];
    ArgbToFloats(samplerStates_[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler_, GL_TEXTURE_BORDER_COLOR, border);
    const bool magLinear = samplerStates_[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR;
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER,
                        MinFilterToGl(samplerStates_[D3DSAMP_MINFILTER], samplerStates_[D3DSAMP_MIPFILTER]));
}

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
        glVertexAttrib2f(2, 0, 0);
    }
}
