#pragma once

// A whole application (real renderer on the offscreen driver, real physics world) with an entity
// manager published as the play state does, a block texture in the working directory, captured
// message boxes and helpers to move bodies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "physics/body_user_data.h"
#include "physics/box2d_world.h"
#include "physics/physics_world.h"
#include "platform/matrix.h"
#include "platform/message_box.h"
#include "test_images.h"
#include "world/blocks_file.h"
#include "world/entity_manager.h"

// Run in a fresh data directory before the application is built: when the data tree has no light
// falloff yet, the directory gets its own engine folder with one (alpha 1 - d / R), so lights can
// be drawn.
inline void InstallTestFalloff() {
    namespace fs = std::filesystem;
    if (fs::exists("engine/flare.dds")) return;
    fs::remove("engine");
    fs::create_directories("engine");
    fs::copy_file(fs::path(GAME_DATA_DIR) / "engine" / "cursor.png", "engine/cursor.png");
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            pixels[y * 64 + x] = uint32_t(std::lround(std::max(0.0f, 1 - d / 32) * 255)) << 24 | 0xFFFFFF;
        }
    WriteTestFile("engine/flare.dds", EncodeTestImage(TestImageFormat::DdsArgb, 64, 64, pixels));
}

// A block over the first `count` pixel vertices with the texture unmoved and unscaled; the count
// is kept as given (up to eight vertices are copied), so out-of-range counts reach the geometry.
inline BlockRecord BlockOf(int count, const Vector2* vertices, int flags, const std::string& texture,
                           const std::string& properties = "#") {
    BlockRecord record;
    record.texture = texture;
    record.vertexCount = count;
    for (int i = 0; i < std::min(count, MAX_BLOCK_VERTICES); ++i) record.vertices[i] = {vertices[i].x, vertices[i].y};
    record.flags = flags;
    record.properties = properties;
    return record;
}

class WorldFixture {
public:
    explicit WorldFixture(const std::function<void()>& beforeStart = {}) : fixture(beforeStart) {
        manager = std::make_unique<EntityManager>(app());
        app().settings["EntityManager"] = PointerToText(manager.get());
        texture = WritePng("block.png", 64, 64);
        SetMessageBoxHandler([this](const std::string& text, const std::string&, MessageBoxIcon) {
            messages.push_back(text);
        });
    }
    ~WorldFixture() {
        SetMessageBoxHandler({});
        manager->DeleteAll();
    }

    Application& app() { return *fixture.app; }

    // A white picture of the size in the working directory; returns its path.
    std::string WritePng(const std::string& name, int width, int height) {
        WriteTestFile(name, EncodeTestImage(TestImageFormat::Png, width, height,
                                            std::vector<uint32_t>(size_t(width) * height, 0xFFFFFFFF)));
        return name;
    }

    // A dynamic 1 m box at (x, y) metres moving down at `speed`, colliding like a loose object.
    phys::b2Body* Box(float x, float y, float speed, BodyUserData* data = nullptr, uint16_t category = 0x0001,
                      uint16_t mask = 0xFFFF, int16_t group = 0) {
        phys::b2BodyDef def;
        def.position.Set(x, y);
        def.userData = data;
        def.allowSleep = false;
        phys::b2Body* body = app().physics->world->CreateBody(&def);
        phys::b2PolygonDef shape;
        shape.SetAsBox(0.5f, 0.5f);
        shape.density = 1.0f;
        shape.filter.categoryBits = category;
        shape.filter.maskBits = mask;
        shape.filter.groupIndex = group;
        body->CreateShape(&shape);
        body->SetMassFromShapes();
        body->SetLinearVelocity(phys::b2Vec2(0.0f, speed));
        bodies.push_back(body);
        return body;
    }

    // One tick of the play state's step: 10 x 1/120 s.
    void Step() { app().physics->world->Step(10.0f / 120.0f, 10, 10); }

    AppFixture fixture;
    std::unique_ptr<EntityManager> manager;
    std::string texture;
    std::vector<std::string> messages;
    std::vector<phys::b2Body*> bodies;
};

class WorldTest : public WorldFixture, public testing::Test {
protected:
    ~WorldTest() override {
        for (phys::b2Body* body : bodies) app().physics->world->DestroyBody(body);
    }
};
