/*
 * Builds the menu's widgets once, in the constructor, and from then on works by polling: each
 * Update asks the GUI manager which widgets raised events and answers by toggling visibility,
 * setting volumes, starting a key capture or requesting another state. Pages are never rebuilt,
 * only shown and hidden. The widget pointers kept here do not own anything; the manager holds the
 * widgets, and the destructor has it delete those whose owner is this object.
 */
#include "menus/main_menu_state.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/config_file.h"
#include "audio/sound_system.h"
#include "core/number_text.h"
#include "gui/gui_button.h"
#include "gui/gui_manager.h"
#include "gui/gui_panel.h"
#include "gui/gui_slider.h"
#include "input/input_system.h"
#include "platform/main_window.h"
#include "render/renderer.h"

namespace {

constexpr uint32_t COLUMN_COLOUR = 0xBF05140A;
constexpr uint32_t PAGE_COLOUR = 0xBF7D8C82;
constexpr uint32_t LABEL_COLOUR = 0x3F0A2814;
// Only the low 24 bits; UpdateControls puts the fading opacity into the top byte.
constexpr uint32_t PROMPT_RGB = 0x7F899A;
// Ends in a space because the action's label is appended to it.
const char* const PROMPT_TEXT = "Press Esc to cancel or any other key to use it to ";
const char* const CAPTURING_CAPTION = "< ... >";

}  // namespace

MainMenuState::MainMenuState(Application& app) : GameState(app), gui_(*app.gui) {
    // Current and target value both start at 0, so the prompt begins hidden with no fade running.
    promptFade.currentValue = 0;
    promptFade.targetValue = 0;
    BuildGui();
}

// Passing `this` as owner to each creation call is what lets this one call find them all, so the
// manager must still exist here.
MainMenuState::~MainMenuState() { gui_.DeleteWidgetsOwnedBy(this); }

// The cast is unchecked and relies on WIDGET_BUTTON producing a GuiButton.
GuiButton* MainMenuState::Button(int x, int y, int w, int h, const char* text, Widget* parent) {
    return static_cast<GuiButton*>(gui_.CreateWidget(WIDGET_BUTTON, x, y, w, h, text, parent, this));
}

GuiPanel* MainMenuState::Panel(int x, int y, int w, int h, const std::string& text, Widget* parent) {
    return static_cast<GuiPanel*>(gui_.CreateWidget(WIDGET_PANEL, x, y, w, h, text, parent, this));
}

// Parents have to exist before their children, since each child is given its parent's pointer: the
// title makes the root first, and the pages are made before they are filled.
void MainMenuState::BuildGui() {
    app.renderer->SetCursorImage("engine/cursor.png");
    app.renderer->SetCursorOffset(-12, -12);

    // Creation order is drawing order: the title, the column over it, the pages, the prompt over
    // the controls page, and the game page.
    BuildTitle();
    BuildOptionsColumn();
    // The three pages share one area, right of the 200-wide column (200 + 440 = 640), so only one
    // of them may be visible at a time.
    graphicsPage = Panel(200, 0, 440, 480, "", root);
    soundPage = Panel(200, 0, 440, 480, "", root);
    controlsPage = Panel(200, 0, 440, 480, "", root);
    for (GuiPanel* page : {graphicsPage, soundPage, controlsPage}) page->colour = PAGE_COLOUR;
    BuildSoundPage();
    BuildControlsPage();
    capturePrompt = Panel(0, 0, 640, 480, PROMPT_TEXT, root);
    BuildGamePage();

    // Hiding the containers is enough, as an invisible widget neither draws its children nor
    // passes input to them.
    for (Widget* hidden : {static_cast<Widget*>(optionsColumn), static_cast<Widget*>(graphicsPage),
                           static_cast<Widget*>(soundPage), static_cast<Widget*>(controlsPage),
                           static_cast<Widget*>(capturePrompt), static_cast<Widget*>(gamePage)})
        hidden->visible = false;
}

void MainMenuState::BuildTitle() {
    root = gui_.Add<GuiPanel>(0, 0, 640, 480, "", nullptr, this);
    root->SetProperty(WIDGET_PROP_IMAGE, MENU_LOGO_IMAGE);
    // Centred across the screen: 245 + 150 / 2 = 320, half of 640.
    gameButton = Button(245, 150, 150, 60, "Game", root);
    optionsButton = Button(245, 250, 150, 60, "Options", root);
    quitButton = Button(245, 350, 150, 60, "Quit", root);
}

void MainMenuState::BuildOptionsColumn() {
    optionsColumn = Panel(0, 0, 200, 480, "", root);
    optionsColumn->colour = COLUMN_COLOUR;
    graphicsButton = Button(40, 100, 120, 20, "Graphics", optionsColumn);
    soundButton = Button(40, 120, 120, 20, "Sound", optionsColumn);
    controlsButton = Button(40, 140, 120, 20, "Controls", optionsColumn);
    mapEditorButton = Button(40, 260, 120, 20, "Map editor", optionsColumn);
    animationEditorButton = Button(40, 280, 120, 20, "Animation editor", optionsColumn);
    columnBackButton = Button(40, 400, 120, 20, "Back", optionsColumn);
}

void MainMenuState::BuildSoundPage() {
    // A volume written by hand into "config.cfg" may lie outside 0..1 (the sound system takes it
    // as it is); the knob stays on its track.
    auto slider = [this](int x, int y, float volume) {
        GuiSlider* s = gui_.Add<GuiSlider>(x, y, 116, 16, "", soundPage, this);
        // Limits the knob only, not the volume in the sound system: 1.7 shows as 1 and -0.2 as 0.
        // Because the test is `> 0`, a NaN also ends up as 0.
        s->value = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
        return s;
    };
    const SoundSystem& sound = *app.sound;
    struct VolumeRow {
        const char* label;
        int y;
        float value;
        // Address of the member to fill, so the loop below can store each new slider in its own
        // field.
        GuiSlider** slider;
    } volumes[] = {
        {"Master volume", 140, sound.GetMasterVolume(), &masterSlider},
        {"Music volume", 200, sound.GetMusicVolume(), &musicSlider},
        {"Sound volume", 260, sound.GetSoundVolume(), &soundSlider},
        {"Voice volume", 320, sound.GetVoiceVolume(), &voiceSlider},
    };
    for (const VolumeRow& row : volumes) {
        // The label ends at 100 + 100 = 200, exactly where its slider begins.
        Panel(100, row.y, 100, 16, row.label, soundPage)->colour = LABEL_COLOUR;
        *row.slider = slider(200, row.y, row.value);
    }
}

void MainMenuState::BuildControlsPage() {
    const InputSystem& input = *app.input;
    int i = 0;
    // The map's order gives the row order. The three vectors grow together, so one index means the
    // same row in all of them, and UpdateControls depends on that. Rows are 20 apart and 16 high:
    // the third (i = 2) starts at y = 100 and leaves a gap of 4.
    for (const auto& [action, label] : input.labels) {
        GuiPanel* rowLabel = Panel(50, 60 + 20 * i, 150, 16, label, controlsPage);
        rowLabel->colour = LABEL_COLOUR;
        auto bound = input.bindings.find(action);
        GuiButton* key = Button(250, 60 + 20 * i, 150, 16, "", controlsPage);
        // An action that has a label but no binding is treated as code 0 and shows "<unassigned>".
        key->text = input.GetKeyName(bound == input.bindings.end() ? 0 : bound->second);
        keyActions.push_back(action);
        keyLabels.push_back(rowLabel);
        keyButtons.push_back(key);
        ++i;
    }
}

void MainMenuState::BuildGamePage() {
    gamePage = Panel(0, 0, 640, 480, "", root);
    gamePage->colour = PAGE_COLOUR;
    startGameButton = Button(50, 100, 100, 30, "Start game", gamePage);
    loadGameButton = Button(250, 100, 100, 30, "Load game", gamePage);
    tutorialButton = Button(50, 250, 100, 30, "Tutorial", gamePage);
    gameBackButton = Button(450, 400, 100, 30, "Back", gamePage);
}

void MainMenuState::ShowPage(GuiPanel* page) {
    // Passing nullptr hides all three, since no page equals it.
    for (GuiPanel* p : {graphicsPage, soundPage, controlsPage}) p->visible = p == page;
}

// The checks are separate ifs, not a chain, so several events collected for the same tick are all
// handled.
void MainMenuState::Update() {
    GuiManager& gui = gui_;
    SoundSystem& sound = *app.sound;

    if (gui.HasEvent(GUI_EVENT_CLICKED, optionsButton)) {
        optionsColumn->visible = true;
        // Options opens on the graphics page whichever page was shown last.
        ShowPage(graphicsPage);
    }
    if (gui.HasEvent(GUI_EVENT_CLICKED, columnBackButton)) {
        optionsColumn->visible = false;
        ShowPage(nullptr);
        // The configuration is saved on leaving the options through Back, not on every change made
        // there.
        app.SaveConfig();
    }
    if (gui.HasEvent(GUI_EVENT_CLICKED, graphicsButton)) ShowPage(graphicsPage);
    if (gui.HasEvent(GUI_EVENT_CLICKED, soundButton)) ShowPage(soundPage);
    if (gui.HasEvent(GUI_EVENT_CLICKED, controlsButton)) ShowPage(controlsPage);
    if (gui.HasEvent(GUI_EVENT_CLICKED, mapEditorButton)) app.RequestState(STATE_MAP_EDITOR);
    if (gui.HasEvent(GUI_EVENT_CLICKED, animationEditorButton)) app.RequestState(STATE_ANIMATION_EDITOR);

    // Moving a slider sets its volume at once; releasing it on the knob writes it to the file.
    struct Volume {
        // Each row ties a slider to the setter and getter of its volume, as member function
        // pointers, and to its key in the file, so the two loops below need no case per volume.
        GuiSlider* slider;
        void (SoundSystem::*set)(float);
        float (SoundSystem::*get)() const;
        const char* key;
    } volumes[] = {
        {masterSlider, &SoundSystem::SetMasterVolume, &SoundSystem::GetMasterVolume, "MasterVolume"},
        {musicSlider, &SoundSystem::SetMusicVolume, &SoundSystem::GetMusicVolume, "MusicVolume"},
        {soundSlider, &SoundSystem::SetSoundVolume, &SoundSystem::GetSoundVolume, "SoundVolume"},
        {voiceSlider, &SoundSystem::SetVoiceVolume, &SoundSystem::GetVoiceVolume, "VoiceVolume"},
    };
    for (const Volume& v : volumes)
        if (gui.HasEvent(GUI_EVENT_VALUE_CHANGED, v.slider)) (sound.*v.set)(v.slider->value);
    // Runs after the loop that sets the volumes, so if a drag and its release arrive in the same
    // tick, the getter already returns the final value when it is written.
    for (const Volume& v : volumes)
        if (gui.HasEvent(GUI_EVENT_CLICKED, v.slider)) WriteSoundSetting(v.key, FormatStreamFloat((sound.*v.get)()));

    UpdateControls();

    if (gui.HasEvent(GUI_EVENT_CLICKED, gameButton)) gamePage->visible = true;
    if (gui.HasEvent(GUI_EVENT_CLICKED, gameBackButton)) gamePage->visible = false;
    if (gui.HasEvent(GUI_EVENT_CLICKED, startGameButton)) {
        // The level is chosen before the play state is requested, so the setting is in place by
        // then.
        app.settings["LevelName"] = "level/prolog/prolog.lev";
        app.RequestState(STATE_PLAY);
    }
    if (gui.HasEvent(GUI_EVENT_CLICKED, tutorialButton)) {
        app.settings["LevelName"] = "level/tutorial/tutorial.lev";
        app.RequestState(STATE_PLAY);
    }
    // The loop ends when it finds the quit among the window's messages.
    if (gui.HasEvent(GUI_EVENT_CLICKED, quitButton)) app.window->PostQuit();
}

// Order matters within a row: the key's name is written first and the capturing caption then
// replaces it, for the one action being captured. A click is handled last, so its caption changes
// on the next tick.
void MainMenuState::UpdateControls() {
    InputSystem& input = *app.input;
    for (size_t i = 0; i < keyActions.size(); ++i) {
        const std::string& action = keyActions[i];
        // Looked up every tick, so a new binding shows at once.
        auto bound = input.bindings.find(action);
        keyButtons[i]->text = input.GetKeyName(bound == input.bindings.end() ? 0 : bound->second);
        if (input.capturing && input.captureAction == action) keyButtons[i]->text = CAPTURING_CAPTION;
        if (gui_.HasEvent(GUI_EVENT_CLICKED, keyButtons[i])) {
            // This only arms the capture; InputSystem::Update picks the key in a later sample. The
            // button release that made this click cannot be taken, because only fresh presses
            // count.
            input.StartKeyCapture(action);
            // For a label "jump" the prompt ends in "use it to jump".
            capturePrompt->text = PROMPT_TEXT + keyLabels[i]->text;
        }
    }

    // While visible the full-screen prompt covers every earlier widget, so none can be clicked.
    promptFade.targetValue = input.capturing ? 1.0f : 0.0f;
    // The target is set first, so the fade already moves in the tick that notices the change.
    promptFade.Step(static_cast<float>(app.tickDt));
    // Tests the faded value, not `capturing`, so the prompt stays up, and keeps covering the page,
    // while it fades out after the capture has ended.
    capturePrompt->visible = promptFade.currentValue != 0.0f;
    // Opacity goes from 0 to 127, about half of a full byte: 0.5 gives 63.5, cut to 63 (0x3F), so
    // the colour is 0x3F7F899A; a full fade gives 0x7F7F899A.
    capturePrompt->colour = (static_cast<uint32_t>(std::trunc(promptFade.currentValue * 127.0f)) << 24) | PROMPT_RGB;
}
