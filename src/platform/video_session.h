#pragma once

// SDL's video system held for the object's life (SDL counts the starts; the last end stops it).
class VideoSession {
public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    bool started() const { return started_; }

private:
    bool started_;
};
