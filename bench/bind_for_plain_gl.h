#pragma once

// For a plain GL draw inside a renderer's frame: an empty quad drawn with `texture` and sent to GL
// at once (the device holds draws back) leaves the texture and the back buffer bound; the
// texture's GL name is returned for the plain draw to bind again.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/gl_device.h"
#include "render/renderer.h"

inline GLuint BindForPlainGl(Renderer& renderer, RenderResource* texture) {
    const FloatRect nothing{0, 0, 0, 0};
    renderer.DrawTexturedRect(texture, &nothing);
    renderer.GetDevice()->Flush();
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    return static_cast<GLuint>(id);
}
