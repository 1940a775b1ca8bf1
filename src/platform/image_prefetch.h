#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/image_loader.h"

// Reads and prepares picture files for textures on a thread of its own, so their decoding
// overlaps what the program does meanwhile: at start-up the first screen's pictures are decoded
// while the window and the graphics device are being made.
class ImagePrefetch {
public:
    // Starts preparing `paths` as texture loading would with `colorKey` (PrepareTextureImage).
    ImagePrefetch(std::vector<std::string> paths, uint32_t colorKey);
    // Waits for the thread; what was never taken is dropped.
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Moves out the prepared picture of `path` (the same text the loader would be given) made with
    // `colorKey`, waiting until the thread has it. False when it was not asked for with that key,
    // was taken already, or could not be read or decoded: the caller then loads the file itself
    // and reports a fault as it always does.
    bool Take(const std::string& path, uint32_t colorKey, Image& out);

private:
    struct Entry {
        std::string path;
        bool done = false;
        bool prepared = false;
        Image image;
    };
    void Run();

    const uint32_t colorKey_;
    std::vector<Entry> entries_;  // fixed from construction on; each entry guarded by mutex_
    std::mutex mutex_;
    std::condition_variable ready_;
    std::thread worker_;
};
