/*
 * Prepares a list of pictures on one worker thread, in list order, and hands each out once. Run
 * publishes an entry under the mutex and signals; Take waits for that entry's done flag.
 */
#include "platform/image_prefetch.h"

#include <utility>

ImagePrefetch::ImagePrefetch(std::vector<std::string> paths, uint32_t colorKey) : colorKey_(colorKey) {
    entries_.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) entries_[i].path = std::move(paths[i]);
    // Started last, once the entries are filled, because Run walks them without a lock.
    if (!entries_.empty()) worker_ = std::thread([this] { Run(); });
}

ImagePrefetch::~ImagePrefetch() {
    if (worker_.joinable()) worker_.join();
}

void ImagePrefetch::Run() {
    for (Entry& entry : entries_) {
        std::vector<uint8_t> bytes;
        Image image;
        const bool prepared =
            ReadFileBytes(entry.path, bytes) && PrepareTextureImage(bytes.data(), bytes.size(), colorKey_, image);
        // Locked only after decoding, so Take can collect finished pictures while a later one is
        // being decoded.
        std::lock_guard<std::mutex> lock(mutex_);
        entry.image = std::move(image);
        entry.prepared = prepared;
        entry.done = true;
        ready_.notify_all();
    }
}

bool ImagePrefetch::Take(const std::string& path, uint32_t colorKey, Image& out) {
    if (colorKey != colorKey_) return false;
    for (Entry& entry : entries_) {
        if (entry.path != path) continue;
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&entry] { return entry.done; });
        if (!entry.prepared) return false;
        entry.prepared = false;  // taken
        out = std::move(entry.image);
        return true;
    }
    return false;
}
