#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// One value of the file at `path`: the default when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// Writes one value through to the file at once. The new contents go to a temporary file in the
// same directory that is then renamed over the old file, so a crash or a fatal exit leaves either
// the old file or the new one, never a truncated one. A missing file is created. Line breaks in
// the value would start new lines of the file; the value ends before the first one.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// The file exists and can be opened for reading.
bool CanReadFile(const std::string& path);
