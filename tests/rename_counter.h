/*
 * Watches a folder from construction on and tallies matching renames when asked. The kernel queues
 * events in between, so the object must exist before the renames it should see.
 */
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Counts the renames onto one name in a folder while it lives (inotify: what the kernel saw).
class RenameCounter {
public:
    RenameCounter(const std::filesystem::path& folder, std::string name) : name_(std::move(name)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~RenameCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Drains the queue and returns the running total, not the number since the last call.
    int Count() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            // The descriptor is non-blocking, so an empty queue ends the loop with -1.
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) ++renames_;
                // Records vary in length: len counts the name with its padding.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return renames_;
    }
    bool ok() const { return fd_ >= 0; }

private:
    std::string name_;
    int fd_ = -1;
    int renames_ = 0;
};
