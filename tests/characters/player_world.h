#pragma once

// A level built as the play state builds it, for the player's scenarios: the test course read
// through its manifest, its blocks as level geometry, the perception board, the hit effects and
// the point lights, sound over a recording device, input from a script, and ticks and frames as
// the main loop runs them (the world stepped with ten times the tick's game time, the entities
// after it, the contact buffer emptied at the end of each frame).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "characters/player.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "render/renderer.h"
#include "weapons/hit_effects.h"
#include "weapons/player_equip.h"
#include "world/entity_file_lights.h"
#include "world/level_geometry.h"
#include "world/level_manifest.h"
#include "world/perception_board.h"
#include "world/world_fixture.h"

// The course: a floor from x 0 to 2000 with its top at y 500, a ledge over x 0..300 whose top is at
// y 200, a wall over x 1968..2000 up to y 300; pixels.
namespace course {
constexpr float FLOOR_Y = 500.0f;
constexpr float LEDGE_Y = 200.0f;
constexpr float LEDGE_RIGHT = 300.0f;
constexpr float WALL_LEFT = 1968.0f;
constexpr float WALL_TOP = 300.0f;
constexpr const char* MANIFEST = "player_course/player_course.lev";
}  // namespace course

// Copies the course into the fresh data directory, beside the linked data tree.
inline void InstallPlayerCourse() {
    namespace fs = std::filesystem;
    fs::create_directories("player_course");
    for (const auto& entry : fs::directory_iterator(PLAYER_COURSE_DIR))
        fs::copy_file(entry.path(), fs::path("player_course") / entry.path().filename());
    InstallTestFalloff();
}

class PlayerWorld : public WorldFixture {
public:
    static constexpr double TICK_SECONDS = 1.0 / 120.0;

    PlayerWorld() : PlayerWorld(course::MANIFEST, InstallPlayerCourse) {}
    // Another level of the data tree (a shipped one), built the same way.
    explicit PlayerWorld(const char* manifestPath, void (*install)() = InstallTestFalloff) : WorldFixture(install) {
        auto device = std::make_unique<FakeSoundDevice>();
        sounds = device.get();
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
        auto keyboard = std::make_unique<ScriptedInputDevice>();
        input = keyboard.get();
        input->clientWidth = VIRTUAL_SCREEN_WIDTH;
        input->clientHeight = VIRTUAL_SCREEN_HEIGHT;
        app().input->SetDevice(std::move(keyboard));
        app().renderer->SetWorldViewSize(640, 480);

        manifest = ReadLevelManifest(manifestPath);
        level = static_cast<LevelGeometry*>(manager->Add(new LevelGeometry(app(), manifest.blocksFile)));
        board = static_cast<PerceptionBoard*>(manager->Add(new PerceptionBoard(app())));
        effects = static_cast<HitEffects*>(manager->Add(new HitEffects(app(), *manager)));
        entities = ReadEntityFileLights(manifest.entityFile);
        // The entity file's player and its equipment, then its lights.
        for (const PlayerRecord& record : entities.players)
            if (!player) player = static_cast<Player*>(manager->Add(new Player(app(), record.x, record.y)));
        for (const PlayerEquipRecord& record : entities.equipment)
            manager->Add(new PlayerEquip(app(), record.weaponType, record.magazines));
        LoadStaticPointLights(app(), *manager, manifest.entityFile, &messages);
        app().renderer->RebuildLightMaps();
        app().timeScale = 1.0;
    }

    // One tick as the main loop and the play state run it.
    void Tick() {
        app().tickDt = app().timeScale * TICK_SECONDS;
        if (app().gameClockRunning) app().gameClock += app().tickDt;
        app().input->Update();
        app().physics->world->Step(10.0f * static_cast<float>(app().tickDt), 10, 10);
        manager->UpdateAll();
        // The mission's camera centres on the player's focus.
        if (player) {
            manager->camera[0] = player->cameraFocus[0];
            manager->camera[1] = player->cameraFocus[1];
        }
        ++ticks;
    }
    // A frame of `ticksPerFrame` ticks; the contact buffer is emptied after it, as after drawing.
    void Frame() {
        for (int i = 0; i < ticksPerFrame; ++i) Tick();
        app().physics->ClearContacts();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Holds (or lets go of) the key bound to the action from the next tick on.
    void Hold(const std::string& action, bool down = true) {
        const int code = app().input->bindings[action];
        if (code < KEY_MOUSE_LEFT) {
            input->keys[code] = down ? 0x80 : 0;
        } else {
            input->mouse.buttons[code - KEY_MOUSE_LEFT] = down ? 0x80 : 0;
        }
    }
    void Release(const std::string& action) { Hold(action, false); }
    // Presses the action's key for one tick and lets go of it at the next.
    void Tap(const std::string& action) {
        Hold(action);
        Tick();
        Release(action);
    }
    // The player's origin in level pixels.
    float X() const;
    float Y() const;
    // Game seconds as ticks of the current time scale pass.
    double GameTime() { return app().gameClock; }
    // One wheel notch: down chooses the next weapon, up the previous.
    void Wheel(bool down) { input->mouse.lZ = down ? 120 : -120; }
    // Ticks until the predicate holds (true) or `limit` ticks have run (false).
    template <typename F>
    bool TickUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (ticks % ticksPerFrame == 0) app().physics->ClearContacts();  // a frame ended
            if (done()) return true;
        }
        return false;
    }
    // The cursor on the virtual screen.
    void Cursor(int x, int y) {
        input->cursorX = x;
        input->cursorY = y;
    }

    FakeSoundDevice* sounds = nullptr;
    ScriptedInputDevice* input = nullptr;
    LevelManifest manifest;
    LevelGeometry* level = nullptr;
    Player* player = nullptr;
    PerceptionBoard* board = nullptr;
    HitEffects* effects = nullptr;
    EntityFileLights entities;
    int ticksPerFrame = 2;
    int ticks = 0;
};

inline float PlayerWorld::X() const { return player->body->GetPosition().x * 20; }
inline float PlayerWorld::Y() const { return player->body->GetPosition().y * 20; }
