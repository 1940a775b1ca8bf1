#pragma once

// A world for weapons: the application's real renderer and physics world with the game's contact
// filter, an entity manager holding the level's perception board and hit effects, a sound system over a recording
// device (to see where sounds play), and one tick as the play state runs it.

#include <gtest/gtest.h>

#include <memory>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "physics/collision_table.h"
#include "physics/game_contact_filter.h"
#include "weapons/hit_effects.h"
#include "world/perception_board.h"
#include "world/world_fixture.h"

class WeaponsTest : public WorldTest {
protected:
    WeaponsTest() {
        auto device = std::make_unique<FakeSoundDevice>();
        sounds = device.get();
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
        world().SetContactFilter(&filter);
        // As the play state makes them: the board first, then the hit effects.
        board = static_cast<PerceptionBoard*>(manager->Add(new PerceptionBoard(app())));
        effects = static_cast<HitEffects*>(manager->Add(new HitEffects(app(), *manager)));
        SetTimeScale(1.0);
    }
    ~WeaponsTest() override { world().SetContactFilter(nullptr); }

    phys::b2World& world() { return *app().physics->world; }
    void SetTimeScale(double scale) {
        app().timeScale = scale;
        app().tickDt = scale / 120.0;
    }

    // The play state's tick: the world steps, then the entities update (the hit effects before
    // the weapons), then whatever the test updates itself.
    template <typename F>
    void Tick(F updateAfter) {
        world().Step(10.0f * static_cast<float>(app().tickDt), 10, 10);
        effects->Update();
        updateAfter();
        app().gameClock += app().tickDt;
    }
    // The end of a frame.
    void EndFrame() { app().physics->ClearContacts(); }

    // A static level block centred at (x, y) metres, solid, carrying the smoke effect.
    phys::b2Body* LevelBlock(float x, float y, float hx, float hy) {
        phys::b2BodyDef def;
        def.position.Set(x, y);
        phys::b2Body* body = world().CreateBody(&def);
        phys::b2PolygonDef shape;
        shape.SetAsBox(hx, hy);
        shape.filter = collision::FILTER_SOLID_BLOCK;
        shape.userData = HitEffectToUserData(HIT_SMOKE);
        body->CreateShape(&shape);
        bodies.push_back(body);
        return body;
    }
    // A living enemy's body part of `owner`: a static 0.5 m square carrying the blood effect.
    phys::b2Body* BodyPart(float x, float y, BodyUserData* data) {
        phys::b2BodyDef def;
        def.position.Set(x, y);
        def.userData = data;
        phys::b2Body* body = world().CreateBody(&def);
        phys::b2PolygonDef shape;
        shape.SetAsBox(0.25f, 0.25f);
        shape.filter = collision::FILTER_LIVING_ENEMY_PART;
        shape.userData = HitEffectToUserData(HIT_BLOOD);
        body->CreateShape(&shape);
        bodies.push_back(body);
        return body;
    }

    GameContactFilter filter;
    FakeSoundDevice* sounds = nullptr;
    PerceptionBoard* board = nullptr;
    HitEffects* effects = nullptr;
};
