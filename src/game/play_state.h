#pragma once

#include <memory>

#include "app/game_state.h"

class EntityManager;
class LevelGeometry;
class Player;

// State 1: a level being played. For now it builds the level named by "LevelName" in the play
// order: its blocks, the perception board, the hit effects, the entity file's player, the
// player's equipment and the point lights, then the light maps. The camera centres on the
// player's focus (without a player the movement keys pan it); Escape returns to the main menu.
class PlayState : public GameState {
public:
    explicit PlayState(Application& app);
    ~PlayState() override;

    void Update() override;
    void Draw() override;
    void DrawOverlay() override;

    std::unique_ptr<EntityManager> manager;
    LevelGeometry* level = nullptr;
    Player* player = nullptr;
    // The levels stand on y = 500: the first view shows the floor at the level's left end.
    float cameraX = 320, cameraY = 300;
};
