/*
 * Starts the application on a real settings file and compares what the renderer, sound and input
 * objects take from it with the text that start-up and SaveConfig leave behind. A test that needs
 * a prepared file passes AppFixture a callable, which runs before the application reads its
 * settings; ReadConfig and ReadProfileString then show the result. Later tests also count parses,
 * renames and message boxes, and those observers have to be in place before the start they watch.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <string>

#include "app_fixture.h"
#include "audio/sound_system.h"
#include "comma_locale.h"
#include "core/number_text.h"
#include "hang_guard.h"
#include "input/input_system.h"
#include "platform/message_box.h"
#include "platform/profile_file.h"
#include "rename_counter.h"
#include "render/renderer.h"

namespace {

// Replaces the whole file. Binary mode keeps "\n" as one byte, so later comparisons can be byte
// for byte, and the stream closes on return, before the application opens the file.
void WriteConfig(const std::string& text) {
    std::ofstream out(CONFIG_FILE_NAME, std::ios::binary);
    out << text;
}

std::string ReadConfig() {
    std::ifstream in(CONFIG_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built-in bindings as a start writes them when the file has none, sorted by action name. They
// end both full-file expectations because the section is added last.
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

// Two writers share one file. The dialog's keys keep their places while their values change, and
// the game's start then turns VoiceVolume=1.0 into 1 and adds the controls behind the last
// section.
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

        // Each value differs from its default, so a key that was not rewritten would still show
        // its old number in the final text.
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

// The switch is parsed as a leading integer and is on for whatever is not zero: "2" and "-1" turn
// it on, "on" and the empty text give 0. The start then stores a plain 1 or 0.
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

// -100 becomes 0 instead of wrapping round to a huge unsigned width.
TEST(ConfigFile, ANegativeSizeIsNoSize) {
    AppFixture f([] { WriteConfig("[Renderer]\nWidth=-100\nHeight=480\nFullscreen=0\n"); });
    EXPECT_EQ(f.app->renderer->GetConfig().width, 0u);
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Renderer", "Width", ""), "0");
}

// Keys already in the file keep their values and places. Missing ones go to the end of their own
// section, before the blank line that follows it, so action=18 comes after jump=44.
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

// The exact text "0" and codes outside the key range leave the built-in key alone, while other
// text that reads as 0, such as "00" or "", unbinds the action.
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
        // One application serves all rows, so the built-in keys must be restored before each load.
        // Without this the row "256" would still hold the 44 left by "44abc" instead of 57.
        f.app->SetDefaultBindings();
        f.app->LoadBindings();
        EXPECT_EQ(f.app->input->bindings["jump"], row.code) << '"' << row.text << '"';
        EXPECT_EQ(f.app->input->bindings["attack"], KEY_MOUSE_LEFT);
    }
}

// WriteSoundSetting changes the file and not the sound system, while SaveConfig writes what the
// objects hold. So the 0.4375 put in the file is replaced by the 0.8 still in memory.
TEST(ConfigFile, TheMainMenuWritesSingleVolumesAndEverything) {
    AppFixture f;
    WriteSoundSetting("MusicVolume", "0.4375");
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), "0.4375");
    f.app->sound->SetSoundVolume(0.123456789f);
    f.app->input->bindings["jump"] = 0;
    f.app->SaveConfig();
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "SoundVolume", ""), "0.123457");
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), "0.8");
    // An unbound action is stored as 0, which the next load answers with the built-in key.
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Controls", "jump", ""), "0");
}

TEST(ConfigFile, ACommaDecimalDesktopReadsAndWritesVolumesWithAPoint) {
    // Must come before the fixture, so that the start parses and writes under this locale. A parse
    // that followed the locale would stop at the point and read 0.5 as 0.
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";
    AppFixture f([] { WriteConfig("[Sound]\nMasterVolume=0.5\nMusicVolume=0.35\n"); });
    EXPECT_EQ(f.app->sound->GetMasterVolume(), 0.5f);
    EXPECT_EQ(f.app->sound->GetMusicVolume(), 0.35f);
    EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), "0.35");
}

namespace {

struct Box {
    std::string text, caption;
};

// Collects the settings file's message boxes shown while it lives (a machine without a sound
// card shows one of its own).
class BoxLog {
public:
    // The handler keeps a pointer to this object, so the log has to stay where it was built and be
    // declared before the fixture whose start it watches.
    BoxLog() {
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, MessageBoxIcon) {
            if (caption == "Settings file") boxes.push_back({text, caption});
        });
    }
    // Drops the handler before the object goes, since a later message would otherwise write into a
    // destroyed vector.
    ~BoxLog() { SetMessageBoxHandler({}); }
    std::vector<Box> boxes;
};

}  // namespace

TEST(ConfigFile, AStartReadsTheFileOnceAndWritesItBackWithOneRename) {
    // A file of some MB (long comments, blank lines) starts as fast as a small one.
    const std::string padding = "; " + std::string(1 << 20, 'c') + "\n" + std::string(1 << 20, '\n');
    // Filled in the callable after WriteConfig, so that creating the file is not counted. Declared
    // out here because the count is read after the start and after each save.
    std::optional<RenameCounter> renames;
    size_t parsesBefore = 0;
    AppFixture f([&] {
        WriteConfig(padding + "[Renderer]\nFullscreen=0\n[Controls]\njump=44\n");
        renames.emplace(std::filesystem::current_path(), CONFIG_FILE_NAME);
        parsesBefore = ProfileParseCount();
    });
    ASSERT_TRUE(renames->ok());
    EXPECT_EQ(ProfileParseCount() - parsesBefore, 1u);
    EXPECT_EQ(renames->Count(), 1);
    EXPECT_EQ(f.app->input->bindings["jump"], 44);
    EXPECT_EQ(f.app->renderer->GetConfig().flags & RENDERER_FULLSCREEN, 0u);
    const std::string file = ReadConfig();
    EXPECT_EQ(file.substr(0, padding.size()), padding);
    EXPECT_NE(file.find("[Sound]\nMasterVolume=1\n"), std::string::npos);

    // The menu's Back writes nothing when nothing changed, and everything with one rename when
    // something did.
    f.app->SaveConfig();
    EXPECT_EQ(renames->Count(), 1);
    f.app->input->bindings["jump"] = 45;
    f.app->SaveConfig();
    EXPECT_EQ(renames->Count(), 2);
}

// Each kind runs in a process of its own (one message per run is the rule under test).
enum class Unreadable { FIFO, FOLDER, OVER_LIMIT };

// The array follows the order of the enumerators, because the value is the index. The text becomes
// part of a test name, where GoogleTest accepts just letters, digits and underscores.
std::string UnreadableName(Unreadable kind) {
    const char* names[] = {"Fifo", "Folder", "OverLimit"};
    return names[int(kind)];
}

class ConfigFileUnreadable : public testing::TestWithParam<Unreadable> {};

// Whatever cannot be read as settings must neither stop the game nor be overwritten. The start,
// the save and the later read together show one message.
TEST_P(ConfigFileUnreadable, IsReportedOnceAndLeftAlone) {
    // Fullscreen=0 stands at the front, so a reader that took the file in spite of its size would
    // start windowed and fail the check for the defaults.
    const std::string huge = "[Renderer]\nFullscreen=0\n;" + std::string(PROFILE_FILE_LIMIT, 'c') + "\n";
    auto make = [&] {
        switch (GetParam()) {
        // Opening a FIFO for reading can wait for a writer without end, which is what the hang
        // guard below covers.
        case Unreadable::FIFO: ASSERT_EQ(::mkfifo(CONFIG_FILE_NAME, 0600), 0); break;
        case Unreadable::FOLDER: std::filesystem::create_directory(CONFIG_FILE_NAME); break;
        case Unreadable::OVER_LIMIT: WriteConfig(huge); break;
        }
    };
    // The type of the entry is checked, because a save by rename would put a regular file in its
    // place.
    auto unchanged = [&] {
        switch (GetParam()) {
        case Unreadable::FIFO: return std::filesystem::is_fifo(CONFIG_FILE_NAME);
        case Unreadable::FOLDER: return std::filesystem::is_directory(CONFIG_FILE_NAME);
        case Unreadable::OVER_LIMIT: return ReadConfig() == huge;
        }
        return false;
    };
    BoxLog log;
    HangGuard guard("starting on an unreadable config.cfg");
    AppFixture f(make);
    EXPECT_TRUE(f.app->renderer->GetConfig().flags & RENDERER_FULLSCREEN) << "the defaults";
    f.app->SaveConfig();
    EXPECT_TRUE(ReadDisplayConfig().fullscreen);
    EXPECT_TRUE(unchanged());
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_NE(log.boxes[0].text.find("config.cfg"), std::string::npos) << log.boxes[0].text;
    const char* reason = GetParam() == Unreadable::OVER_LIMIT ? "larger than 4 MB" : "not a regular file";
    EXPECT_NE(log.boxes[0].text.find(reason), std::string::npos) << log.boxes[0].text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigFileUnreadable,
                         testing::Values(Unreadable::FIFO, Unreadable::FOLDER, Unreadable::OVER_LIMIT),
                         [](const testing::TestParamInfo<Unreadable>& info) { return UnreadableName(info.param); });

// The prepared text is 174 bytes short of the limit: 200 minus the 26 of the two settings lines,
// the semicolon and the line end. The controls with their heading alone take 187, so the complete
// save does not fit, and the file stays as it was instead of being written in part.
TEST(ConfigFile, ASaveThatWouldOutgrowTheReaderIsRefusedWithAMessage) {
    // Room for the display settings, not for the volumes and the controls the start adds.
    const std::string text = "[Renderer]\nFullscreen=0\n;" + std::string(PROFILE_FILE_LIMIT - 200, 'c') + "\n";
    BoxLog log;
    AppFixture f([&] { WriteConfig(text); });
    EXPECT_EQ(f.app->renderer->GetConfig().flags & RENDERER_FULLSCREEN, 0u) << "the file was read";
    EXPECT_EQ(ReadConfig(), text);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_NE(log.boxes[0].text.find("config.cfg"), std::string::npos) << log.boxes[0].text;
    f.app->SaveConfig();
    EXPECT_EQ(log.boxes.size(), 1u) << "one message per run";
    EXPECT_EQ(ReadConfig(), text);
}

// Infinity, NaN and a number too large for the type, such as 1e999, fall back to 0.8. Text with no
// number at all is a different case: "mute" reads as 0.
TEST(ConfigFile, AVolumeThatIsNoFiniteNumberReadsAsItsDefault) {
    struct Row {
        const char* text;
        float music;
    };
    const Row rows[] = {{"inf", 0.8f}, {"-inf", 0.8f}, {" +INF", 0.8f}, {"nan", 0.8f}, {"NaN(1)", 0.8f},
                        {"1e999", 0.8f}, {"infinity", 0.8f}, {"0", 0.0f}, {"0.25", 0.25f}, {"mute", 0.0f}};
    for (const Row& row : rows) {
        AppFixture f([&] { WriteConfig(std::string("[Sound]\nMusicVolume=") + row.text + "\n"); });
        EXPECT_EQ(f.app->sound->GetMusicVolume(), row.music) << row.text;
        EXPECT_EQ(ReadProfileString(CONFIG_FILE_NAME, "Sound", "MusicVolume", ""), FormatStreamFloat(row.music))
            << row.text;
    }
}
