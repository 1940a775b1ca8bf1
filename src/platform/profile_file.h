#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data_file.h"

// Settings files in the Windows profile format: "[Section]" lines open sections, "key=value"
// lines hold values. Section and key names match without regard to (ASCII) case; values are kept
// exactly as written, untrimmed. Comment, blank and unknown lines survive every rewrite. With
// duplicate sections or keys the first one counts.
class ProfileDocument {
public:
    // Parses text with LF or CRLF line ends.
    static ProfileDocument Parse(std::string_view text);
    std::string Serialize() const;

    // The value of the key, or nothing when the section or the key is missing.
    const std::string* Find(std::string_view section, std::string_view key) const;
    // Replaces the value where it stands, else adds the key at the end of its section, else adds
    // the section with the key at the end of the document.
    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;         // the line as read (or written), without its line end
        bool isSection = false;
        bool isKey = false;
        std::string name;         // section or key name, trimmed
        std::string value;        // key lines only
    };
    static Line ParseLine(std::string text);
    // Index of the first line of the section's body and one past its last line; false if absent.
    bool FindSection(std::string_view section, size_t& begin, size_t& end) const;

    std::vector<Line> lines_;
    bool crlf_ = false;
};

// Values read are cut to this many characters (the size of the reader's buffer minus one).
inline constexpr size_t PROFILE_VALUE_LIMIT = 126;
// Settings files are a few hundred bytes; a larger one is not read, and no save makes one.
inline constexpr size_t PROFILE_FILE_LIMIT = 4u << 20;

enum ProfileLoadResult {
    PROFILE_LOADED,      // parsed (possibly empty)
    PROFILE_MISSING,     // no file: reads give their defaults, a save creates it
    PROFILE_UNREADABLE,  // not a regular file, too large, or unreadable: never replaced
};

enum ProfileSaveResult {
    PROFILE_SAVED,
    PROFILE_SAVE_FAILED,     // the file or its folder cannot be written, or it is read-only
    PROFILE_SAVE_TOO_LARGE,  // the new contents would be too large to read back; nothing written
    PROFILE_SAVE_REFUSED,    // the file as loaded was unreadable, so it is left as it is
};

// A settings file held in memory: parsed once on Load, read from memory, changed in memory, and
// written back by one Save. Every save goes to a temporary file in the same folder that is synced
// to disk and renamed over the old file (and the folder synced after), so a crash or a power cut
// leaves the old file or the new one, never a mixture or a truncated file. A file that is a link
// is written where the link points; a read-only file is not replaced.
class ProfileFile {
public:
    explicit ProfileFile(std::string path);

    ProfileLoadResult Load();
    ProfileLoadResult loadResult() const { return loadResult_; }
    // Why an unreadable file could not be read (a directory, a FIFO, too large, ...).
    DataFileResult readResult() const { return readResult_; }

    // The value (at most PROFILE_VALUE_LIMIT characters), or the default when missing.
    std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    void Write(std::string_view section, std::string_view key, std::string_view value);
    ProfileSaveResult Save();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    ProfileDocument document_;
    ProfileLoadResult loadResult_ = PROFILE_MISSING;
    DataFileResult readResult_ = DATA_FILE_MISSING;
};

// How many times settings text has been parsed in this process (lets tests see that reads are
// answered from memory).
size_t ProfileParseCount();

// One value of the file at `path`: the default when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// Writes one value through to the file at once (a ProfileFile loaded, changed and saved). A
// missing file is created. Line breaks in the value would start new lines of the file; the value
// ends before the first one.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);
