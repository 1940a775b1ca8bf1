/*
 * Replaces a group of files in two phases: all texts go to temporary files first, and the renames
 * begin only when the last of them is complete. A failure in either phase removes the temporary
 * files and reports the path concerned.
 */
#include "world/file_replace.h"

#include <cstdio>

namespace {

std::string TemporaryName(const std::string& path) { return path + ".tmp"; }

bool WriteWhole(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered bytes may reach the disk only here or at the close, so a full disk can show up
    // after a successful fwrite. The close runs whatever the earlier results were.
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

}  // namespace

bool ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files, std::string& failedPath) {
    size_t written = 0;
    for (; written < files.size(); ++written) {
        const auto& [path, text] = files[written];
        if (!WriteWhole(TemporaryName(path), text)) {
            failedPath = path;
            break;
        }
    }
    if (written < files.size()) {
        // Includes the entry that failed, since its temporary file may exist in part.
        for (size_t i = 0; i <= written && i < files.size(); ++i) std::remove(TemporaryName(files[i].first).c_str());
        return false;
    }
    for (const auto& [path, text] : files) {
        if (std::rename(TemporaryName(path).c_str(), path.c_str()) != 0) {
            failedPath = path;
            for (const auto& file : files) std::remove(TemporaryName(file.first).c_str());
            return false;
        }
    }
    return true;
}
