#pragma once

#include <memory>

#include "app/game_state.h"

// The program's four screens by id.
std::unique_ptr<GameState> CreateGameState(Application& app, int id);
