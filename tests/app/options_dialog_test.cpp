// The options dialog's logic over a scripted window, a chosen display and real "config.cfg" files
// in a temporary folder; the settings test also on the real device.
#include "app/options_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/config_file.h"
#include "options_fakes.h"
#include "temp_data_dir.h"

namespace {

using Step = ScriptedOptionsView::Step;
using View = ScriptedOptionsView;

// The two formats the dialog asks the display for; its labels call them x32 and x16.
constexpr SurfaceFormat X8 = D3DFMT_X8R8G8B8;
constexpr SurfaceFormat R5 = D3DFMT_R5G6B5;

// Binary mode writes "\n" unchanged, which the byte-for-byte file comparisons rely on.
void WriteConfig(const std::string& text) {
    std::ofstream out(CONFIG_FILE_NAME, std::ios::binary);
    out << text;
}

std::string ReadConfig() {
    std::ifstream in(CONFIG_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The added line end keeps a value from matching the start of a longer one: "RefreshRate=14" is
// not found in "RefreshRate=144".
bool Holds(const std::string& file, const std::string& line) { return file.find(line + "\n") != std::string::npos; }

// One set-up for the mode list: the flag goes into the settings file, the desktop values and
// listed modes into the fake display, and expected is the sorted list the dialog should hold.
struct ListCase {
    const char* name;
    bool autoRefreshRate;
    bool hasDesktop;
    int desktopRate;
    std::vector<DisplayMode> listed;  // the display's order
    std::vector<DisplayMode> expected;
};

}  // namespace

// With the automatic rate on, each mode takes the desktop's rate and equal entries then merge: 640
// x 480 x 32 at 60 and 75 Hz becomes one entry at 75, and 800 x 600 is shown at 75 though the
// display lists it at 60. With it off, the listed rates stay and just exact repeats are dropped.
TEST(OptionsDialogModes, ListedOncePerSizeAtTheDesktopRateOrEveryModeWithoutRepeats) {
    const ListCase cases[] = {
        {"auto: each size and format once, at the desktop rate", true, true, 75,
         {{640, 480, 60, X8}, {640, 480, 75, X8}, {800, 600, 60, X8}, {640, 480, 60, R5}},
         {{640, 480, 75, R5}, {640, 480, 75, X8}, {800, 600, 75, X8}}},
        {"without auto every mode", false, true, 75,
         {{640, 480, 60, X8}, {640, 480, 75, X8}, {800, 600, 60, X8}, {640, 480, 60, R5}},
         {{640, 480, 60, R5}, {640, 480, 60, X8}, {640, 480, 75, X8}, {800, 600, 60, X8}}},
        {"two display formats of one size and rate give one entry", false, true, 60,
         {{1024, 768, 60, X8}, {1024, 768, 60, X8}, {1024, 768, 60, R5}, {1024, 768, 60, R5}},
         {{1024, 768, 60, R5}, {1024, 768, 60, X8}}},
        {"a desktop rate of 0 stays 0", true, true, 0, {{1024, 768, 0, X8}, {800, 600, 72, X8}},
         {{800, 600, 0, X8}, {1024, 768, 0, X8}}},
        {"no desktop mode: the auto rate is 0", true, false, 0, {{800, 600, 72, X8}}, {{800, 600, 0, X8}}},
        {"a display that lists nothing", true, true, 60, {}, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        WriteConfig(std::string("[OptWin]\nAutoRefreshRate=") + (c.autoRefreshRate ? "1" : "0") + "\n");
        View view;
        FakeDisplayModes display;
        display.hasDesktop = c.hasDesktop;
        display.desktop.refreshRate = c.desktopRate;
        display.modes = c.listed;
        RecordingTester tester;
        MessageBoxLog boxes;
        // The constructor reads the settings, asks for the modes and fills the view, so the file
        // and the fakes have to be ready before it. No Run is needed.
        OptionsDialog dialog(view, display, tester);
        EXPECT_EQ(dialog.modes(), c.expected);
        EXPECT_EQ(view.labels.size(), c.expected.size());
        // The query order is not the list order: the 32-bit modes are fetched first, yet a 16-bit
        // mode sorts ahead of a 32-bit one of the same size.
        EXPECT_EQ(display.asked, (std::vector<SurfaceFormat>{X8, R5})) << "the 32-bit pass comes first";
        EXPECT_TRUE(boxes.boxes.empty()) << "no equal entries are left to report";
    }
}

// Five modes give four labels with the automatic rate on, because the two 640x480x32 modes differ
// in the rate alone. 640x400 precedes 640x480 since equal widths are ordered by height.
TEST(OptionsDialogModes, SortedBySizeThenDepthThenRateAndLabelledByTheAutoFlag) {
    const std::vector<DisplayMode> listed = {
        {800, 600, 60, R5}, {640, 480, 75, X8}, {640, 480, 60, X8}, {640, 480, 60, R5}, {640, 400, 70, X8}};
    const struct {
        bool autoRefreshRate;
        std::vector<std::string> labels;
    } cases[] = {
        {false, {"640x400x32 - 70Hz", "640x480x16 - 60Hz", "640x480x32 - 60Hz", "640x480x32 - 75Hz", "800x600x16 - 60Hz"}},
        {true, {"640x400x32", "640x480x16", "640x480x32", "800x600x16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoRefreshRate ? "auto" : "with rates");
        TempDataDir dir;
        WriteConfig(std::string("[OptWin]\nAutoRefreshRate=") + (c.autoRefreshRate ? "1" : "0") + "\n");
        View view;
        FakeDisplayModes display;
        display.modes = listed;
        RecordingTester tester;
        OptionsDialog dialog(view, display, tester);
        EXPECT_EQ(view.labels, c.labels);
    }
}

namespace {

// A scripted session with the dialog. The steps run in order, result is what Run returns (0 to
// start the game, otherwise 1), and expect looks at the boxes, fields and file text left at the
// end.
struct CommandCase {
    const char* name;
    const char* config;  // nullptr: no "config.cfg"
    std::vector<DisplayMode> listed;
    std::vector<Step> script;
    int result;
    std::function<void(const View&, const std::string& file)> expect;
};

// Each value differs from its default, so a command that restores the defaults changes every line
// it touches. The keys stand in the order the dialog writes them, which lets the cases compare the
// whole text.
const char* const WINDOWED_16_BIT =
    "[Renderer]\nWidth=800\nHeight=600\nFullscreen=0\nVSync=1\nUse32Bit=0\nRefreshRate=75\n[OptWin]\nAutoRefreshRate=0\n";

}  // namespace

TEST(OptionsDialogCommands, EachCommandChangesTheFieldsBoxesAndFileAsTheUserExpects) {
    // The dialog sorts these, so Choose(0) is 640 x 480 at 16 bits, although it is listed second,
    // and Choose(2) is 1920 x 1080.
    const std::vector<DisplayMode> modes = {{640, 480, 60, X8}, {640, 480, 60, R5}, {1920, 1080, 144, X8}};
    const CommandCase cases[] = {
        {"the settings read fill the boxes and fields", WINDOWED_16_BIT, modes, {}, 1,
         [](const View& v, const std::string&) {
             EXPECT_FALSE(v.checked.at(OPTIONS_FULLSCREEN_BOX));
             EXPECT_TRUE(v.checked.at(OPTIONS_VSYNC_BOX));
             EXPECT_FALSE(v.checked.at(OPTIONS_32BIT_BOX));
             EXPECT_FALSE(v.checked.at(OPTIONS_AUTO_REFRESH_BOX));
             EXPECT_EQ(v.fields.at(OPTIONS_WIDTH_FIELD), "800");
             EXPECT_EQ(v.fields.at(OPTIONS_HEIGHT_FIELD), "600");
             EXPECT_EQ(v.fields.at(OPTIONS_REFRESH_FIELD), "75");
             // The limits allow four characters for a size and three for a rate, enough for 1920
             // and 144.
             EXPECT_EQ(v.limits.at(OPTIONS_WIDTH_FIELD), 4u);
             EXPECT_EQ(v.limits.at(OPTIONS_HEIGHT_FIELD), 4u);
             EXPECT_EQ(v.limits.at(OPTIONS_REFRESH_FIELD), 3u);
         }},
        {"used settings: the desktop's 1024 x 768 at 0 Hz, 32 bits", WINDOWED_16_BIT, modes,
         {View::Press(OPTIONS_USED), View::Press(OPTIONS_SAVE)}, 1,
         [](const View& v, const std::string& file) {
             // The size and rate come from the fake's desktop mode, neither from the file's 800 x
             // 600 nor from the listed modes. A rate of 0 is shown and saved as it is.
             EXPECT_EQ(v.fields.at(OPTIONS_WIDTH_FIELD), "1024");
             EXPECT_EQ(v.fields.at(OPTIONS_HEIGHT_FIELD), "768");
             EXPECT_EQ(v.fields.at(OPTIONS_REFRESH_FIELD), "0");
             EXPECT_TRUE(v.checked.at(OPTIONS_32BIT_BOX));
             EXPECT_TRUE(Holds(file, "Use32Bit=1"));
             EXPECT_TRUE(Holds(file, "RefreshRate=0"));
         }},
        {"default settings leave the auto refresh rate alone", WINDOWED_16_BIT, modes,
         {View::Press(OPTIONS_DEFAULT), View::Press(OPTIONS_SAVE)}, 1,
         [](const View& v, const std::string& file) {
             EXPECT_TRUE(v.checked.at(OPTIONS_FULLSCREEN_BOX));
             EXPECT_FALSE(v.checked.at(OPTIONS_VSYNC_BOX));
             EXPECT_TRUE(v.checked.at(OPTIONS_32BIT_BOX));
             // The defaults cover the other three boxes and the three fields; this box keeps the 0
             // from the file, and so does the saved AutoRefreshRate.
             EXPECT_FALSE(v.checked.at(OPTIONS_AUTO_REFRESH_BOX));
             EXPECT_EQ(v.fields.at(OPTIONS_WIDTH_FIELD), "640");
             EXPECT_EQ(v.fields.at(OPTIONS_HEIGHT_FIELD), "480");
             EXPECT_EQ(v.fields.at(OPTIONS_REFRESH_FIELD), "60");
             EXPECT_EQ(file,
                       "[Renderer]\nWidth=640\nHeight=480\nFullscreen=1\nVSync=0\nUse32Bit=1\nRefreshRate=60\n"
                       "[OptWin]\nAutoRefreshRate=0\n");
         }},
        {"a 16-bit mode unchecks 32 Bit and is saved so", nullptr, modes,
         {View::Click(OPTIONS_AUTO_REFRESH_BOX, OPTIONS_AUTO_REFRESH_CLICKED), View::Choose(0), View::Press(OPTIONS_SAVE)},
         1,
         [](const View& v, const std::string& file) {
             // Without a file the automatic rate starts on. The click turns it off and refills the
             // list before the choice is made, which is why the label carries a rate.
             EXPECT_EQ(v.labels.at(0), "640x480x16 - 60Hz");
             EXPECT_FALSE(v.checked.at(OPTIONS_32BIT_BOX));
             EXPECT_TRUE(Holds(file, "Use32Bit=0"));
             EXPECT_TRUE(Holds(file, "AutoRefreshRate=0"));
         }},
        {"toggling the auto refresh rate refills the list and loses the selection", nullptr, modes,
         {View::Choose(2), View::Click(OPTIONS_AUTO_REFRESH_BOX, OPTIONS_AUTO_REFRESH_CLICKED)}, 1,
         [](const View& v, const std::string&) {
             EXPECT_EQ(v.labels, (std::vector<std::string>{"640x480x16 - 60Hz", "640x480x32 - 60Hz",
                                                           "1920x1080x32 - 144Hz"}));
             // The refill clears the selection, since an old index need not mean the same mode in
             // the new list.
             EXPECT_EQ(v.selected, -1);
             EXPECT_EQ(v.fields.at(OPTIONS_WIDTH_FIELD), "1920") << "the chosen mode's values stay in the fields";
         }},
        {"a 144 Hz mode is shown and saved whole", "[OptWin]\nAutoRefreshRate=0\n", modes,
         {View::Choose(2), View::Press(OPTIONS_SAVE)}, 1,
         [](const View& v, const std::string& file) {
             EXPECT_EQ(v.fields.at(OPTIONS_REFRESH_FIELD), "144");
             EXPECT_TRUE(v.checked.at(OPTIONS_32BIT_BOX));
             EXPECT_TRUE(Holds(file, "Width=1920"));
             EXPECT_TRUE(Holds(file, "RefreshRate=144"));
         }},
        {"the boxes' clicks toggle what is saved; typed fields are read as numbers", WINDOWED_16_BIT, modes,
         {View::Click(OPTIONS_FULLSCREEN_BOX, OPTIONS_FULLSCREEN_CLICKED),
          View::Click(OPTIONS_VSYNC_BOX, OPTIONS_VSYNC_CLICKED), View::Click(OPTIONS_32BIT_BOX, OPTIONS_32BIT_CLICKED),
          View::Type(OPTIONS_WIDTH_FIELD, "1280"), View::Type(OPTIONS_HEIGHT_FIELD, ""),
          View::Type(OPTIONS_REFRESH_FIELD, "85x"), View::Press(OPTIONS_SAVE)},
         1,
         [](const View&, const std::string& file) {
             // The three clicks flip 0, 1, 0 to 1, 0, 1. An empty field is saved as 0, and "85x"
             // as 85 because reading stops at the x.
             EXPECT_EQ(file,
                       "[Renderer]\nWidth=1280\nHeight=0\nFullscreen=1\nVSync=0\nUse32Bit=1\nRefreshRate=85\n"
                       "[OptWin]\nAutoRefreshRate=0\n");
         }},
        {"run game writes nothing", WINDOWED_16_BIT, modes,
         {View::Type(OPTIONS_WIDTH_FIELD, "1280"), View::Press(OPTIONS_DEFAULT), View::Press(OPTIONS_RUN_GAME)}, 0,
         [](const View&, const std::string& file) { EXPECT_EQ(file, WINDOWED_16_BIT); }},
        {"exit writes nothing", WINDOWED_16_BIT, modes, {View::Press(OPTIONS_DEFAULT), View::Press(OPTIONS_EXIT)}, 1,
         [](const View&, const std::string& file) { EXPECT_EQ(file, WINDOWED_16_BIT); }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        // With no file written the dialog starts from its defaults.
        if (c.config) WriteConfig(c.config);
        View view;
        view.script.assign(c.script.begin(), c.script.end());
        FakeDisplayModes display;
        display.modes = c.listed;
        RecordingTester tester;
        OptionsDialog dialog(view, display, tester);
        EXPECT_EQ(dialog.Run(), c.result);
        // Nothing may be left over: a step that ended the dialog too soon would leave the later
        // ones in the script.
        EXPECT_TRUE(view.script.empty());
        c.expect(view, ReadConfig());
    }
}

// The file gives 800 x 600, full screen, V-sync and 16 bits at 75 Hz, and each row changes some of
// that before Check is pressed. A window asks for rate 0 although the field still holds 75;
// "123456789" is cut to eight characters and gives 12345678, and -5 becomes 0.
TEST(OptionsDialogCheck, TriesTheFieldsAndBoxesAsTheGameWouldStartWithThem) {
    const struct {
        const char* name;
        std::vector<Step> script;
        bool answer;
        PresentParameters expected;
        const char* message;
    } cases[] = {
        {"full screen, V-sync, 16 bits", {View::Type(OPTIONS_REFRESH_FIELD, "85")}, true,
         {800, 600, R5, 0, 0, D3DSWAPEFFECT_DISCARD, nullptr, false, false, D3DFMT_UNKNOWN, 0, 85, D3DPRESENT_INTERVAL_ONE},
         "Settings OK."},
        {"windowed: no refresh rate, immediate", {View::Click(OPTIONS_FULLSCREEN_BOX, OPTIONS_FULLSCREEN_CLICKED),
                                                  View::Click(OPTIONS_VSYNC_BOX, OPTIONS_VSYNC_CLICKED)},
         false,
         {800, 600, R5, 0, 0, D3DSWAPEFFECT_DISCARD, nullptr, true, false, D3DFMT_UNKNOWN, 0, 0,
          D3DPRESENT_INTERVAL_IMMEDIATE},
         "Bad Settings."},
        {"eight characters of each field; a negative size is none",
         {View::Type(OPTIONS_WIDTH_FIELD, "123456789"), View::Type(OPTIONS_HEIGHT_FIELD, "-5"),
          View::Click(OPTIONS_32BIT_BOX, OPTIONS_32BIT_CLICKED)},
         false,
         {12345678, 0, X8, 0, 0, D3DSWAPEFFECT_DISCARD, nullptr, false, false, D3DFMT_UNKNOWN, 0, 75,
          D3DPRESENT_INTERVAL_ONE},
         "Bad Settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        WriteConfig("[Renderer]\nWidth=800\nHeight=600\nFullscreen=1\nVSync=1\nUse32Bit=0\nRefreshRate=75\n");
        View view;
        view.script.assign(c.script.begin(), c.script.end());
        view.script.push_back(View::Press(OPTIONS_CHECK));
        FakeDisplayModes display;
        RecordingTester tester;
        // The recorder's answer decides the message, so a row can pair its parameters with either
        // text without a real device.
        tester.answer = c.answer;
        MessageBoxLog boxes;
        OptionsDialog dialog(view, display, tester);
        dialog.Run();
        ASSERT_EQ(tester.asked.size(), 1u);
        const PresentParameters& p = tester.asked[0];
        EXPECT_EQ(p.backBufferWidth, c.expected.backBufferWidth);
        EXPECT_EQ(p.backBufferHeight, c.expected.backBufferHeight);
        EXPECT_EQ(p.backBufferFormat, c.expected.backBufferFormat);
        EXPECT_EQ(p.swapEffect, c.expected.swapEffect);
        EXPECT_EQ(p.windowed, c.expected.windowed);
        EXPECT_EQ(p.fullScreenRefreshRate, c.expected.fullScreenRefreshRate);
        EXPECT_EQ(p.presentationInterval, c.expected.presentationInterval);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.message);
        EXPECT_EQ(boxes.boxes[0].caption, "");
        // The icon is the warning one for good settings as well.
        EXPECT_EQ(boxes.boxes[0].icon, MESSAGE_ICON_WARNING);
    }
}

// The height and windowed mode stay fixed, so the width alone decides. The answer comes from
// DeviceSettingsTester here and not from a scripted value.
TEST(OptionsDialogCheck, OnTheRealDeviceAWindowed640x480IsGoodAndAWidthOf0OrBeyondTheLimitsIsNot) {
    const struct {
        const char* width;
        const char* message;
    } cases[] = {{"640", "Settings OK."}, {"0", "Bad Settings."}, {"99999", "Bad Settings."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TempDataDir dir;
        WriteConfig("[Renderer]\nWidth=640\nHeight=480\nFullscreen=0\n");
        View view;
        view.script = {View::Type(OPTIONS_WIDTH_FIELD, c.width), View::Press(OPTIONS_CHECK)};
        SdlDisplayModeSource display;
        DeviceSettingsTester tester;
        MessageBoxLog boxes;
        OptionsDialog dialog(view, display, tester);
        dialog.Run();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
}
