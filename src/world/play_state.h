#pragma once

#include "app/game_state.h"

// State 1: a level being played.
class PlayState : public GameState {
public:
    explicit PlayState(Application& app);

    void Update() override;
    void Draw() override {}
    void DrawOverlay() override {}
};
