// The main menu on the real application: its layout, pages, volume sliders, key capture and the
// states it asks for.

#include <gtest/gtest.h>

#include "app/config_file.h"
#include "audio/sound_system.h"
#include "core/number_text.h"
#include "gui/gui_button.h"
#include "gui/gui_panel.h"
#include "gui/gui_slider.h"
#include "menu_fixture.h"
#include "render/renderer.h"

// Drives the real main menu with simulated pointer and key frames, then reads back widgets,
// volumes, key bindings, the config file and the state it asks for. Each test builds its own
// fixture, with a fresh application and temporary data folder, so their order does not matter. A
// click passes through the GUI as move, press and release at the widget's centre, with a menu tick
// after each, so a covered widget does not get it. A requested state stays pending; tests that
// need it entered call ChangeState.
TEST(MainMenu, BuildsTheLayoutWithOnlyTheLogoAndItsButtonsShowing) {
    MenuFixture f;
    MainMenuState& m = f.menu();
    EXPECT_EQ(f.app->renderer->GetCursorTexture()->name, "engine/cursor.png");
    ASSERT_NE(m.root->image, nullptr);
    EXPECT_EQ(m.root->image->name, "gui/logo_menu.png");
    // The hint window is the first root, so the menu's root is the second; the size is asserted
    // before indexing.
    ASSERT_GE(f.app->gui->roots.size(), 2u);
    EXPECT_EQ(f.app->gui->roots[1].get(), m.root);
    EXPECT_TRUE(m.root->visible);
    for (const GuiButton* b : {m.gameButton, m.optionsButton, m.quitButton}) EXPECT_TRUE(b->visible);
    for (const GuiPanel* p : {m.optionsColumn, m.graphicsPage, m.soundPage, m.controlsPage, m.capturePrompt, m.gamePage})
        EXPECT_FALSE(p->visible);
    // The edges are left, top, right and bottom: 150 by 60 pixels, which puts a fixture click at
    // (320, 380).
    EXPECT_EQ(m.quitButton->rect, (IntRect{245, 350, 395, 410}));
    EXPECT_EQ(m.optionsColumn->colour, 0xBF05140Au);
    EXPECT_EQ(m.soundPage->colour, 0xBF7D8C82u);
    EXPECT_EQ(m.gamePage->colour, 0xBF7D8C82u);
    // Page children lie 200 pixels right of their numbers.
    EXPECT_EQ(m.musicSlider->x, 400);
    EXPECT_EQ(m.musicSlider->y, 200);
    EXPECT_EQ(m.tutorialButton->text, "Tutorial");
    EXPECT_EQ(m.animationEditorButton->text, "Animation editor");

    const SoundSystem& sound = *f.app->sound;
    EXPECT_FLOAT_EQ(m.masterSlider->value, sound.GetMasterVolume());
    EXPECT_FLOAT_EQ(m.musicSlider->value, sound.GetMusicVolume());
    EXPECT_FLOAT_EQ(m.soundSlider->value, sound.GetSoundVolume());
    EXPECT_FLOAT_EQ(m.voiceSlider->value, sound.GetVoiceVolume());

    // One row per action in name order: its label and the bound key's name.
    const InputSystem& input = *f.app->input;
    // The loop indexes the buttons by position, so a differing count must stop the test here.
    ASSERT_EQ(m.keyButtons.size(), input.labels.size());
    size_t i = 0;
    for (const auto& [action, label] : input.labels) {
        EXPECT_EQ(m.keyActions[i], action);
        EXPECT_EQ(m.keyLabels[i]->text, label);
        EXPECT_EQ(m.keyLabels[i]->colour, 0x3F0A2814u);
        EXPECT_EQ(m.keyButtons[i]->text, input.GetKeyName(input.bindings.at(action)));
        // Rows are 20 pixels apart from y 60 down: the third, i = 2, lies at 100.
        EXPECT_EQ(m.keyButtons[i]->y, 60 + 20 * static_cast<int>(i));
        EXPECT_EQ(m.keyButtons[i]->x, 450);
        ++i;
    }
}

TEST(MainMenu, VolumesOutsideTheRangeKeepTheKnobsOnTheirTracks) {
    MenuFixture f;
    SoundSystem& sound = *f.app->sound;
    // As a hand-edited "config.cfg" gives them ("2.5", "1e39", "-1"); the sound system keeps them.
    sound.SetMasterVolume(2.5f);
    // 1e39 is above the largest float, about 3.4e38; whatever the parser returns for it, the knob
    // must end at 1.
    sound.SetMusicVolume(ParseLeadingFloat("1e39"));
    sound.SetSoundVolume(-1.0f);
    sound.SetVoiceVolume(0.25f);
    // The fixture's menu was built with the earlier volumes, so the state is entered again to make
    // one that reads these; the reference is taken only afterwards, because the old menu is gone.
    f.app->ChangeState(STATE_MAIN_MENU);
    MainMenuState& m = f.menu();
    EXPECT_FLOAT_EQ(m.masterSlider->value, 1.0f);
    EXPECT_FLOAT_EQ(m.musicSlider->value, 1.0f);
    EXPECT_FLOAT_EQ(m.soundSlider->value, 0.0f);
    EXPECT_FLOAT_EQ(m.voiceSlider->value, 0.25f);
    // Opening the menu must not write the limited 1.0 back over the 2.5.
    EXPECT_FLOAT_EQ(sound.GetMasterVolume(), 2.5f);
    for (const GuiSlider* s : {m.masterSlider, m.musicSlider, m.soundSlider, m.voiceSlider}) {
        const GuiSlider::Knob k = s->GetKnob();
        EXPECT_GE(k.centerX, k.left);
        EXPECT_LE(k.centerX, k.right);
    }
}

TEST(MainMenu, OptionsOpenOnTheGraphicsPageAndBackSavesEverything) {
    MenuFixture f;
    MainMenuState& m = f.menu();
    f.Click(m.optionsButton);
    EXPECT_TRUE(m.optionsColumn->visible);
    EXPECT_TRUE(m.graphicsPage->visible);
    // Each page's button shows it and hides the page open before.
    struct PageStep {
        GuiButton* button;
        GuiPanel* shown;
        GuiPanel* hidden;
    };
    // The order matters: each step hides the page that the step before opened, starting from the
    // graphics page that Options shows.
    for (const PageStep& step : {PageStep{m.soundButton, m.soundPage, m.graphicsPage},
                                 PageStep{m.controlsButton, m.controlsPage, m.soundPage},
                                 PageStep{m.graphicsButton, m.graphicsPage, m.controlsPage}}) {
        SCOPED_TRACE(step.button->text);
        f.Click(step.button);
        EXPECT_TRUE(step.shown->visible);
        EXPECT_FALSE(step.hidden->visible);
    }

    // Reopening shows the graphics page first, whatever was open before.
    f.Click(m.soundButton);
    f.Click(m.columnBackButton);
    EXPECT_FALSE(m.optionsColumn->visible);
    EXPECT_FALSE(m.soundPage->visible);
    f.Click(m.optionsButton);
    EXPECT_TRUE(m.graphicsPage->visible);
    EXPECT_FALSE(m.soundPage->visible);

    // Back writes the whole file: volumes and bindings changed since the start.
    f.app->sound->SetMusicVolume(0.4375f);
    // Both values are set past the menu's own controls, so the file can hold them only if Back
    // writes what is current. 0.4375 is 7/16, exact in a float, so its text has no rounding tail.
    f.app->input->bindings["jump"] = 44;
    f.Click(m.columnBackButton);
    EXPECT_EQ(ReadConfigString("Sound", "MusicVolume", ""), "0.4375");
    EXPECT_EQ(ReadConfigString("Controls", "jump", ""), "44");
}

TEST(MainMenu, CoveredButtonsCannotBeClicked) {
    MenuFixture f;
    MainMenuState& m = f.menu();
    f.Click(m.optionsButton);
    // The graphics page lies over Game, Options and Quit.
    f.Click(m.gameButton);
    f.Click(m.quitButton);
    EXPECT_FALSE(m.gamePage->visible);
    // Quit would leave a message at the window; pumping and then getting false shows that none was
    // posted.
    f.app->window->PumpMessages();
    EXPECT_FALSE(f.app->HandleWindowMessages());
    f.Click(m.columnBackButton);

    f.Click(m.gameButton);
    ASSERT_TRUE(m.gamePage->visible);
    f.Click(m.optionsButton);  // under the game page
    EXPECT_FALSE(m.optionsColumn->visible);
    f.Click(m.loadGameButton);  // does nothing
    EXPECT_TRUE(m.gamePage->visible);
    EXPECT_FALSE(f.app->stateChangePending);
    f.Click(m.gameBackButton);
    EXPECT_FALSE(m.gamePage->visible);
    f.Click(m.optionsButton);
    EXPECT_TRUE(m.optionsColumn->visible);
}

// One volume as its config key, its slider and its getter. Pointers to members are used because
// the table is built before a test has a menu or a sound system to point into.
struct VolumeCase {
    const char* key;
    GuiSlider* MainMenuState::*slider;
    float (SoundSystem::*get)() const;
};
std::ostream& operator<<(std::ostream& os, const VolumeCase& c) { return os << c.key; }

class VolumeSlider : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeSlider, SetsItsOwnVolumeAndWritesItOnRelease) {
    const VolumeCase& c = GetParam();
    MenuFixture f;
    MainMenuState& m = f.menu();
    SoundSystem& sound = *f.app->sound;
    // With all four at 0.5, a slider wired to the wrong volume shows up in the loop over the
    // getters.
    sound.SetMasterVolume(0.5f);
    sound.SetMusicVolume(0.5f);
    sound.SetSoundVolume(0.5f);
    sound.SetVoiceVolume(0.5f);
    GuiSlider* slider = m.*c.slider;
    // The knob has to match the volume, as the drag starts where 0.5 puts it.
    slider->value = 0.5f;
    const std::string before = ReadConfigString("Sound", c.key, "");
    f.Click(m.optionsButton);
    f.Click(m.soundButton);

    // Knob centre at 458; drag it 30 pixels right.
    const int y = slider->y + 8;
    // The track is 100 pixels long for 0..1, from 408 to 508: 458 is 0.5, and 30 pixels more give
    // 0.5 + 0.3 = 0.8.
    f.MoveTo(458, y);
    f.Frame({WM_LBUTTONDOWN});
    f.MoveTo(488, y);
    EXPECT_FLOAT_EQ((sound.*c.get)(), 0.8f);
    // Hover is judged against the knob before the move placed it, so the pointer settles once.
    f.MoveTo(488, y);
    EXPECT_EQ(ReadConfigString("Sound", c.key, ""), before) << "written only on release";
    f.Frame({WM_LBUTTONUP});
    EXPECT_EQ(ReadConfigString("Sound", c.key, ""), "0.8");
    for (auto get : {&SoundSystem::GetMasterVolume, &SoundSystem::GetMusicVolume, &SoundSystem::GetSoundVolume,
                     &SoundSystem::GetVoiceVolume}) {
        if (get != c.get) {
            EXPECT_FLOAT_EQ((sound.*get)(), 0.5f);
        }
    }

    // Dragged past the right end and released there: the volume changes, the file does not.
    f.MoveTo(488, y);
    f.Frame({WM_LBUTTONDOWN});
    // 600 is 92 pixels beyond the end at 508, so the value stops at 1, and the release is no
    // longer over the knob.
    f.MoveTo(600, y);
    f.Frame({WM_LBUTTONUP});
    EXPECT_FLOAT_EQ((sound.*c.get)(), 1.0f);
    EXPECT_EQ(ReadConfigString("Sound", c.key, ""), "0.8");
    // Released on the knob at the end: "1".
    f.MoveTo(508, y);
    f.Frame({WM_LBUTTONDOWN});
    f.Frame({WM_LBUTTONUP});
    EXPECT_EQ(ReadConfigString("Sound", c.key, ""), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, VolumeSlider,
    testing::Values(VolumeCase{"MasterVolume", &MainMenuState::masterSlider, &SoundSystem::GetMasterVolume},
                    VolumeCase{"MusicVolume", &MainMenuState::musicSlider, &SoundSystem::GetMusicVolume},
                    VolumeCase{"SoundVolume", &MainMenuState::soundSlider, &SoundSystem::GetSoundVolume},
                    VolumeCase{"VoiceVolume", &MainMenuState::voiceSlider, &SoundSystem::GetVoiceVolume}));

TEST(MainMenu, KeyCaptureShowsThePromptAndRebinds) {
    MenuFixture f;
    MainMenuState& m = f.menu();
    InputSystem& input = *f.app->input;
    f.Click(m.optionsButton);
    f.Click(m.controlsButton);
    // The "jump" row.
    size_t row = 0;
    while (m.keyActions[row] != "jump") ++row;
    GuiButton* key = m.keyButtons[row];
    f.Click(key);
    EXPECT_TRUE(input.capturing);
    EXPECT_EQ(input.captureAction, "jump");
    EXPECT_EQ(m.capturePrompt->text, "Press Esc to cancel or any other key to use it to Jump");
    EXPECT_TRUE(m.capturePrompt->visible);
    f.Tick();
    EXPECT_EQ(key->text, "< ... >");

    // A second of ticks fades the prompt in; alpha runs up to 127 over the fixed blue-grey.
    while (m.promptFade.currentValue < 0.5f) f.Tick();
    // The product is cut to a whole number: a fade of exactly 0.5 would give 63.5, then 63 or
    // 0x3F, and the colour 0x3F7F899A.
    EXPECT_EQ(m.capturePrompt->colour, (static_cast<uint32_t>(m.promptFade.currentValue * 127) << 24) | 0x7F899Au);
    // 120 ticks of 1/120 s are a full second on a fade already half done, so this also shows that
    // it stops at 1.
    for (int i = 0; i < 120; ++i) f.Tick();
    EXPECT_FLOAT_EQ(m.promptFade.currentValue, 1.0f);
    EXPECT_EQ(m.capturePrompt->colour, 0x7F7F899Au);

    // While it shows, nothing under it reacts.
    f.Click(m.columnBackButton);
    EXPECT_TRUE(m.optionsColumn->visible);

    f.PressKey(0x10);  // Q
    EXPECT_FALSE(input.capturing);
    EXPECT_EQ(input.bindings["jump"], 0x10);
    f.Tick();
    EXPECT_EQ(key->text, input.GetKeyName(0x10));
    EXPECT_NE(key->text, "< ... >");
    while (m.capturePrompt->visible) f.Tick();
    // The prompt stays visible while it fades out and is hidden only when the fade is back at 0.
    EXPECT_EQ(m.promptFade.currentValue, 0.0f);

    // Escape cancels and keeps the binding.
    f.Click(key);
    ASSERT_TRUE(input.capturing);
    f.PressKey(KEY_ESCAPE);
    EXPECT_FALSE(input.capturing);
    EXPECT_EQ(input.bindings["jump"], 0x10);
}

struct RequestCase {
    const char* what;
    GuiButton* MainMenuState::*button;
    // True if Game opens the page holding the button, false if Options does.
    bool viaGamePage;
    int state;
    const char* levelName;
};
std::ostream& operator<<(std::ostream& os, const RequestCase& c) { return os << c.what; }

class MenuRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(MenuRequest, AsksForItsState) {
    const RequestCase& c = GetParam();
    MenuFixture f;
    MainMenuState& m = f.menu();
    f.Click(c.viaGamePage ? m.gameButton : m.optionsButton);
    f.Click(m.*c.button);
    EXPECT_TRUE(f.app->stateChangePending);
    EXPECT_EQ(f.app->pendingStateId, c.state);
    EXPECT_EQ(f.app->settings["LevelName"], c.levelName);
}

// Start game and Tutorial share a state id and differ only in the level, while the two editors
// share the level and differ in the id, so both values are checked.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuRequest,
    testing::Values(
        RequestCase{"Start game", &MainMenuState::startGameButton, true, STATE_PLAY, "level/prolog/prolog.lev"},
        RequestCase{"Tutorial", &MainMenuState::tutorialButton, true, STATE_PLAY, "level/tutorial/tutorial.lev"},
        RequestCase{"Map editor", &MainMenuState::mapEditorButton, false, STATE_MAP_EDITOR,
                    "level/test_level/test_level.lev"},
        RequestCase{"Animation editor", &MainMenuState::animationEditorButton, false, STATE_ANIMATION_EDITOR,
                    "level/test_level/test_level.lev"}));

// Quitting goes through the window's message queue, not through a state change: the request shows
// only after a pump, when HandleWindowMessages returns true.
TEST(MainMenu, QuitPostsAQuitToTheWindow) {
    MenuFixture f;
    f.Click(f.menu().quitButton);
    EXPECT_FALSE(f.app->stateChangePending);
    f.app->window->PumpMessages();
    EXPECT_TRUE(f.app->HandleWindowMessages());
}

// Leaving the state must take the menu's root out of the GUI and entering it again must add one,
// so the count goes 2, 1, 2 and does not grow.
TEST(MainMenu, LeavingTheMenuDeletesItsWidgets) {
    MenuFixture f;
    ASSERT_GT(f.app->gui->roots.size(), 1u);
    f.app->ChangeState(STATE_PLAY);
    ASSERT_EQ(f.app->gui->roots.size(), 1u);
    EXPECT_EQ(f.app->gui->roots[0].get(), f.app->hintWindow);
    f.app->ChangeState(STATE_MAIN_MENU);
    EXPECT_EQ(f.app->gui->roots.size(), 2u);
}
