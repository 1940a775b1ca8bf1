#include "platform/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/data_file.h"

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

std::atomic<size_t> parseCount{0};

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
    ++parseCount;
    ProfileDocument document;
    size_t position = 0;
    bool first = true;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        const bool hasCr = !line.empty() && line.back() == '\r';
        // Every carriage return before the line end belongs to it: a stray one kept in the text
        // would be taken for the line end at the next read, so a value would change by itself
        // with every save.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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

size_t ProfileParseCount() { return parseCount.load(); }

namespace {

// The folder part of a path ("." for a bare name), for syncing the folder and finding the
// temporary files of earlier saves.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files are "<name>.tmp<pid>-<attempt>": a save makes a new one and renames it.
std::string TemporaryName(const std::string& path, int attempt) {
    return path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// True when `suffix` (what follows "<name>.tmp") names a save still running in another process.
bool BelongsToARunningSave(const std::string& suffix) {
    const size_t dash = suffix.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9) return false;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (suffix[i] < '0' || suffix[i] > '9') return false;
        pid = pid * 10 + (suffix[i] - '0');
    }
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A save killed between creating its temporary file and renaming it leaves that file behind;
// the next save that succeeds takes it away.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + ".tmp";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (BelongsToARunningSave(name.substr(prefix.size()))) continue;
        const std::string full = folder + "/" + name;
        struct stat info {};
        if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(full.c_str());
    }
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot sync a folder; the rename itself has been made
    ::close(fd);
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

ProfileLoadResult ProfileFile::Load() {
    std::string text;
    const DataFileResult read = ReadDataFile(path_, PROFILE_FILE_LIMIT, text);
    readResult_ = read;
    document_ = ProfileDocument::Parse(read == DATA_FILE_OK ? std::string_view(text) : std::string_view());
    loadResult_ = read == DATA_FILE_OK ? PROFILE_LOADED : read == DATA_FILE_MISSING ? PROFILE_MISSING : PROFILE_UNREADABLE;
    return loadResult_;
}

std::string ProfileFile::Read(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const std::string* found = document_.Find(section, key);
    std::string value(found ? std::string_view(*found) : defaultValue);
    if (value.size() > PROFILE_VALUE_LIMIT) value.resize(PROFILE_VALUE_LIMIT);
    return value;
}

void ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    document_.Set(section, key, value);
}

ProfileSaveResult ProfileFile::Save() {
    // A file that could not be read as settings is the user's to mend: it is never replaced.
    if (loadResult_ == PROFILE_UNREADABLE) return PROFILE_SAVE_REFUSED;
    const std::string contents = document_.Serialize();
    // What is written must read back at the next start.
    if (contents.size() > PROFILE_FILE_LIMIT) return PROFILE_SAVE_TOO_LARGE;

    // A settings file that is a link to one kept elsewhere is written where the link points: the
    // rename below would otherwise put a plain file in place of the link and leave the real file
    // behind, unchanged from then on.
    std::string path = path_;
    struct stat link {};
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(path_.c_str(), nullptr);
        if (!resolved) return PROFILE_SAVE_FAILED;  // a dangling link: nothing to write into
        path = resolved;
        std::free(resolved);
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return PROFILE_SAVE_FAILED;
    // A file the user made read-only keeps its contents, as on a read-only folder (the mode bits
    // are looked at too, since a privileged user passes every access check).
    if (exists && ((existing.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) return PROFILE_SAVE_FAILED;
    // A file that already holds these settings is left as it is: most starts change nothing, and
    // a write that must reach the disk costs every one of them.
    std::string current;
    if (exists && ReadDataFile(path, PROFILE_FILE_LIMIT, current) == DATA_FILE_OK && current == contents) {
        RemoveStaleTemporaries(path);
        return PROFILE_SAVED;
    }

    // The temporary file lies beside the target so the rename stays on one file system; it takes
    // the target's permissions, or the usual ones (0666 under the umask) for a new file.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(path, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return PROFILE_SAVE_FAILED;
    }
    if (fd < 0) return PROFILE_SAVE_FAILED;
    bool ok = WriteAll(fd, contents);
    if (ok && exists) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    // The new contents are on disk before the name points at them.
    if (ok) ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return PROFILE_SAVE_FAILED;
    }
    SyncFolder(path);
    RemoveStaleTemporaries(path);
    return PROFILE_SAVED;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    ProfileFile file(path);
    file.Load();
    return file.Read(section, key, defaultValue);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    ProfileFile file(path);
    if (file.Load() == PROFILE_UNREADABLE) return false;
    file.Write(section, key, value);
    return file.Save() == PROFILE_SAVED;
}
