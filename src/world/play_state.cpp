/*
 * Passes the application to the base; its update is empty.
 */
#include "world/play_state.h"

#include "app/application.h"

PlayState::PlayState(Application& app) : GameState(app) {}

void PlayState::Update() {}
