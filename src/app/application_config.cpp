// The application's side of "config.cfg": the built-in key bindings, the bindings stored in the
// file, and the write-back of every setting.

#include "app/application.h"
#include "app/config_file.h"
#include "audio/sound_system.h"
#include "core/number_text.h"
#include "input/input_system.h"
#include "render/renderer.h"

void Application::SetDefaultBindings() {
    input->AddBinding("attack", "Attack", KEY_MOUSE_LEFT);
    input->AddBinding("holster", "Holster weapon", KEY_MOUSE_MIDDLE);
    input->AddBinding("move_left", "Move left", 30);     // A
    input->AddBinding("move_right", "Move right", 32);   // D
    input->AddBinding("move_up", "Move up", 17);         // W
    input->AddBinding("move_down", "Move down", 31);     // S
    input->AddBinding("crouch", "Crouch", 29);           // left Ctrl
    input->AddBinding("slow_move", "Move slower", KEY_MOUSE_RIGHT);
    input->AddBinding("shoot_dodge", "Shoot dodge", 42);  // left Shift
    input->AddBinding("jump", "Jump", 57);               // Space
    input->AddBinding("wp_next", "Choose next weapon", KEY_MOUSE_WHEEL_DOWN);
    input->AddBinding("wp_prev", "Choose previous weapon", KEY_MOUSE_WHEEL_UP);
    input->AddBinding("action", "Do action", 18);        // E
    input->AddBinding("reload", "Reload", 19);           // R
    input->AddBinding("wp_drop", "Drop weapon", 34);     // G
}

void Application::LoadBindings() { LoadBindings(ConfigFile()); }

void Application::LoadBindings(const ConfigFile& config) {
    for (const auto& [action, label] : input->labels) {
        const std::string text = config.ReadString("Controls", action, "0");
        // Exactly "0" keeps the built-in key (an action unbound on the key screen is saved so);
        // a code that is no key code at all would leave the action reading as never up, so it
        // keeps the built-in key too.
        if (text == "0") continue;
        const int code = ParseLeadingInt(text);
        if (code >= 0 && code < KEY_CODE_COUNT) input->bindings[action] = code;
    }
}

void Application::SaveConfig() {
    ConfigFile config;
    SaveConfig(config);
}

void Application::SaveConfig(ConfigFile& config) {
    // Every key goes into one save: a crash mid-save leaves all old or all new keys.
    const RendererConfig& display = renderer->GetConfig();
    config.Write("Renderer", "Width", std::to_string(display.width));
    config.Write("Renderer", "Height", std::to_string(display.height));
    config.Write("Renderer", "RefreshRate", std::to_string(display.refreshRate));
    config.Write("Renderer", "Fullscreen", display.flags & RENDERER_FULLSCREEN ? "1" : "0");
    config.Write("Renderer", "Use32Bit", display.flags & RENDERER_32BIT ? "1" : "0");
    config.Write("Renderer", "VSync", display.flags & RENDERER_VSYNC ? "1" : "0");
    config.Write("Sound", "MasterVolume", FormatStreamFloat(sound->GetMasterVolume()));
    config.Write("Sound", "MusicVolume", FormatStreamFloat(sound->GetMusicVolume()));
    config.Write("Sound", "SoundVolume", FormatStreamFloat(sound->GetSoundVolume()));
    config.Write("Sound", "VoiceVolume", FormatStreamFloat(sound->GetVoiceVolume()));
    for (const auto& [action, code] : input->bindings) config.Write("Controls", action, std::to_string(code));
    config.Save();
}
