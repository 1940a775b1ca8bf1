#pragma once

// The animation editor in a whole application: the real renderer on the offscreen driver, the
// real physics world, the sound system without a device, a scripted keyboard and mouse, scripted
// answers to the editor's dialogs, captured message boxes and fixture ".anm" files written by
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
#include "editors/animation_editor_dialogs.h"
#include "editors/animation_editor_state.h"
#include "input/input_system.h"
#include "input/scripted_input_device.h"
#include "world/world_fixture.h"

// Answers the editor's questions from queues and logs every question; an empty queue answers
// as a cancelled dialog.
struct ScriptedDialogs {
    ScriptedDialogs() {
        EditorDialogs d;
        d.openFile = [this](const std::string& description, const std::string& pattern) {
            log.push_back("open " + description + " " + pattern);
            return Next(openAnswers, std::string());
        };
        d.saveFile = [this](const std::string& description, const std::string& pattern) {
            log.push_back("save " + description + " " + pattern);
            return Next(saveAnswers, std::string());
        };
        d.popupMenu = [this](const MainWindow*, const std::vector<std::string>& items) {
            std::string line = "popup";
            for (const std::string& item : items) line += " " + item;
            log.push_back(line);
            return Next(popupAnswers, -1);
        };
        d.textInput = [this](const std::string& caption, std::string& text, int limit) {
            log.push_back("text " + caption + " [" + text + "] " + std::to_string(limit));
            if (std::optional<std::string> answer = Next(textAnswers, std::optional<std::string>())) text = *answer;
        };
        SetEditorDialogs(d);
    }
    ~ScriptedDialogs() { SetEditorDialogs({}); }

    template <typename T>
    static T Next(std::deque<T>& queue, T none) {
        if (queue.empty()) return none;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }

    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAnswers;
    std::deque<int> popupAnswers;
    std::deque<std::optional<std::string>> textAnswers;  // nullopt: the box was closed
    std::vector<std::string> log;
};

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
    }

    // Writes the animation in the writer's form and opens the editor on it.
    std::unique_ptr<AnimationEditorState> Open(const Animation& animation, const std::string& path = "edited.anm") {
        EXPECT_TRUE(SaveAnimationFile(path, animation));
        return OpenPath(path);
    }
    std::unique_ptr<AnimationEditorState> OpenPath(const std::string& path) {
        dialogs.openAnswers.push_back(path);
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
    ScriptedDialogs dialogs;
};
