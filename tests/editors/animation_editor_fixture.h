#pragma once

// The animation editor in a whole application: the real renderer on the offscreen driver, the
// real physics world, the sound system without a device, a scripted keyboard and mouse, scripted
// answers to the editor's dialogs (a queue: each dialog takes the next answer, none is a cancel), captured message boxes and fixture ".anm" files written by
// the test.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "characters/animation_file.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "editors/scripted_dialog_service.h"
#include "editors/animation_editor_state.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "world/world_fixture.h"

// An animation of `keys` keys 30 frames apart; key k's channel c holds k + c / 100 (every value
// told apart from the others, none of them 0).
inline Animation Numbered(int keys, float length = 120.0f) {
    Animation animation;
    animation.length = length;
    animation.keys.resize(keys);
    for (int k = 0; k < keys; ++k) {
        animation.keys[k].time = 30.0f * k;
        for (int c = 0; c < POSE_CHANNELS; ++c)
            animation.keys[k].pose.*POSE_CHANNEL[c] = static_cast<float>(k) + static_cast<float>(c + 1) / 100.0f;
    }
    animation.keyCount = keys;
    return animation;
}

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorTest : public WorldTest {
protected:
    EditorTest() {
        auto scripted = std::make_unique<ScriptedInputDevice>();
        device = scripted.get();
        app().input->SetDevice(std::move(scripted));
        app().timeScale = 1.0;
        app().tickDt = 1.0 / 120.0;
        auto service = std::make_unique<ScriptedDialogService>();
        dialogs = service.get();
        SetDialogService(std::move(service));
    }
    ~EditorTest() override { SetDialogService(nullptr); }

    // Writes the animation in the writer's form and opens the editor on it.
    std::unique_ptr<AnimationEditorState> Open(const Animation& animation, const std::string& path = "edited.anm") {
        EXPECT_TRUE(SaveAnimationFile(path, animation));
        return OpenPath(path);
    }
    std::unique_ptr<AnimationEditorState> OpenPath(const std::string& path) {
        dialogs->File(path);
        app().stateChangePending = false;
        return std::make_unique<AnimationEditorState>(app());
    }

    // One tick with these codes down (mouse buttons through the mouse) and this motion.
    void Tick(AnimationEditorState& editor, std::initializer_list<int> down = {}, int dx = 0, int dy = 0) {
        device->keys = {};
        device->mouse.buttons = {};
        for (int code : down) {
            if (code == KEY_MOUSE_RIGHT) device->mouse.buttons[1] = 0x80;
            else device->keys[code] = 0x80;
        }
        device->mouse.lX = dx;
        device->mouse.lY = dy;
        app().input->Update();
        editor.Update();
    }
    // Presses and releases a key over two ticks.
    void Press(AnimationEditorState& editor, int code) {
        Tick(editor, {code});
        Tick(editor);
    }

    ScriptedInputDevice* device = nullptr;
    ScriptedDialogService* dialogs = nullptr;
};
