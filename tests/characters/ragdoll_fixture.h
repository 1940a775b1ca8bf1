#pragma once

// A whole application (real renderer on the offscreen driver, real physics world) for ragdoll
// bodies: a character's main-body record with an owner, captured message boxes, the play state's
// tick, and synthetic contact records.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "characters/ragdoll_body.h"
#include "characters/ragdoll_rig.h"
#include "physics/collision_table.h"
#include "world/entity.h"
#include "world/world_fixture.h"

class RagdollTest : public WorldTest {
protected:
    RagdollTest() : owner(app()) {
        app().tickDt = 1.0 / 120.0;
        mainRecord.name = "Enemy";
        mainRecord.kind = BODY_ENEMY;
        mainRecord.owner = &owner;
        RagdollRig::ResetReportedNonFinite();
    }

    phys::b2World& world() { return *app().physics->world; }
    PhysicsWorld& physics() { return *app().physics; }

    std::unique_ptr<RagdollBody> MakeBody(phys::b2Vec2 at = phys::b2Vec2(5.0f, 7.0f), float scale = 3.2f,
                                          int16_t group = collision::GROUP_CHARACTER_PARTS,
                                          const std::string& texture = "player/player_default_tex.png") {
        return std::make_unique<RagdollBody>(app(), at, scale, texture, group, &mainRecord);
    }

    // The character's main body: a static box carrying its record.
    phys::b2Body* MainBody(phys::b2Vec2 at) {
        phys::b2BodyDef def;
        def.position = at;
        def.userData = &mainRecord;
        phys::b2Body* body = world().CreateBody(&def);
        phys::b2PolygonDef shape;
        shape.SetAsBox(0.4f, 1.0f);
        shape.filter = collision::FILTER_ENEMY_BODY;
        body->CreateShape(&shape);
        bodies.push_back(body);
        return body;
    }

    // A static block with no record (level geometry).
    phys::b2Body* Block(phys::b2Vec2 at, float hx, float hy, phys::b2FilterData filter = collision::FILTER_SOLID_BLOCK) {
        phys::b2BodyDef def;
        def.position = at;
        phys::b2Body* body = world().CreateBody(&def);
        phys::b2PolygonDef shape;
        shape.SetAsBox(hx, hy);
        shape.filter = filter;
        shape.userData = HitEffectToUserData(HIT_SMOKE);
        body->CreateShape(&shape);
        bodies.push_back(body);
        return body;
    }

    void Record(int state, phys::b2Shape* shape1, phys::b2Shape* shape2) {
        phys::b2ContactPoint p;
        p.shape1 = shape1;
        p.shape2 = shape2;
        p.normal.Set(0.0f, -1.0f);
        if (state == CONTACT_ADDED) physics().OnContactAdded(p);
        if (state == CONTACT_PERSISTED) physics().OnContactPersisted(p);
        if (state == CONTACT_REMOVED) physics().OnContactRemoved(p);
    }

    // The play state's step for a tick of 1/120 s.
    void StepWorld() { world().Step(10.0f / 120.0f, 10, 10); }

    static phys::b2Shape* ShapeOf(const RagdollBody& body, int part) { return body.parts[part]->GetShapeList(); }

    Entity owner;
    BodyUserData mainRecord;
};

inline float Degrees(float radians) { return radians * 180.0f / 3.14159265f; }
