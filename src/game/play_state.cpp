/*
 * Runs one level from construction to destruction. StartLevel fills an entity manager that owns
 * everything in the level, Update advances physics and then the entities, and Draw and DrawOverlay
 * let the manager render them. The paused flag is shared with the pause menu: Escape sets it here,
 * the menu clears it, and while it is set neither physics nor entities move.
 */
#include "game/play_state.h"

#include "app/application.h"
#include "game/entity_loader.h"
#include "game/single_player_mission.h"
#include "input/input_system.h"
#include "menus/pause_menu.h"
#include "physics/physics_world.h"
#include "render/renderer.h"
#include "weapons/hit_effects.h"
#include "world/entity_manager.h"
#include "world/fight_music.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"
#include "world/load_warnings.h"
#include "world/perception_board.h"

PlayState::PlayState(Application& app) : GameState(app) { StartLevel(); }

PlayState::~PlayState() { EndLevel(); }

void PlayState::StartLevel() {
    pauseMenu = std::make_unique<PauseMenu>(app);
    paused = false;
    app.renderer->SetCursorImage("other/cursor.png");
    app.renderer->SetCursorOffset(0, 0);
    background = app.renderer->LoadTexture(kBackground);
    const std::string levelName = app.settings["LevelName"];
    const LevelManifest manifest = ReadLevelManifest(levelName);
    // Nothing of such a level can be built; the message names the file rather than the mission.
    if (!manifest.opened) ShowFatalError(app, "Failed opening level file '" + levelName + "'");
    manager = std::make_unique<EntityManager>(app);
    // The manager's address is published as text before the first entity is built, so constructors
    // can already look it up.
    app.settings["EntityManager"] = PointerToText(manager.get());
    manager->Add(new LevelGeometry(app, manifest.blocksFile));
    manager->Add(new PerceptionBoard(app));
    manager->Add(new HitEffects(app, *manager));
    manager->Add(new FightMusic(app));
    ShowLoadWarnings(app, LoadEntityFile(app, *manager, manifest.entityFile));
    // Runs after the entity file is loaded, so the static point lights it created exist by then.
    app.renderer->RebuildLightMaps();
    if (manifest.missionType.empty()) ShowFatalError(app, "level mission type unknown");
    if (manifest.missionType == "spmap") {
        // Built last because its constructor searches the manager for the player and the fight
        // music, and keeps null for whichever is not there yet.
        mission = new SinglePlayerMission(app, *manager);
        manager->Add(mission);
    }
}

void PlayState::EndLevel() {
    pauseMenu.reset();
    app.renderer->ReleaseResource(background);
    // Entities are deleted while the manager pointer is still set, so their destructors run before
    // the manager itself goes.
    manager->DeleteAll();
    manager.reset();
}

void PlayState::Update() {
    // Set before the early return, so the game clock stops during a paused tick too.
    app.gameClockRunning = !paused;
    if (paused) {
        // The menu clears the flag to resume.
        if (pauseMenu->Update(paused) == 2) app.RequestState(STATE_MAIN_MENU);
        return;
    }
    app.physics->world->Step(10.0f * static_cast<float>(app.tickDt), 10, 10);
    manager->UpdateAll();
    // Read at the end of the tick, so the menu's first Update comes a tick later and not on the
    // one that opened it.
    if (app.input->GetKeyState(KEY_ESCAPE) == KEY_PRESSED) paused = true;
}

void PlayState::Draw() {
    Renderer& renderer = *app.renderer;
    renderer.SetWorldViewSize(640, 480);
    // Centring a 640 by 480 view on (320, 240) makes world units equal virtual pixels, so the
    // rectangle below covers the view exactly.
    renderer.SetWorldCameraCenter(320, 240);
    const FloatRect screen{0, 640, 0, 480};
    renderer.DrawTexturedRect(background, &screen);
    manager->RenderAll();
}

void PlayState::DrawOverlay() { manager->RenderHUDAll(); }
