// The options window over GTK under a private X server: only the user's input raises commands,
// the size fields take digits only, and each control raises its own command.
#include "platform/gtk_options_dialog_view.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/options_dialog.h"
#include "app/options_fakes.h"
#include "platform/gtk_module_loader.h"
#include "temp_data_dir.h"

namespace {

// Joins the real GTK view to fake display modes and a recording tester, so a test can act as the
// user on one side and run the dialog's commands on the other. The members are built in order, so
// the data folder exists before the view and outlives it.
class GtkOptionsViewTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the view is made, which is when GTK is needed.
        SetGtkModulePath(GAME_GTK_MODULE);
        view = MakeGtkOptionsDialogView();
        if (!view) GTEST_SKIP() << "GTK cannot start here (no display)";
        // Starts with automatic refresh off, so that one click in the first test turns it on and
        // the saved file shows 1.
        std::ofstream("config.cfg") << "[OptWin]\nAutoRefreshRate=0\n";
        // The modes differ in size, rate and depth, so the fields and the 32 Bit box tell which
        // one was chosen. R5G6B5 is the 16-bit one.
        display.modes = {{640, 480, 60, D3DFMT_R5G6B5}, {800, 600, 75, D3DFMT_X8R8G8B8}};
    }

    TempDataDir dir;
    std::unique_ptr<GtkOptionsDialogView> view;
    FakeDisplayModes display;
    RecordingTester tester;
};

}  // namespace

TEST_F(GtkOptionsViewTest, WhatTheDialogSetsRaisesNoCommandAndTheUsersChoicesDo) {
    OptionsDialog dialog(*view, display, tester);
    EXPECT_EQ(view->PollCommand(), OPTIONS_NO_COMMAND) << "filling the boxes, fields and list";
    // Both commands make the dialog set controls from code, which must not come back as user
    // input.
    for (OptionsCommand command : {OPTIONS_USED, OPTIONS_DEFAULT}) {
        dialog.Execute(command);
        EXPECT_EQ(view->PollCommand(), OPTIONS_NO_COMMAND) << "command " << command;
    }
    EXPECT_TRUE(view->IsChecked(OPTIONS_32BIT_BOX));

    view->ChooseMode(0);  // 640x480x16
    ASSERT_EQ(view->PollCommand(), OPTIONS_MODE_SELECTED);
    // The test acts as the message loop: it polls a command from the view and hands it to the
    // dialog itself.
    dialog.Execute(OPTIONS_MODE_SELECTED);
    EXPECT_EQ(view->PollCommand(), OPTIONS_NO_COMMAND) << "unchecking 32 Bit is no click on it";
    EXPECT_FALSE(view->IsChecked(OPTIONS_32BIT_BOX));
    EXPECT_EQ(view->GetFieldText(OPTIONS_WIDTH_FIELD), "640");
    EXPECT_EQ(view->GetFieldText(OPTIONS_REFRESH_FIELD), "60");

    view->Click(OPTIONS_AUTO_REFRESH_BOX);
    ASSERT_EQ(view->PollCommand(), OPTIONS_AUTO_REFRESH_CLICKED);
    dialog.Execute(OPTIONS_AUTO_REFRESH_CLICKED);
    EXPECT_EQ(view->PollCommand(), OPTIONS_NO_COMMAND) << "refilling the list";
    // Refilling drops the earlier choice; -1 means that no mode is selected.
    EXPECT_EQ(view->GetSelectedMode(), -1);

    // Saved as shown: the 16-bit mode, windowed from the default settings' full screen untouched.
    dialog.Execute(OPTIONS_SAVE);
    std::ifstream in("config.cfg");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("Use32Bit=0\n"), std::string::npos) << file;
    EXPECT_NE(file.find("AutoRefreshRate=1\n"), std::string::npos) << file;
}

TEST_F(GtkOptionsViewTest, EachButtonAndBoxRaisesItsCommand) {
    OptionsDialog dialog(*view, display, tester);
    const struct {
        OptionsControl control;
        OptionsCommand command;
    } cases[] = {
        {OPTIONS_RUN_GAME_BUTTON, OPTIONS_RUN_GAME}, {OPTIONS_EXIT_BUTTON, OPTIONS_EXIT},
        {OPTIONS_SAVE_BUTTON, OPTIONS_SAVE},         {OPTIONS_DEFAULT_BUTTON, OPTIONS_DEFAULT},
        {OPTIONS_CHECK_BUTTON, OPTIONS_CHECK},       {OPTIONS_USED_BUTTON, OPTIONS_USED},
        {OPTIONS_FULLSCREEN_BOX, OPTIONS_FULLSCREEN_CLICKED}, {OPTIONS_VSYNC_BOX, OPTIONS_VSYNC_CLICKED},
        {OPTIONS_32BIT_BOX, OPTIONS_32BIT_CLICKED},  {OPTIONS_AUTO_REFRESH_BOX, OPTIONS_AUTO_REFRESH_CLICKED},
    };
    // Commands are polled but not executed, so Run Game and Exit have no effect here. Polling
    // right after the click keeps one case's command from reaching the next.
    for (const auto& c : cases) {
        view->Click(c.control);
        EXPECT_EQ(view->PollCommand(), c.command) << "control " << c.control;
    }
}

TEST_F(GtkOptionsViewTest, TheSizeFieldsTakeDigitsOnlyUpToTheirLimit) {
    OptionsDialog dialog(*view, display, tester);
    // In "8a0-0" the letter and the dash are dropped, leaving "800". "123456" stops at four
    // characters and "1440" at three. "7a" stays, since only width and height filter digits.
    const struct {
        OptionsControl field;
        size_t limit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {OPTIONS_WIDTH_FIELD, 4, "8a0-0", "800"},
        {OPTIONS_HEIGHT_FIELD, 4, "123456", "1234"},
        {OPTIONS_REFRESH_FIELD, 3, "1440", "144"},
        {OPTIONS_REFRESH_FIELD, 3, "7a", "7a"},  // the refresh field is a plain one
    };
    for (const auto& c : cases) {
        // Empties the field and sets its limit, so the typed text alone decides what is shown; the
        // refresh field is used twice.
        view->SetFieldText(c.field, "", c.limit);
        view->TypeIntoField(c.field, c.typed);
        EXPECT_EQ(view->GetFieldText(c.field), c.shown) << c.typed;
        EXPECT_EQ(view->PollCommand(), OPTIONS_NO_COMMAND);
    }
}
