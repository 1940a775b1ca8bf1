#include "app/config_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app_fixture.h"
#include "audio/sound_system.h"
#include "comma_locale.h"
#include "input/input_system.h"
#include "platform/profile_file.h"
#include "render/renderer.h"

namespace {

void WriteConfig(const std::string& text) {
    std::ofstream out(CONFIG_FILE_NAME, std::ios::binary);
    out << text;
}

std::string ReadConfig() {
    std::ifstream in(CONFIG_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const CONTROLS =
    "[Controls]\n"
    "action=18\n"
    "attack=240\n"
    "crouch=29\n"
    "holster=242\n"
    "jump=57\n"
    "move_down=31\n"
    "move_left=30\n"
    "move_right=32\n"
    "move_up=17\n"
    "reload=19\n"
    "shoot_dodge=42\n"
    "slow_move=241\n"
    "wp_drop=34\n"
    "wp_next=246\n"
    "wp_prev=245\n";

}  // namespace

TEST(ConfigFile, AFirstStartWritesEveryKeyOfEverySection) {
    AppFixture f;
    const std::string expected = std::string(
                                     "[Renderer]\n"
                                     "Width=640\n"
                                     "Height=480\n"
                                     "RefreshRate=60\n"
                                     "Fullscreen=1\n"
                                     "Use32Bit=1\n"
                                     "VSync=0\n"
                                     "[Sound]\n"
                                     "MasterVolume=1\n"
                                     "MusicVolume=0.8\n"
                                     "SoundVolume=0.9\n"
                                     "VoiceVolume=1\n") +
                                 CONTROLS;
    EXPECT_EQ(ReadConfig(), expected);
    EXPECT_EQ(f.app->input->labels.size(), 15u);
    EXPECT_EQ(f.app->input->labels["wp_prev"], "Choose previous weapon");
}

TEST(ConfigFile, TheOptionsDialogsDefaultsAreRewrittenInPlaceAndTheControlsAppended) {
    // The options dialog before the game: it creates the file, and "Save settings" rewrites the
    // display keys where they stand.
    auto dialog = [] {
        const DisplayConfig display = ReadDisplayConfig();
        EXPECT_EQ(display.width, 640);
        EXPECT_EQ(display.height, 480);
        EXPECT_TRUE(display.fullscreen);
        EXPECT_FALSE(display.vsync);
        EXPECT_TRUE(display.use32Bit);
        EXPECT_EQ(display.refreshRate, 60);
        EXPECT_TRUE(display.autoRefreshRate);
        const std::string dialogFile =
            "[Renderer]\n"
            "Width=640\n"
            "Height=480\n"
            "Fullscreen=1\n"
            "VSync=0\n"
            "Use32Bit=1\n"
            "RefreshRate=60\n"
            "[OptWin]\n"
            "AutoRefreshRate=1\n"
            "[Sound]\n"
            "MasterVolume=1\n"
            "MusicVolume=0.8\n"
            "SoundVolume=0.9\n"
            "VoiceVolume=1.0\n";
        EXPECT_EQ(ReadConfig(), dialogFile);

        WriteDisplayConfig(800, 600, false, true, false, 75, false);
        EXPECT_EQ(ReadDisplayConfig().width, 800);
    };

    AppFixture f(dialog);
    const std::string expected = std::string(
                                     "[Renderer]\n"
                                     "Width=800\n"
                                     "Height=600\n"
                                     "Fullscreen=0\n"
                                     "VSync=1\n"
                                     "Use32Bit=0\n"
                                     "RefreshRate=75\n"
                                     "[OptWin]\n"
                                     "AutoRefreshRate=0\n"
                                     "[Sound]\n"
                                     "MasterVolume=1\n"
                                     "MusicVolume=0.8\n"
                                     "SoundVolume=0.9\n"
                                     "VoiceVolume=1\n") +
                                 CONTROLS;
    EXPECT_EQ(ReadConfig(), expected);
    const RendererConfig& config = f.app->renderer->GetConfig();
    EXPECT_EQ(config.width, 800u);
    EXPECT_EQ(config.height, 600u);
    EXPECT_EQ(config.refreshRate, 75u) << "a windowed run keeps the refresh rate it read";
    EXPECT_EQ(config.flags, static_cast<uint32_t>(RENDERER_VSYNC));
}

TEST(ConfigFile, StartUpReadsTheDisplaySwitchesAsIntegers) {
    struct Row {
        const char* fullscreen;
        bool on;
    };
    for (const Row& row : {Row{"2", true}, Row{"on", false}, Row{" 1", true}, Row{"", false}, Row{"-1", true}}) {
        AppFixture f([&] { WriteConfig(std::string("[Renderer]\nFullscreen=") + row.fullscreen + "\nWidth=800x\n"); });
        EXPECT_EQ((f.app->renderer->GetConfig().flags & RENDERER_FULLSCREEN) != 0, row.on) << row.fullscreen;
        EXPECT_EQ(f.app->renderer->GetConfig().width, 800u);
        EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Renderer", "Fullscreen", ""), row.on ? "1" : "0");
    }
}

TEST(ConfigFile, ANegativeSizeIsNoSize) {
    AppFixture f([] { WriteConfig("[Renderer]\nWidth=-100\nHeight=480\nFullscreen=0\n"); });
    EXPECT_EQ(f.app->renderer->GetConfig().width, 0u);
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Renderer", "Width", ""), "0");
}

TEST(ConfigFile, AMissingSoundSectionGivesTheDefaultVolumesAndWritesThemBack) {
    AppFixture f([] { WriteConfig("[Renderer]\nFullscreen=0\n\n[Controls]\njump=44\n"); });
    EXPECT_EQ(f.app->sound->GetMasterVolume(), 1.0f);
    EXPECT_EQ(f.app->sound->GetMusicVolume(), 0.8f);
    EXPECT_EQ(f.app->sound->GetSoundVolume(), 0.9f);
    EXPECT_EQ(f.app->sound->GetVoiceVolume(), 1.0f);
    EXPECT_EQ(f.app->input->bindings["jump"], 44);
    const std::string file = ReadConfig();
    EXPECT_NE(file.find("[Sound]\nMasterVolume=1\nMusicVolume=0.8\nSoundVolume=0.9\nVoiceVolume=1\n"), std::string::npos)
        << file;
    EXPECT_NE(file.find("VSync=0\n\n[Controls]\njump=44\naction=18\n"), std::string::npos) << file;
}

TEST(ConfigFile, StoredBindingsOverrideTheBuiltInKeys) {
    struct Row {
        const char* text;
        int code;
    };
    const Row rows[] = {
        {"0", 57},      // an action unbound on the key screen gets its built-in key back
        {"00", 0},      // not exactly "0": bound to code 0, unbound
        {" 0", 0},
        {"", 0},
        {"57", 57},
        {"44", 44},
        {"241", 241},
        {"44abc", 44},
        {"256", 57},    // no key code: the built-in key stays
        {"-1", 57},
        {"99999999999", 57},
    };
    AppFixture f;
    for (const Row& row : rows) {
        WriteProfileString(CONFIG_FILE_NAME, "Controls", "jump", row.text);
        f.app->SetDefaultBindings();
        f.app->LoadBindings();
        EXPECT_EQ(f.app->input->bindings["jump"], row.code) << '"' << row.text << '"';
        EXPECT_EQ(f.app->input->bindings["attack"], KEY_MOUSE_LEFT);
    }
}

TEST(ConfigFile, TheMainMenuWritesSingleVolumesAndEverything) {
    AppFixture f;
    WriteSoundSetting("MusicVolume", "0.4375");
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), "0.4375");
    f.app->sound->SetSoundVolume(0.123456789f);
    f.app->input->bindings["jump"] = 0;
    f.app->SaveConfig();
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "SoundVolume", ""), "0.123457");
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), "0.8");
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Controls", "jump", ""), "0");
}

TEST(ConfigFile, ACommaDecimalDesktopReadsAndWritesVolumesWithAPoint) {
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";
    AppFixture f([] { WriteConfig("[Sound]\nMasterVolume=0.5\nMusicVolume=0.35\n"); });
    EXPECT_EQ(f.app->sound->GetMasterVolume(), 0.5f);
    EXPECT_EQ(f.app->sound->GetMusicVolume(), 0.35f);
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), "0.35");
}
