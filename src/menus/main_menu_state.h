#pragma once

#include <string>
#include <vector>

#include "app/game_state.h"
#include "core/approach_value.h"

class GuiButton;
class GuiManager;
class GuiPanel;
class GuiSlider;
class Widget;

// The full-screen picture behind the menu: the largest file the first screen reads, so the start
// decodes it ahead while the window and the renderer are made.
inline constexpr const char* MENU_LOGO_IMAGE = "gui/logo_menu.png";

// State 0, the first screen and the one every other state returns to: the full-screen logo with
// Game, Options and Quit; the options column with the graphics, sound and controls pages and the
// two editors; the game page that starts the level or the tutorial. Made entirely of widgets,
// which the GUI manager draws; the state itself draws nothing.
class MainMenuState : public GameState {
public:
    explicit MainMenuState(Application& app);
    ~MainMenuState() override;

    void Update() override;
    void Draw() override {}
    void DrawOverlay() override {}

    // The widgets, for the tests and for whoever wants to look.
    GuiPanel* root = nullptr;
    GuiButton* gameButton = nullptr;
    GuiButton* optionsButton = nullptr;
    GuiButton* quitButton = nullptr;
    GuiPanel* optionsColumn = nullptr;
    GuiButton* graphicsButton = nullptr;
    GuiButton* soundButton = nullptr;
    GuiButton* controlsButton = nullptr;
    GuiButton* mapEditorButton = nullptr;
    GuiButton* animationEditorButton = nullptr;
    GuiButton* columnBackButton = nullptr;
    GuiPanel* graphicsPage = nullptr;
    GuiPanel* soundPage = nullptr;
    GuiPanel* controlsPage = nullptr;
    GuiSlider* masterSlider = nullptr;
    GuiSlider* musicSlider = nullptr;
    GuiSlider* soundSlider = nullptr;
    GuiSlider* voiceSlider = nullptr;
    GuiPanel* capturePrompt = nullptr;
    GuiPanel* gamePage = nullptr;
    GuiButton* startGameButton = nullptr;
    GuiButton* loadGameButton = nullptr;
    GuiButton* tutorialButton = nullptr;
    GuiButton* gameBackButton = nullptr;

    // The controls page, one row per action in name order.
    std::vector<std::string> keyActions;
    std::vector<GuiPanel*> keyLabels;
    std::vector<GuiButton*> keyButtons;

    // Fades the capture prompt in and out.
    ApproachValue promptFade;

private:
    void BuildGui();
    void BuildTitle();
    void BuildOptionsColumn();
    void BuildSoundPage();
    void BuildControlsPage();
    void BuildGamePage();
    GuiButton* Button(int x, int y, int w, int h, const char* text, Widget* parent);
    GuiPanel* Panel(int x, int y, int w, int h, const std::string& text, Widget* parent);
    void ShowPage(GuiPanel* page);
    void UpdateControls();

    GuiManager& gui_;
};
