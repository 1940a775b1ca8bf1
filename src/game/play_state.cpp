#include "game/play_state.h"

#include "app/application.h"
#include "characters/player.h"
#include "input/input_system.h"
#include "physics/physics_world.h"
#include "render/renderer.h"
#include "weapons/hit_effects.h"
#include "weapons/player_equip.h"
#include "world/entity_file_lights.h"
#include "world/entity_manager.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"
#include "world/load_warnings.h"
#include "world/perception_board.h"

namespace {

constexpr float CAMERA_SPEED = 600.0f;  // pixels per second of game time

bool Held(InputSystem& input, const char* action) {
    const KeyState state = input.GetActionState(action);
    return state == KEY_PRESSED || state == KEY_HELD;
}

}  // namespace

PlayState::PlayState(Application& app) : GameState(app) {
    manager = std::make_unique<EntityManager>(app);
    app.settings["EntityManager"] = PointerToText(manager.get());
    const std::string& levelName = app.settings["LevelName"];
    const LevelManifest manifest = ReadLevelManifest(levelName);
    // Nothing of such a level can be built; the message names the file instead of the mission.
    if (!manifest.opened) ShowFatalError(app, "Failed opening level file '" + levelName + "'");
    level = new LevelGeometry(app, manifest.blocksFile);
    manager->Add(level);
    // The entities look these up by type when they are made.
    manager->Add(new PerceptionBoard(app));
    manager->Add(new HitEffects(app, *manager));
    // A missing entity file leaves the level without entities; a damaged one is reported. Until
    // the game's entity loader reads every kind, the player, its equipment and the lights are
    // made here; a level has one player, the first record's.
    const EntityFileLights entities = ReadEntityFileLights(manifest.entityFile);
    if (!entities.players.empty())
        player = static_cast<Player*>(manager->Add(new Player(app, entities.players[0].x, entities.players[0].y)));
    for (const PlayerEquipRecord& equip : entities.equipment)
        manager->Add(new PlayerEquip(app, equip.weaponType, equip.magazines));
    AddStaticPointLights(app, *manager, entities);
    ShowLoadWarnings(app, entities.warnings);
    app.renderer->RebuildLightMaps();
    app.renderer->SetWorldViewSize(640, 480);
    // A level without a mission type (a short manifest) cannot be played.
    if (manifest.missionType.empty()) ShowFatalError(app, "level mission type unknown");
}

PlayState::~PlayState() {
    manager->DeleteAll();
    app.settings.erase("EntityManager");
}

void PlayState::Update() {
    InputSystem& input = *app.input;
    if (input.GetKeyState(KEY_ESCAPE) == KEY_PRESSED) {
        app.RequestState(STATE_MAIN_MENU);
        return;
    }
    if (!player) {
        const float step = CAMERA_SPEED * static_cast<float>(app.tickDt);
        if (Held(input, "move_left")) cameraX -= step;
        if (Held(input, "move_right")) cameraX += step;
        if (Held(input, "move_up")) cameraY -= step;
        if (Held(input, "move_down")) cameraY += step;
    }
    app.physics->world->Step(10.0f * static_cast<float>(app.tickDt), 10, 10);
    manager->camera[0] = cameraX;
    manager->camera[1] = cameraY;
    manager->UpdateAll();
    // The camera centres on the point the player's update chose.
    if (player) {
        cameraX = player->cameraFocus[0];
        cameraY = player->cameraFocus[1];
    }
}

void PlayState::Draw() {
    manager->camera[0] = cameraX;
    manager->camera[1] = cameraY;
    manager->RenderAll();
}

void PlayState::DrawOverlay() { manager->RenderHUDAll(); }
