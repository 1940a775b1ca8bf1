#pragma once

// State 1: a level being played. Creating it builds the level named by the setting "LevelName"
// in a fixed order (entity constructors find the level's single objects by type among those made
// before them): the pause menu, cursor and background, the manifest, the published entity
// manager, the level geometry, the perception board, the hit effects, the fight music, the entity
// file's entities, the light maps, and the mission its manifest names. Each tick steps the world
// and then the entities, unless the game is paused; Escape pauses from the next tick on.

#include <memory>

#include "app/game_state.h"

class EntityManager;
class PauseMenu;
class SinglePlayerMission;
struct RenderResource;

class PlayState : public GameState {
public:
    static constexpr const char* kBackground = "other/NY_bgr.tga";

    explicit PlayState(Application& app);
    ~PlayState() override;

    void Update() override;
    // The background, fixed on the screen, under every visible entity.
    void Draw() override;
    // Every entity's HUD.
    void DrawOverlay() override;

    RenderResource* background = nullptr;
    std::unique_ptr<PauseMenu> pauseMenu;
    bool paused = false;
    std::unique_ptr<EntityManager> manager;
    SinglePlayerMission* mission = nullptr;  // owned by the manager; none for another mission type

private:
    void StartLevel();
    void EndLevel();
};
