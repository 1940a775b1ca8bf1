#pragma once

#include "app/game_state.h"

// State 3: the animation editor.
class AnimationEditorState : public GameState {
public:
    explicit AnimationEditorState(Application& app);

    void Update() override;
    void Draw() override {}
    void DrawOverlay() override {}
};
