#pragma once

// A world for skeletons and models: the real application and physics world, a sound system over
// a recording device, 1/120 s ticks, and an animation folder of the test's own (the shipped one
// stays untouched) filled with small animations that tell each other apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/fake_sound_device.h"
#include "audio/sound_system.h"
#include "characters/animation_file.h"
#include "characters/character_model.h"
#include "characters/skeleton.h"
#include "world/world_fixture.h"

class ModelTest : public WorldTest {
protected:
    ModelTest() {
        auto device = std::make_unique<FakeSoundDevice>();
        sounds = device.get();
        app().sound = std::make_unique<SoundSystem>(app().window.get(), std::move(device));
        app().timeScale = 1.0;
        app().tickDt = 1.0 / 120.0;
        std::filesystem::remove("anim");  // the link to the shipped folder, not the folder
        std::filesystem::create_directory("anim");
    }

    // An animation of keys at 0 and half the length whose poses carry `mark` in xpos (the first
    // key) and 2 x mark (the second), and a torso angle of mark / 100.
    static Animation Marked(float mark, float length) {
        Animation animation;
        animation.length = length;
        animation.keys.resize(2);
        animation.keys[0].pose.xpos = mark;
        animation.keys[0].pose.torso = mark / 100.0f;
        animation.keys[1].time = length / 2.0f;
        animation.keys[1].pose.xpos = 2.0f * mark;
        animation.keys[1].pose.torso = mark / 100.0f;
        animation.keyCount = 2;
        return animation;
    }
    // Writes anim/<name>.anm for each animation and the list naming them in order.
    void WriteList(const std::vector<std::pair<std::string, Animation>>& entries) {
        std::ofstream list(CharacterModel::kAnimationList);
        list << entries.size() << '\n';
        for (const auto& [name, animation] : entries) {
            ASSERT_TRUE(SaveAnimationFile("anim/" + name + ".anm", animation));
            list << "anim/" << name << ".anm " << name << '\n';
        }
    }
    std::unique_ptr<CharacterModel> MakeModel() {
        return std::make_unique<CharacterModel>(app(), phys::b2Vec2(1.0f, 2.0f), "player/player_default_tex.png",
                                                nullptr);
    }
    int IndexOf(const CharacterModel& model, const std::string& name) { return model.names.at(name); }

    FakeSoundDevice* sounds = nullptr;
};
