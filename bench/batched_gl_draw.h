#pragma once

// The practical limits the benchmarks compare against: textured triangles in one GL draw call with
// a shader of their own (position to clip space with the stored-top-first flip, the texture as it
// is, source-alpha blending). The vertices are sent again on every draw, as an immediate-mode game
// would send them.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// What both batches below share: a program of two shaders, a vertex array and a buffer; a draw
// sends the data again, sets source-alpha blending and the texture, and restores the vertex array
// and program bound before.
class BatchedGlPipeline {
protected:
    BatchedGlPipeline(const char* vs, const char* fs) {
        program_ = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &buffer_);
    }
    ~BatchedGlPipeline() {
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    BatchedGlPipeline(const BatchedGlPipeline&) = delete;
    BatchedGlPipeline& operator=(const BatchedGlPipeline&) = delete;

    // `setAttributes` points the two attributes into the buffer (and sets any state of its own).
    template <class SetAttributes>
    void DrawBatch(GLenum mode, GLsizei count, const void* data, size_t bytes, GLuint texture,
                   SetAttributes setAttributes) {
        GLint previousVao = 0, previousProgram = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
        glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        setAttributes();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(mode, 0, count);
        glBindVertexArray(static_cast<GLuint>(previousVao));
        glUseProgram(static_cast<GLuint>(previousProgram));
    }

private:
    GLuint program_ = 0, vao_ = 0, buffer_ = 0;
};

class BatchedGlDraw : BatchedGlPipeline {
public:
    // `vertices` holds x, y, u, v per vertex, three vertices per triangle, in virtual-screen units.
    explicit BatchedGlDraw(std::vector<float> vertices)
        : BatchedGlPipeline(
              "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 uv;"
              "void main(){ uv=t; gl_Position=vec4(p.x/320.0-1.0, p.y/240.0-1.0, 0.0, 1.0); }",
              "#version 330 core\nuniform sampler2D s; in vec2 uv; out vec4 c;"
              "void main(){ c=texture(s,uv); if(c.a<0.0) discard; }"),
          data_(std::move(vertices)) {}

    void Draw(GLuint texture) {
        DrawBatch(GL_TRIANGLES, static_cast<GLsizei>(data_.size() / 4), data_.data(), data_.size() * sizeof(float),
                  texture, [] {
                      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
                      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
                  });
    }

private:
    std::vector<float> data_;
};

// The same limit for point sprites: textured points in one GL draw call, each with its size in
// pixels and its ARGB colour multiplied into the texture, blended by source alpha.
class BatchedGlPoints : BatchedGlPipeline {
public:
    struct Point {
        float x, y, size;  // virtual-screen units, pixels
        uint32_t color;    // ARGB
    };
    explicit BatchedGlPoints(std::vector<Point> points)
        : BatchedGlPipeline(
              "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec4 k; out vec4 tint;"
              "void main(){ tint=k.bgra; gl_PointSize=p.z;"
              " gl_Position=vec4(p.x/320.0-1.0, p.y/240.0-1.0, 0.0, 1.0); }",
              "#version 330 core\nuniform sampler2D s; in vec4 tint; out vec4 c;"
              "void main(){ vec4 t=texture(s,gl_PointCoord); c=vec4(t.rgb*tint.rgb, t.a); if(c.a<=0.0) discard; }"),
          data_(std::move(points)) {}

    void Draw(GLuint texture) {
        DrawBatch(GL_POINTS, static_cast<GLsizei>(data_.size()), data_.data(), data_.size() * sizeof(Point), texture, [] {
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Point), nullptr);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Point), reinterpret_cast<void*>(12));
            glEnable(GL_PROGRAM_POINT_SIZE);
        });
    }

private:
    std::vector<Point> data_;
};
