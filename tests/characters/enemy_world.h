#pragma once

// A small level for the guards, built as the play state builds one: blocks written to a blocks
// file and read by the level geometry, the perception board, the hit effects and the fight music,
// sound over a recording device, and ticks and frames as the main loop runs them. A stand-in
// player (a real ragdoll on a fixed main body) gives the guards something to see and be hit by.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "characters/character_model.h"
#include "characters/enemy.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "physics/body_user_data.h"
#include "physics/collision_table.h"
#include "render/renderer.h"
#include "weapons/hit_effects.h"
#include "weapons/inventory.h"
#include "world/blocks_file.h"
#include "world/block_flags.h"
#include "world/fight_music.h"
#include "world/level_geometry.h"
#include "world/perception_board.h"
#include "world/world_fixture.h"

// A rectangle block from (x0, y0) to (x1, y1), pixels.
inline BlockRecord RectBlock(const std::string& texture, float x0, float y0, float x1, float y1,
                             int flags = BLOCK_SOLID) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return BlockOf(4, corners, flags, texture);
}

// The player as a guard sees and feels it: type 1000, a ragdoll whose parts are the player's, a
// main body fixed in the level (so it neither falls nor is pushed), and a count of the grabs
// released on it.
class StandInPlayer : public Character {
public:
    StandInPlayer(Application& app, float x, float y) : Character(app) {
        type = ENTITY_PLAYER;
        health = 100.0f;
        bodyRecord = new BodyUserData{"Player", nullptr, this, BODY_PLAYER};
        model = new CharacterModel(app, phys::b2Vec2(x * 0.05f, y * 0.05f), "player/player_default_tex.png",
                                   bodyRecord);
        RagdollBody& ragdoll = *model->skeleton->body;
        ragdoll.EnablePartCollision(false);
        ragdoll.SetPartCategory(collision::CATEGORY_LIVING_PLAYER_PART);
        ragdoll.SetPartMask(collision::MASK_LIVING_PART);
        phys::b2BodyDef def;
        def.position.Set(x * 0.05f, y * 0.05f);
        def.userData = bodyRecord;
        body = app.physics->world->CreateBody(&def);
        phys::b2PolygonDef box;
        box.SetAsBox(0.4f, 1.6f);
        box.filter = collision::FILTER_PLAYER_BODY;
        body->CreateShape(&box);
        inventory = new Inventory(app, this, true, body);
    }
    ~StandInPlayer() override {
        delete inventory;
        delete model;
        app.physics->world->DestroyBody(body);
        delete bodyRecord;
    }
    void Update() override {
        model->skeleton->body->rootPoint = body->GetPosition() + model->skeleton->body->rootOffset;
        model->Update();
    }
    void Die() override { health = 0.0f; }
    void ReleaseGrab() override { ++releasedGrabs; }
    RagdollBody& Ragdoll() { return *model->skeleton->body; }

    int releasedGrabs = 0;
};

class EnemyWorld : public WorldFixture {
public:
    static constexpr double TICK_SECONDS = 1.0 / 120.0;
    static constexpr float FLOOR_Y = 500.0f;  // pixels; a guard stands with its origin 32 above
    static constexpr float STAND_Y = FLOOR_Y - 32.0f;

    // The floor from x -1000 to 3000 under y 500, and the extra blocks.
    explicit EnemyWorld(std::vector<BlockRecord> extra = {}) {
        auto device = std::make_unique<FakeSoundDevice>();
        sounds = device.get();
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
        app().renderer->SetWorldViewSize(640, 480);
        Camera(500.0f, 300.0f);
        app().timeScale = 1.0;
        app().tickDt = TICK_SECONDS;

        std::vector<BlockRecord> blocks = {RectBlock(texture, -1000.0f, FLOOR_Y, 3000.0f, FLOOR_Y + 100.0f)};
        blocks.insert(blocks.end(), extra.begin(), extra.end());
        EXPECT_TRUE(WriteBlocksFile("enemy_level.blk", blocks, CurrentDirectoryBase()));
        level = static_cast<LevelGeometry*>(manager->Add(new LevelGeometry(app(), "enemy_level.blk")));
        board = static_cast<PerceptionBoard*>(manager->Add(new PerceptionBoard(app())));
        effects = static_cast<HitEffects*>(manager->Add(new HitEffects(app(), *manager)));
        music = static_cast<FightMusic*>(manager->Add(new FightMusic(app())));
    }

    // The level camera's centre, pixels (the manager puts it on the renderer for every entity).
    void Camera(float x, float y) {
        manager->camera[0] = x;
        manager->camera[1] = y;
        app().renderer->SetWorldCameraCenter(x, y);
    }
    Enemy* AddEnemy(float x, float y = STAND_Y) { return static_cast<Enemy*>(manager->Add(new Enemy(app(), x, y))); }
    StandInPlayer* AddPlayer(float x, float y = STAND_Y) {
        return static_cast<StandInPlayer*>(manager->Add(new StandInPlayer(app(), x, y)));
    }

    // One tick as the main loop and the play state run it.
    void Tick() {
        app().tickDt = app().timeScale * TICK_SECONDS;
        if (app().gameClockRunning) app().gameClock += app().tickDt;
        app().physics->world->Step(10.0f * static_cast<float>(app().tickDt), 10, 10);
        manager->UpdateAll();
        ++ticks;
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }
    // A frame of `ticksPerFrame` ticks; the contact buffer is emptied after it, as after drawing.
    void Frame() {
        for (int i = 0; i < ticksPerFrame; ++i) Tick();
        app().physics->ClearContacts();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until `done` holds or `limit` frames have run; true when it held.
    template <typename Done>
    bool FramesUntil(int limit, Done done) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    FakeSoundDevice* sounds = nullptr;
    LevelGeometry* level = nullptr;
    PerceptionBoard* board = nullptr;
    HitEffects* effects = nullptr;
    FightMusic* music = nullptr;
    int ticksPerFrame = 2;
    int ticks = 0;
};
