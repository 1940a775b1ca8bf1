#pragma once

// A ring of 25 timed line segments, drawn as one line list that fades from a faint orange-red at
// the start of each line to a transparent yellow at its end. The owner stamps each line with the
// game time it was fired and ends lines on the game clock, so a paused game keeps its tracers.

#include <cstdint>
#include <memory>

class Renderer;
struct RenderResource;

struct TracerLine {
    float startX = 0, startY = 0, endX = 0, endY = 0;  // world pixels
    uint32_t startColor = 0, endColor = 0;            // ARGB
    double startTime = 0;                             // game seconds
    double duration = 0;                              // seconds
    bool active = false;
};

class TracerBuffer {
public:
    static constexpr int kCapacity = 25;
    static constexpr uint32_t kStartColor = 0x3FF18D0Du;
    static constexpr uint32_t kEndColor = 0x00F2EF0Cu;

    explicit TracerBuffer(Renderer& renderer);
    ~TracerBuffer();
    TracerBuffer(const TracerBuffer&) = delete;
    TracerBuffer& operator=(const TracerBuffer&) = delete;

    // 25 zeroed lines and the vertex-buffer record (created at the first draw; an existing buffer
    // is made again at once).
    void Init();
    // Stores a line fired at game time `now` in the slot after the newest line, so the 25 slots
    // form a ring and the oldest line is overwritten.
    void Add(float startX, float startY, float endX, float endY, double duration, double now);
    // Ends every line older than its duration at game time `gameClock`.
    void Update(double gameClock);
    // Draws the live lines, lighting off for the draw and restored after: the fade is the lines'
    // own colour, never the holder's tint.
    void Render();

    int LiveCount() const { return liveCount_; }
    const TracerLine* Lines() const { return lines_.get(); }
    RenderResource* VertexBuffer() const { return vertexBuffer_; }

private:
    Renderer& renderer_;
    RenderResource* vertexBuffer_ = nullptr;
    std::unique_ptr<TracerLine[]> lines_;
    int liveCount_ = 0;
};
