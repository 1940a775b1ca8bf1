#pragma once

#include "app/game_state.h"

// State 2: the map editor.
class MapEditorState : public GameState {
public:
    explicit MapEditorState(Application& app);

    void Update() override;
    void Draw() override {}
    void DrawOverlay() override {}
};
