#include "editors/map_editor_state.h"

#include "app/application.h"
#include "input/input_system.h"

MapEditorState::MapEditorState(Application& app) : GameState(app) {}

// Until this screen is built, Escape leads back to the main menu.
void MapEditorState::Update() {
    if (app.input->GetKeyState(KEY_ESCAPE) == KEY_PRESSED) app.RequestState(STATE_MAIN_MENU);
}
