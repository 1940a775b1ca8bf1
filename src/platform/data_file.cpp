#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads into `out` (a std::string or a byte vector). With `cutAtLimit` the first `limit` bytes are
// kept and the rest ignored; otherwise a file longer than `limit` is too large.
template <typename Buffer>
DataFileResult ReadRegularFile(const std::string& path, size_t limit, bool cutAtLimit, Buffer& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return errno == ENOENT || errno == ENOTDIR ? DATA_FILE_MISSING : DATA_FILE_ERROR;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return DATA_FILE_ERROR;
    if (!S_ISREG(info.st_mode)) return DATA_FILE_NOT_REGULAR;
    if (!cutAtLimit && info.st_size >= 0 && static_cast<unsigned long long>(info.st_size) > limit)
        return DATA_FILE_TOO_LARGE;
    const size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    out.reserve(expected < limit ? expected : limit);
    char buffer[65536];
    for (;;) {
        // One byte past the limit tells a file that grew while it was read from one that fits.
        const size_t room = limit + (cutAtLimit ? 0 : 1) - out.size();
        if (room == 0) break;
        const ssize_t n = ::read(fd.get(), buffer, room < sizeof buffer ? room : sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return DATA_FILE_ERROR;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    if (out.size() > limit) {
        out.clear();
        return DATA_FILE_TOO_LARGE;
    }
    return DATA_FILE_OK;
}

}  // namespace

DataFileResult CheckDataFile(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return errno == ENOENT || errno == ENOTDIR ? DATA_FILE_MISSING : DATA_FILE_ERROR;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return DATA_FILE_ERROR;
    return S_ISREG(info.st_mode) ? DATA_FILE_OK : DATA_FILE_NOT_REGULAR;
}

DataFileResult ReadDataFile(const std::string& path, size_t limit, std::string& out) {
    return ReadRegularFile(path, limit, false, out);
}

DataFileResult ReadDataFile(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
    return ReadRegularFile(path, limit, false, out);
}

DataFileResult ReadDataFilePrefix(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
    return ReadRegularFile(path, limit, true, out);
}

const char* DescribeDataFileResult(DataFileResult result) {
    switch (result) {
    case DATA_FILE_OK: return "readable";
    case DATA_FILE_MISSING: return "missing";
    case DATA_FILE_NOT_REGULAR: return "not a regular file";
    case DATA_FILE_TOO_LARGE: return "too large";
    case DATA_FILE_ERROR: return "cannot be read";
    }
    return "cannot be read";
}
