#pragma once

#include <string>
#include <string_view>

#include "platform/profile_file.h"

// "config.cfg" in the current directory: the display settings, the four volumes and the key
// bindings, shared by the options dialog, the application and the main menu.
inline constexpr const char* CONFIG_FILE_NAME = "config.cfg";

// "config.cfg" read once: every read is answered from memory, every write is kept until Save,
// which replaces the file in one step. A file that cannot be read (not a regular file, larger than
// any settings file) is reported once per run by a message naming it, its defaults are used, and
// it is left untouched.
class ConfigFile {
public:
    ConfigFile();

    // The file was there and was read.
    bool Loaded() const { return file_.loadResult() == PROFILE_LOADED; }
    // There was no file at all (an unreadable one is not missing).
    bool Missing() const { return file_.loadResult() == PROFILE_MISSING; }

    // A value as text (at most 126 characters), as an integer, or as a decimal; the default text
    // when the section or key is missing. A decimal that is no finite number ("inf", "nan",
    // "1e999") reads as its default.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultText) const;
    int ReadInt(std::string_view section, std::string_view key, std::string_view defaultText) const;
    float ReadFloat(std::string_view section, std::string_view key, std::string_view defaultText) const;

    void Write(std::string_view section, std::string_view key, std::string_view value);
    // Writes every change at once. A failed write goes unnoticed (the game runs on with the values
    // it has), except one that would make the file too large to read back: that is refused and
    // reported.
    void Save();

private:
    ProfileFile file_;
};

// One value of "config.cfg" as text, read from the file as it is now.
std::string ReadConfigString(std::string_view section, std::string_view key, std::string_view defaultText);

// The display settings the options dialog edits.
struct DisplayConfig {
    int width = 640;
    int height = 480;
    bool fullscreen = true;
    bool vsync = false;
    bool use32Bit = true;
    int refreshRate = 60;
    bool autoRefreshRate = true;
};

// Reads the display settings; a missing "config.cfg" is first created with every default.
DisplayConfig ReadDisplayConfig();
// Writes the display settings: "Renderer" Width, Height, Fullscreen, VSync, Use32Bit, RefreshRate
// and "OptWin" AutoRefreshRate.
void WriteDisplayConfig(int width, int height, bool fullscreen, bool vsync, bool use32Bit, int refreshRate,
                        bool autoRefreshRate);

// Writes one key of "Sound" (a volume released on the options screen).
void WriteSoundSetting(std::string_view key, std::string_view valueText);
