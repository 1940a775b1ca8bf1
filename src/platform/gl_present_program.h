#pragma once

// Puts the back buffer's picture on the window: one quad drawn by a small program of its own.
// The back buffer is stored top row first, so the quad reads it mirrored in y. At the picture's
// own size every pixel is copied as it is; a picture stretched to the window is filtered linearly.
// The pixels are those GL's framebuffer blit gives, but llvmpipe compiles its blit shader anew in
// every process (the shader cache does not keep it), and that was a third of the time from start
// to the first frame; this program's compiled form is kept in the cache.
class GlPresentProgram {
public:
    GlPresentProgram() = default;
    ~GlPresentProgram();
    GlPresentProgram(const GlPresentProgram&) = delete;
    GlPresentProgram& operator=(const GlPresentProgram&) = delete;

    // Compiles and links the program on the current context; false (with the compiler's log on
    // stderr) when the driver refuses it.
    bool Create();
    // Deletes the program and its sampler; the context they were made on must be current.
    void Destroy();

    // Draws `texture` (width x height, top row first) into the bound draw framebuffer's rectangle
    // x0..x1, y0..y1 (GL window coordinates, y up). Leaves the viewport, the program, the
    // sampler of unit 0, the texture of unit 0 and the fixed states it turns off changed.
    void Draw(unsigned texture, int width, int height, int x0, int y0, int x1, int y1) const;

private:
    unsigned program_ = 0;
    unsigned sampler_ = 0;
    int pictureLocation_ = -1, originLocation_ = -1, pictureHeightLocation_ = -1, exactLocation_ = -1;
};
