/*
 * Builds the screen for a state id and passes its ownership to the caller. An id without a case of
 * its own gets the main menu, so the result is never null.
 */
#include "game/state_factory.h"

#include "editors/animation_editor_state.h"
#include "editors/map_editor_state.h"
#include "game/play_state.h"
#include "menus/main_menu_state.h"

std::unique_ptr<GameState> CreateGameState(Application& app, int id) {
    switch (id) {
    case STATE_PLAY: return std::make_unique<PlayState>(app);
    case STATE_MAP_EDITOR: return std::make_unique<MapEditorState>(app);
    case STATE_ANIMATION_EDITOR: return std::make_unique<AnimationEditorState>(app);
    default: return std::make_unique<MainMenuState>(app);
    }
}
