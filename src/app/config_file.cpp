/*
 * Gives typed access to settings kept as text under a section and a key. A ConfigFile loads its
 * file on construction, answers reads from that copy and gathers writes until Save. The free
 * functions below each build a ConfigFile of their own, so they start from the file on disk and do
 * not see writes another instance has yet to save. Load and save problems share one message per
 * run.
 */
#include "app/config_file.h"

#include <cmath>

#include "core/number_text.h"
#include "platform/message_box.h"

namespace {

const char* Switch(bool on) { return on ? "1" : "0"; }

// One message per run about the settings file: the same problem met by every later read or save
// says nothing new.
void ReportOnce(const std::string& text) {
    // The load failure and the refused save share this flag, so whichever comes first silences the
    // other. It is set before the box opens, so a problem met while the box is up adds no second
    // one.
    static bool reported = false;
    if (reported) return;
    reported = true;
    ShowMessageBox(nullptr, text, "Settings file", MESSAGE_ICON_WARNING);
}

// Shifting right by 20 divides by 1,048,576 and drops the remainder: a limit of 3,145,728 bytes
// would read "3 MB".
const std::string LIMIT_TEXT = std::to_string(PROFILE_FILE_LIMIT >> 20) + " MB";

// "inf" and "nan" are read by no decimal form of the file; a text that starts with them (after
// blanks and a sign) is no number for the settings either.
bool NamesNoFiniteNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Setting bit 0x20 turns an ASCII capital into its small letter. Past the end it gives '\0',
    // so a short text such as "in" fails the match without an out-of-range read. For " -INF" i
    // stops at 2 and the three letters match; "infinity" matches too, as only three letters are
    // compared.
    auto lower = [&](size_t at) { return at < text.size() ? static_cast<char>(text[at] | 0x20) : '\0'; };
    const char a = lower(i), b = lower(i + 1), c = lower(i + 2);
    return (a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n');
}

}  // namespace

ConfigFile::ConfigFile() : file_(CONFIG_FILE_NAME) {
    // A missing file is no error: reads then give their default texts, and Missing() lets a caller
    // tell this case apart.
    if (file_.Load() != PROFILE_UNREADABLE) return;
    const DataFileResult why = file_.readResult();
    const std::string reason = why == DATA_FILE_TOO_LARGE    ? "it is larger than " + LIMIT_TEXT + ", more than any settings file holds"
                               : why == DATA_FILE_NOT_REGULAR ? "it is not a regular file"
                                                              : "it cannot be opened for reading";
    ReportOnce(std::string(CONFIG_FILE_NAME) + " cannot be read as a settings file: " + reason +
               ". The game starts with its default settings and leaves the file as it is.");
}

std::string ConfigFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultText) const {
    return file_.Read(section, key, defaultText);
}

int ConfigFile::ReadInt(std::string_view section, std::string_view key, std::string_view defaultText) const {
    // The default text stands in for a missing key only, and passes through the same parser. A
    // stored text that is no number is not replaced by it.
    return ParseLeadingInt(ReadString(section, key, defaultText));
}

float ConfigFile::ReadFloat(std::string_view section, std::string_view key, std::string_view defaultText) const {
    const std::string text = ReadString(section, key, defaultText);
    // Both tests below are needed: isfinite catches a number that overflows, such as "1e999", and
    // the text test catches "inf" whatever the parser makes of it. A stored "inf" with the default
    // "0.8" gives 0.8. The default itself is not checked, so callers must pass a finite one.
    const float value = ParseLeadingFloat(text);
    // A volume that overflowed once is written back as "inf"; reading that as 0 would mute the
    // game from then on.
    if (!std::isfinite(value) || NamesNoFiniteNumber(text)) return ParseLeadingFloat(defaultText);
    return value;
}

void ConfigFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    file_.Write(section, key, value);
}

void ConfigFile::Save() {
    if (file_.Save() == PROFILE_SAVE_TOO_LARGE)
        ReportOnce(std::string(CONFIG_FILE_NAME) + " would grow past " + LIMIT_TEXT +
                   ", the most a settings file may hold. The settings were not saved; the file is left as it is.");
}

std::string ReadConfigString(std::string_view section, std::string_view key, std::string_view defaultText) {
    return ConfigFile().ReadString(section, key, defaultText);
}

DisplayConfig ReadDisplayConfig() {
    ConfigFile config;
    // Testing Missing() rather than !Loaded() matters: an unreadable file must not be overwritten
    // with defaults.
    if (config.Missing()) {
        config.Write("Renderer", "Width", "640");
        config.Write("Renderer", "Height", "480");
        config.Write("Renderer", "Fullscreen", "1");
        config.Write("Renderer", "VSync", "0");
        config.Write("Renderer", "Use32Bit", "1");
        config.Write("Renderer", "RefreshRate", "60");
        config.Write("OptWin", "AutoRefreshRate", "1");
        config.Write("Sound", "MasterVolume", "1");
        config.Write("Sound", "MusicVolume", "0.8");
        config.Write("Sound", "SoundVolume", "0.9");
        config.Write("Sound", "VoiceVolume", "1.0");
        config.Save();
    }
    // These defaults equal the texts written above, so a new file and one lacking a key give the
    // same settings. Change both together.
    DisplayConfig display;
    display.width = config.ReadInt("Renderer", "Width", "640");
    display.height = config.ReadInt("Renderer", "Height", "480");
    display.fullscreen = config.ReadInt("Renderer", "Fullscreen", "1") != 0;
    display.vsync = config.ReadInt("Renderer", "VSync", "0") != 0;
    display.use32Bit = config.ReadInt("Renderer", "Use32Bit", "1") != 0;
    display.refreshRate = config.ReadInt("Renderer", "RefreshRate", "60");
    display.autoRefreshRate = config.ReadInt("OptWin", "AutoRefreshRate", "1") != 0;
    return display;
}

void WriteDisplayConfig(int width, int height, bool fullscreen, bool vsync, bool use32Bit, int refreshRate,
                        bool autoRefreshRate) {
    // Loading first lets the keys not written here, such as the volumes, carry over into the saved
    // file.
    ConfigFile config;
    config.Write("Renderer", "Width", std::to_string(width));
    config.Write("Renderer", "Height", std::to_string(height));
    config.Write("Renderer", "Fullscreen", Switch(fullscreen));
    config.Write("Renderer", "VSync", Switch(vsync));
    config.Write("Renderer", "Use32Bit", Switch(use32Bit));
    config.Write("Renderer", "RefreshRate", std::to_string(refreshRate));
    config.Write("OptWin", "AutoRefreshRate", Switch(autoRefreshRate));
    config.Save();
}

void WriteSoundSetting(std::string_view key, std::string_view valueText) {
    ConfigFile config;
    // The text is stored as given; a bad number is dealt with when ReadFloat reads it.
    config.Write("Sound", key, valueText);
    config.Save();
}
