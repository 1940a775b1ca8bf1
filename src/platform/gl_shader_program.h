#pragma once

class GlProgramBinaries;

// A shader program the device draws with: the fixed-function pipeline the game uses
// (pre-transformed or transformed positions, vertex or ambient colour, one texture stage
// modulating colour, point sprites, alpha test), switched by uniforms. Made with or without the
// alpha test; the one without never discards a fragment.
class GlShaderProgram {
public:
    struct Uniforms {
        int worldViewProj, preTransformed, viewportSize, hasDiffuse, hasPointSize, lighting, ambient;
        int pointSize, pointMin, pointMax, pointScale, hasTexture, pointSprite, alphaTest, alphaFunc, alphaRef;
    };

    GlShaderProgram() = default;
    ~GlShaderProgram();
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    // Compiles and links the program on the current context and makes it current; false (with
    // the compiler's log on stderr) when the driver refuses it. With `binaries`, a binary stored
    // by an earlier run is loaded instead, and a compiled program is stored for the next.
    bool Create(bool alphaTest, const GlProgramBinaries* binaries = nullptr);
    // Whether Create loaded a stored binary rather than compiling.
    bool FromStoredBinary() const { return fromStoredBinary_; }
    unsigned id() const { return program_; }
    // Deletes the program; the context it was made on must be current.
    void Destroy();
    const Uniforms& uniforms() const { return uniforms_; }

private:
    unsigned program_ = 0;
    bool fromStoredBinary_ = false;
    Uniforms uniforms_{};
};
