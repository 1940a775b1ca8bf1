#include "app/config_file.h"

#include "core/number_text.h"
#include "platform/profile_file.h"

std::string ReadConfigString(std::string_view section, std::string_view key, std::string_view defaultText) {
    return ReadProfileString(CONFIG_FILE_NAME, section, key, defaultText);
}

int ReadConfigInt(std::string_view section, std::string_view key, std::string_view defaultText) {
    return ParseLeadingInt(ReadConfigString(section, key, defaultText));
}

float ReadConfigFloat(std::string_view section, std::string_view key, std::string_view defaultText) {
    return ParseLeadingFloat(ReadConfigString(section, key, defaultText));
}

void WriteConfigString(std::string_view section, std::string_view key, std::string_view value) {
    // A failed write goes unnoticed: the game runs on with the values it has.
    WriteProfileString(CONFIG_FILE_NAME, section, key, value);
}

namespace {

const char* Switch(bool on) { return on ? "1" : "0"; }

}  // namespace

DisplayConfig ReadDisplayConfig() {
    if (!CanReadFile(CONFIG_FILE_NAME)) {
        WriteConfigString("Renderer", "Width", "640");
        WriteConfigString("Renderer", "Height", "480");
        WriteConfigString("Renderer", "Fullscreen", "1");
        WriteConfigString("Renderer", "VSync", "0");
        WriteConfigString("Renderer", "Use32Bit", "1");
        WriteConfigString("Renderer", "RefreshRate", "60");
        WriteConfigString("OptWin", "AutoRefreshRate", "1");
        WriteConfigString("Sound", "MasterVolume", "1");
        WriteConfigString("Sound", "MusicVolume", "0.8");
        WriteConfigString("Sound", "SoundVolume", "0.9");
        WriteConfigString("Sound", "VoiceVolume", "1.0");
    }
    DisplayConfig config;
    config.width = ReadConfigInt("Renderer", "Width", "640");
    config.height = ReadConfigInt("Renderer", "Height", "480");
    config.fullscreen = ReadConfigInt("Renderer", "Fullscreen", "1") != 0;
    config.vsync = ReadConfigInt("Renderer", "VSync", "0") != 0;
    config.use32Bit = ReadConfigInt("Renderer", "Use32Bit", "1") != 0;
    config.refreshRate = ReadConfigInt("Renderer", "RefreshRate", "60");
    config.autoRefreshRate = ReadConfigInt("OptWin", "AutoRefreshRate", "1") != 0;
    return config;
}

void WriteDisplayConfig(int width, int height, bool fullscreen, bool vsync, bool use32Bit, int refreshRate,
                        bool autoRefreshRate) {
    WriteConfigString("Renderer", "Width", std::to_string(width));
    WriteConfigString("Renderer", "Height", std::to_string(height));
    WriteConfigString("Renderer", "Fullscreen", Switch(fullscreen));
    WriteConfigString("Renderer", "VSync", Switch(vsync));
    WriteConfigString("Renderer", "Use32Bit", Switch(use32Bit));
    WriteConfigString("Renderer", "RefreshRate", std::to_string(refreshRate));
    WriteConfigString("OptWin", "AutoRefreshRate", Switch(autoRefreshRate));
}

void WriteSoundSetting(std::string_view key, std::string_view valueText) { WriteConfigString("Sound", key, valueText); }
