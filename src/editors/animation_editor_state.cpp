#include "editors/animation_editor_state.h"

#include "app/application.h"

AnimationEditorState::AnimationEditorState(Application& app) : GameState(app) {}

void AnimationEditorState::Update() {}
