// The entity loader over tiny files: what each record builds, in file order, beside the level's
// singletons as the play state makes them.
#include "game/entity_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "characters/player.h"
#include "cutscene/cutscene.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "weapons/hit_effects.h"
#include "weapons/weapon.h"
#include "world/entity_manager.h"
#include "world/fight_music.h"
#include "world/perception_board.h"
#include "world/static_point_light.h"
#include "world/world_fixture.h"

namespace {

// Runs small entity files through LoadEntityFile and checks what comes out. The fixture gives the
// app a fake sound device and a scripted input device, and writes the scene script that the
// cutscene records name. Load empties the manager, adds three singletons, writes the text to disk,
// loads it and returns the types of what the file added, so each call starts from the same three
// entities.
class EntityLoader : public WorldFixture, public testing::Test {
protected:
    EntityLoader() : WorldFixture(InstallTestFalloff) {
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::make_unique<FakeSoundDevice>());
        app().input->SetDevice(std::make_unique<ScriptedInputDevice>());
        std::ofstream("scene.txt") << "1\n0 p_set_god\n";
    }
    // The types the file adds after the level's singletons, and the loader's warnings.
    std::vector<int> Load(const std::string& text, std::vector<std::string>* warnings = nullptr) {
        manager->DeleteAll();
        manager->Add(new PerceptionBoard(app()));
        manager->Add(new HitEffects(app(), *manager));
        manager->Add(new FightMusic(app()));
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens it. Binary mode keeps the CRLF row's bytes as written.
        std::ofstream("level.ent", std::ios::binary) << text;
        const std::vector<std::string> problems = LoadEntityFile(app(), *manager, "level.ent");
        if (warnings) *warnings = problems;
        std::vector<int> types;
        // Indexes 0 to 2 hold the singletons added above; adding another one there means raising
        // this 3.
        for (size_t i = 3; i < manager->entities.size(); ++i) types.push_back(manager->entities[i]->type);
        return types;
    }
};

}  // namespace

// The first number in a file is its record count. In the robot row "robot" and "5" use up both
// records with a warning each, so the player line is not reached.
TEST_F(EntityLoader, EachRecordBuildsItsEntityInFileOrder) {
    const struct {
        const char* name;
        std::string text;
        std::vector<int> types;
        size_t warnings;
    } rows[] = {
        {"every kind", "7\nplayer 100 468\nenemy_human 400 468\nenemy_turret 600 300\nweapon 200 490 2 1\n"
                       "staticpointlight 1 2 300 255 255 255 255\ncutscene 0 0 intro scene.txt\nplayer_equip 0 0 1 3\n",
         {ENTITY_PLAYER, ENTITY_ENEMY, ENTITY_GENERIC, ENTITY_WEAPON, ENTITY_GENERIC, ENTITY_GENERIC, ENTITY_GENERIC}, 0},
        {"an unknown word uses a record", "2\nrobot 5\nplayer 1 2\n", {}, 2},
        {"weapon type 7 builds nothing; the next record is read", "2\nweapon 1 2 7 3\nweapon 1 2 1 1\n", {ENTITY_WEAPON}, 0},
        {"two players", "2\nplayer 100 468\nplayer 300 468\n", {ENTITY_PLAYER, ENTITY_PLAYER}, 0},
        {"a truncated record builds nothing", "2\nplayer 100 468\nenemy_human 5\n", {ENTITY_PLAYER}, 1},
        {"CRLF", "2\r\nplayer 100 468\r\nweapon 1 2 3 1\r\n", {ENTITY_PLAYER, ENTITY_WEAPON}, 0},
    };
    for (const auto& row : rows) {
        std::vector<std::string> warnings;
        EXPECT_EQ(Load(row.text, &warnings), row.types) << row.name;
        EXPECT_EQ(warnings.size(), row.warnings) << row.name;
    }
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(EntityLoader, WeaponsArePlacedLightsTakeLowBytesCutscenesFindTheFirstPlayer) {
    // After the singletons the players are entities 3 and 4, the weapon 5, the light 6 and the
    // cutscene 7.
    Load("5\nplayer 100 468\nplayer 300 468\nweapon 200 490 2 1\nstaticpointlight 1 2 30 300 -1 0 255\n"
         "cutscene 0 0 intro scene.txt\n");
    auto* weapon = static_cast<Weapon*>(manager->FindByType(ENTITY_WEAPON));
    ASSERT_TRUE(weapon);
    // The file gives pixels, 20 to a physics unit: 200 / 20 = 10 and 490 / 20 = 24.5.
    EXPECT_FLOAT_EQ(weapon->body->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(weapon->body->GetPosition().y, 24.5f);
    auto* light = dynamic_cast<StaticPointLight*>(manager->entities[6].get());
    ASSERT_TRUE(light);
    // 300 is 0x12C and keeps 0x2C, -1 keeps 0xFF, 0 stays 0, and the last value, 255, is the top
    // byte.
    EXPECT_EQ(light->colour, 0xFF2CFF00u);
    auto* scene = dynamic_cast<Cutscene*>(manager->entities.back().get());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name, "intro");
    EXPECT_EQ(static_cast<Entity*>(scene->player), manager->entities[3].get());
    EXPECT_TRUE(scene->loaded);
}
