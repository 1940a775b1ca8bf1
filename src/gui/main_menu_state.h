/*
 * Declares the main menu as a game state whose two drawing methods do nothing.
 */
#pragma once

#include "app/game_state.h"

// State 0: the main menu.
class MainMenuState : public GameState {
public:
    explicit MainMenuState(Application& app);
    ~MainMenuState() override;

    void Update() override;
    void Draw() override {}
    void DrawOverlay() override {}
};
