#pragma once

#include <memory>

#include "app/game_state.h"

class EntityManager;
class LevelGeometry;

// State 1: a level being played. For now it shows the level named by "LevelName": its blocks and
// point lights, under a camera the movement keys pan; Escape returns to the main menu.
class PlayState : public GameState {
public:
    explicit PlayState(Application& app);
    ~PlayState() override;

    void Update() override;
    void Draw() override;
    void DrawOverlay() override {}

    std::unique_ptr<EntityManager> manager;
    LevelGeometry* level = nullptr;
    // The levels stand on y = 500: the first view shows the floor at the level's left end.
    float cameraX = 320, cameraY = 300;
};
