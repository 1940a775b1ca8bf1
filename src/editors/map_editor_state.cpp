#include "editors/map_editor_state.h"

#include "app/application.h"

MapEditorState::MapEditorState(Application& app) : GameState(app) {}

void MapEditorState::Update() {}
