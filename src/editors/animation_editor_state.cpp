#include "editors/animation_editor_state.h"

#include "app/application.h"
#include "input/input_system.h"

AnimationEditorState::AnimationEditorState(Application& app) : GameState(app) {}

// Until this screen is built, Escape leads back to the main menu.
void AnimationEditorState::Update() {
    if (app.input->GetKeyState(KEY_ESCAPE) == KEY_PRESSED) app.RequestState(STATE_MAIN_MENU);
}
