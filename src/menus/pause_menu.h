#pragma once

class Application;
class GuiButton;
class GuiPanel;

// The play state's pause screen: a full-screen panel with "Continue" and "Quit game". The play
// state owns it, opens it on Escape and calls Update once per paused tick.
class PauseMenu {
public:
    explicit PauseMenu(Application& app);
    // Deletes its widgets from the GUI manager.
    ~PauseMenu();
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // Escape (freshly pressed) and Continue clear `visible`; returns 2 when Quit game was clicked
    // (the caller then returns to the main menu), else 0 after showing the panel as `visible` says.
    int Update(bool& visible);

    Application& app;
    GuiPanel* root = nullptr;
    GuiButton* continueButton = nullptr;
    GuiButton* quitButton = nullptr;
};
