#pragma once

#include <string>
#include <string_view>

// "config.cfg" in the current directory: the display settings, the four volumes and the key
// bindings, shared by the options dialog, the application and the main menu.
inline constexpr const char* CONFIG_FILE_NAME = "config.cfg";

// One value of "config.cfg" as text (at most 126 characters), as an integer, or as a decimal;
// the default text when the file, section or key is missing.
std::string ReadConfigString(std::string_view section, std::string_view key, std::string_view defaultText);
int ReadConfigInt(std::string_view section, std::string_view key, std::string_view defaultText);
float ReadConfigFloat(std::string_view section, std::string_view key, std::string_view defaultText);
// Writes one value through to the file (replaced atomically).
void WriteConfigString(std::string_view section, std::string_view key, std::string_view value);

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
