/*
 * Keeps linked GL programs on disk so that a later start can load them instead of compiling. Load
 * and Store are given the same key, which names the file by its hash and is also stored inside it.
 * A file holds the magic, the key's length, the key, the binary's format, its length and the
 * binary, with the words in the machine's own byte order. Failures are quiet: Load returns false
 * and Store leaves without a new file in place, so the cache stays optional.
 */
#include "platform/gl_program_binaries.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/data_file.h"

namespace {

constexpr char MAGIC[4] = {'G', 'P', 'B', '1'};
// Far above any program of ours; a larger file is not read.
constexpr size_t MAX_BINARY_BYTES = 16u << 20;

// 64-bit FNV-1a: only names the file; the key itself is stored in it and compared on loading.
uint64_t HashOf(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

void AppendWord(std::string& out, uint32_t word) { out.append(reinterpret_cast<const char*>(&word), sizeof word); }

// Since `at` never passes the end, the subtraction cannot wrap; on failure neither `at` nor `word`
// changes.
bool ReadWord(const std::vector<uint8_t>& bytes, size_t& at, uint32_t& word) {
    if (bytes.size() - at < sizeof word) return false;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    at += sizeof word;
    return true;
}

std::string GlString(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Makes one level only, so a parent has to be made first. EEXIST is also reported for a plain
// file, hence the check that the path is a directory.
bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}

}  // namespace

GlProgramBinaries::GlProgramBinaries(std::string folder) : folder_(std::move(folder)) {}

// Relative values are passed over, so the cache does not depend on the working directory. The
// empty result turns Load and Store into no-ops.
std::string GlProgramBinaries::DefaultFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/shadow-action";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/shadow-action";
    return "";
}

// Binaries fit only the driver that made them, so its strings are part of the key: a driver update
// leads to a different key. Needs a current context.
std::string GlProgramBinaries::KeyOf(const std::string& sources) {
    return GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n" + sources;
}

std::string GlProgramBinaries::PathOf(const std::string& key) const {
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.glprogram", static_cast<unsigned long long>(HashOf(key)));
    return folder_ + name;
}

bool GlProgramBinaries::Load(unsigned program, const std::string& key) const {
    if (folder_.empty()) return false;
    std::vector<uint8_t> bytes;
    // The 64 spare bytes cover the magic and three words, 16 bytes in all, around the key and the
    // largest binary.
    if (ReadDataFile(PathOf(key), MAX_BINARY_BYTES + key.size() + 64, bytes) != DATA_FILE_OK) return false;
    size_t at = sizeof MAGIC;
    uint32_t keyBytes = 0, format = 0, binaryBytes = 0;
    if (bytes.size() < at || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) return false;
    if (!ReadWord(bytes, at, keyBytes) || keyBytes != key.size() || bytes.size() - at < keyBytes ||
        std::memcmp(bytes.data() + at, key.data(), keyBytes) != 0)
        return false;
    at += keyBytes;
    // The binary must fill the rest of the file exactly, so a truncated or overlong file is
    // refused before GL sees it.
    if (!ReadWord(bytes, at, format) || !ReadWord(bytes, at, binaryBytes) || binaryBytes == 0 ||
        binaryBytes != bytes.size() - at)
        return false;
    // The driver may still reject the binary, which shows as a failed link status.
    glProgramBinary(program, format, bytes.data() + at, static_cast<GLsizei>(binaryBytes));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0;
}

void GlProgramBinaries::Store(unsigned program, const std::string& key) const {
    if (folder_.empty()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<size_t>(length) > MAX_BINARY_BYTES) return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // MAGIC has no terminating zero, so its length is given.
    std::string contents(MAGIC, sizeof MAGIC);
    AppendWord(contents, static_cast<uint32_t>(key.size()));
    contents += key;
    AppendWord(contents, format);
    AppendWord(contents, static_cast<uint32_t>(written));
    contents.append(reinterpret_cast<const char*>(binary.data()), static_cast<size_t>(written));

    // Written under a name of this process's, then renamed: another start reading meanwhile sees
    // the old file or the whole new one.
    const std::string parent = folder_.substr(0, folder_.rfind('/'));
    if (!parent.empty()) MakeFolder(parent);
    if (!MakeFolder(folder_)) return;
    const std::string path = PathOf(key);
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool ok = ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    // The close comes first in the expression so that it runs even after a failed or short write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
}
