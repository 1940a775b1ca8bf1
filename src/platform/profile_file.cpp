#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Cuts text at its first line break, so one value or name stays on one line.
std::string_view OneLine(std::string_view s) { return s.substr(0, s.find_first_of("\r\n")); }

// Settings files are a few hundred bytes; anything past this is no settings file.
constexpr off_t MAX_PROFILE_FILE_SIZE = 4 << 20;

enum class ReadResult { OK, MISSING, UNREADABLE };

ReadResult ReadWholeFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::MISSING : ReadResult::UNREADABLE;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MAX_PROFILE_FILE_SIZE) {
        ::close(fd);
        return ReadResult::UNREADABLE;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || static_cast<off_t>(text.size()) + n > MAX_PROFILE_FILE_SIZE) {
            ::close(fd);
            return ReadResult::UNREADABLE;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::OK;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ProfileDocument::Line ProfileDocument::ParseLine(std::string text) {
    Line line;
    line.text = std::move(text);
    std::string_view trimmed = Trim(line.text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        std::string_view inside = trimmed.substr(1);
        line.isSection = true;
        line.name = Trim(inside.substr(0, inside.find(']')));
    } else if (!trimmed.empty() && trimmed.front() != ';') {
        const size_t equals = line.text.find('=');
        if (equals != std::string::npos) {
            line.isKey = true;
            line.name = Trim(std::string_view(line.text).substr(0, equals));
            line.value = line.text.substr(equals + 1);
        }
    }
    return line;
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
    ProfileDocument document;
    size_t position = 0;
    bool first = true;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        const bool hasCr = !line.empty() && line.back() == '\r';
        if (hasCr) line.remove_suffix(1);
        // The first line decides how rewritten lines end.
        if (first && end < text.size()) document.crlf_ = hasCr;
        first = false;
        document.lines_.push_back(ParseLine(std::string(line)));
        position = next;
    }
    return document;
}

std::string ProfileDocument::Serialize() const {
    std::string out;
    const char* lineEnd = crlf_ ? "\r\n" : "\n";
    for (const Line& line : lines_) {
        out += line.text;
        out += lineEnd;
    }
    return out;
}

bool ProfileDocument::FindSection(std::string_view section, size_t& begin, size_t& end) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].isSection || !EqualNoCase(lines_[i].name, section)) continue;
        begin = i + 1;
        end = begin;
        while (end < lines_.size() && !lines_[end].isSection) ++end;
        return true;
    }
    return false;
}

const std::string* ProfileDocument::Find(std::string_view section, std::string_view key) const {
    size_t begin = 0, end = 0;
    if (!FindSection(Trim(section), begin, end)) return nullptr;
    key = Trim(key);
    for (size_t i = begin; i < end; ++i)
        if (lines_[i].isKey && EqualNoCase(lines_[i].name, key)) return &lines_[i].value;
    return nullptr;
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(OneLine(section));
    key = Trim(OneLine(key));
    value = OneLine(value);
    size_t begin = 0, end = 0;
    if (!FindSection(section, begin, end)) {
        lines_.push_back(ParseLine("[" + std::string(section) + "]"));
        lines_.push_back(ParseLine(std::string(key) + "=" + std::string(value)));
        return;
    }
    for (size_t i = begin; i < end; ++i) {
        Line& line = lines_[i];
        if (!line.isKey || !EqualNoCase(line.name, key)) continue;
        // The key keeps its spelling and its place; only the value changes.
        line.text = line.text.substr(0, line.text.find('=') + 1) + std::string(value);
        line.value = value;
        return;
    }
    // After the section's last non-blank line, so blank lines that separate it from the next
    // section stay where they are.
    size_t insertAt = end;
    while (insertAt > begin && Trim(lines_[insertAt - 1].text).empty()) --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  ParseLine(std::string(key) + "=" + std::string(value)));
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    std::string text;
    std::string value(defaultValue);
    if (ReadWholeFile(path, text) == ReadResult::OK) {
        const ProfileDocument document = ProfileDocument::Parse(text);
        if (const std::string* found = document.Find(section, key)) value = *found;
    }
    if (value.size() > PROFILE_VALUE_LIMIT) value.resize(PROFILE_VALUE_LIMIT);
    return value;
}

bool WriteProfileString(const std::string& linkOrPath, std::string_view section, std::string_view key,
                        std::string_view value) {
    // A settings file that is a link to one kept elsewhere is written where the link points: the
    // rename below would otherwise put a plain file in place of the link and leave the real file
    // behind, unchanged from then on.
    std::string path = linkOrPath;
    struct stat link {};
    if (::lstat(linkOrPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(linkOrPath.c_str(), nullptr);
        if (!resolved) return false;  // a dangling link: nothing to write into
        path = resolved;
        std::free(resolved);
    }
    // A missing file starts empty; one that cannot be read is left alone rather than replaced.
    std::string text;
    if (ReadWholeFile(path, text) == ReadResult::UNREADABLE) return false;
    ProfileDocument document = ProfileDocument::Parse(text);
    document.Set(section, key, value);
    const std::string contents = document.Serialize();

    // The temporary file lies beside the target so the rename stays on one file system; it takes
    // the target's permissions, or the usual ones (0666 under the umask) for a new file.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, contents);
    if (ok && exists) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool CanReadFile(const std::string& path) {
    std::string text;
    return ReadWholeFile(path, text) == ReadResult::OK;
}
