// The process entry in-process: when the options dialog comes first, what "config.cfg" holds
// by then, and when the game is started.
#include "app/process_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/config_file.h"
#include "options_fakes.h"
#include "temp_data_dir.h"

namespace {

// Compared byte for byte with the written file, so the key order, the spelling of numbers (1
// beside 1.0) and the final line break all count.
const char* const DEFAULTS =
    "[Renderer]\nWidth=640\nHeight=480\nFullscreen=1\nVSync=0\nUse32Bit=1\nRefreshRate=60\n"
    "[OptWin]\nAutoRefreshRate=1\n"
    "[Sound]\nMasterVolume=1\nMusicVolume=0.8\nSoundVolume=0.9\nVoiceVolume=1.0\n";

// A missing file and a folder of that name both give "(no file)", since neither is a regular file.
// Binary mode keeps the line endings as they are on disk.
std::string ReadConfig() {
    if (!std::filesystem::is_regular_file(CONFIG_FILE_NAME)) return "(no file)";
    std::ifstream in(CONFIG_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum ConfigBefore { NO_FILE, READABLE_FILE, DIRECTORY };

struct EntryCase {
    const char* name;
    ConfigBefore before;
    std::vector<std::string> arguments;
    bool headless;                  // no window to show the dialog on
    OptionsCommand userPresses;     // in the dialog
    bool dialogShown;
    const char* configWhenShown;    // what the file holds when the window appears (nullptr: not checked)
    bool gameRuns;
};

}  // namespace

TEST(ProcessEntry, TheDialogComesFirstOnlyWhenAskedOrWithoutSettingsAndExitEndsBeforeTheGame) {
    // The argument a-optwinb shows that -optwin counts even inside a longer word, and the -x
    // before it that it need not come first.
    const EntryCase cases[] = {
        {"first start: the defaults are written before the window shows; exit", NO_FILE, {}, false, OPTIONS_EXIT,
         true, DEFAULTS, false},
        {"first start, run game", NO_FILE, {}, false, OPTIONS_RUN_GAME, true, DEFAULTS, true},
        {"-optwin with a file present", READABLE_FILE, {"-optwin"}, false, OPTIONS_EXIT, true, "[Renderer]\nWidth=800\n",
         false},
        {"-optwin anywhere on the command line", READABLE_FILE, {"-x", "a-optwinb"}, false, OPTIONS_RUN_GAME, true,
         nullptr, true},
        {"a readable file and no -optwin: no dialog", READABLE_FILE, {"-windowed"}, false, OPTIONS_EXIT, false, nullptr,
         true},
        {"a folder in the file's place cannot be read", DIRECTORY, {}, false, OPTIONS_EXIT, true, nullptr, false},
        {"headless goes on as run game", NO_FILE, {}, true, OPTIONS_EXIT, false, nullptr, true},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the process entry reads it.
        if (c.before == READABLE_FILE) std::ofstream(CONFIG_FILE_NAME) << "[Renderer]\nWidth=800\n";
        if (c.before == DIRECTORY) std::filesystem::create_directory(CONFIG_FILE_NAME);
        MessageBoxLog boxes;  // the unreadable folder is reported; nothing blocks

        int viewsMade = 0, shown = 0, gamesRun = 0;
        std::string configWhenShown;
        ProcessEntryParts parts;
        parts.createView = [&]() -> std::unique_ptr<OptionsDialogView> {
            // Counted before the headless check, so an attempt that yields no window still counts
            // as one.
            ++viewsMade;
            if (c.headless) return nullptr;
            auto view = std::make_unique<ScriptedOptionsView>();
            // Show calls this at the moment the window appears. Reading the file only after the
            // run could not prove that it was written before the window came up.
            view->onShow = [&] {
                ++shown;
                configWhenShown = ReadConfig();
            };
            // One step is enough: once it is used up, WaitForCommand returns OPTIONS_EXIT, so a
            // dialog that asks again still ends.
            view->script = {ScriptedOptionsView::Press(c.userPresses)};
            return view;
        };
        parts.createDisplayModes = [] { return std::make_unique<FakeDisplayModes>(); };
        parts.createTester = [] { return std::make_unique<RecordingTester>(); };
        parts.runGame = [&] { ++gamesRun; };

        testing::internal::CaptureStderr();
        const int status = RunProcessEntry(c.arguments, parts);
        const std::string stderrText = testing::internal::GetCapturedStderr();

        EXPECT_EQ(status, 0);
        EXPECT_EQ(shown, c.dialogShown ? 1 : 0);
        if (c.configWhenShown) {
            EXPECT_EQ(configWhenShown, c.configWhenShown);
        }
        EXPECT_EQ(gamesRun, c.gameRuns ? 1 : 0);
        // The headless row's userPresses is OPTIONS_EXIT, yet the game must run: there is no view
        // to deliver that press.
        if (c.headless) {
            EXPECT_EQ(viewsMade, 1);
            EXPECT_EQ(ReadConfig(), DEFAULTS) << "the settings are read, and so written, without a window";
            EXPECT_NE(stderrText.find("no display or toolkit to show the options window on"), std::string::npos) << stderrText;
        }
        // With a readable file and no -optwin, a view must not even be created, let alone shown.
        if (!c.dialogShown && !c.headless) {
            EXPECT_EQ(viewsMade, 0);
        }
    }
}
