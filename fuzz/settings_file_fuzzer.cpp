// Feeds arbitrary bytes to the settings-file parser: what it writes back must parse to the same
// text again, and a value set is the value read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProfileDocument document = ProfileDocument::Parse(text);
    const std::string once = document.Serialize();
    if (ProfileDocument::Parse(once).Serialize() != once) __builtin_trap();

    // The start-up write-back: a key replaced in place or added, then read back.
    document.Set("Sound", "MasterVolume", "0.5");
    document.Set("controls", "JUMP", "57");
    const std::string* volume = document.Find("SOUND", "mastervolume");
    const std::string* jump = document.Find("Controls", "jump");
    if (!volume || *volume != "0.5" || !jump || *jump != "57") __builtin_trap();
    const ProfileDocument reread = ProfileDocument::Parse(document.Serialize());
    volume = reread.Find("Sound", "MasterVolume");
    jump = reread.Find("Controls", "jump");
    if (!volume || *volume != "0.5" || !jump || *jump != "57") __builtin_trap();
    return 0;
}
