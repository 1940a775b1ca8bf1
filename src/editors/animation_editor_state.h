#pragma once

// State 3: the animation editor. One ".anm" animation is loaded into a player-looking skeleton
// standing in the middle of the world, five times closer than in play; the user steps through
// its key frames and channels, types or drags a key frame's values, plays the animation or holds
// it at a key frame, pastes the neutral pose, and saves the animation over an ".anm" file.

#include <memory>
#include <string>

#include "app/game_state.h"
#include "characters/animation.h"
#include "characters/pose.h"
#include "physics/box2d_math.h"

class Skeleton;

// DirectInput codes of the editor's keys.
enum AnimationEditorKey {
    ANIMKEY_S = 0x1F,            // choose the key frame
    ANIMKEY_B = 0x30,            // choose the channel
    ANIMKEY_M = 0x32,            // toggle bmove_all
    ANIMKEY_F = 0x21,            // hold or play
    ANIMKEY_P = 0x19,            // paste the start pose
    ANIMKEY_PAD_PLUS = 0x4E,     // next channel
    ANIMKEY_PAD_MINUS = 0x4A,    // previous channel
    ANIMKEY_BRACKET_RIGHT = 0x1B,  // next key frame
    ANIMKEY_BRACKET_LEFT = 0x1A,   // previous key frame
};

// The two lines the editor shows over the figure.
struct AnimationEditorText {
    std::string status;   // "key|channel|value|bmove_all:..|fmove_all:.."
    std::string channel;  // the current channel's name
};

// The integer a text box answered (an optional sign and the leading digits, 0 without any),
// limited to 0..last.
int ChooseIndex(const std::string& text, int last);

class AnimationEditorState : public GameState {
public:
    static constexpr float kAnchorX = 16.0f;  // metres: the world point (320, 240)
    static constexpr float kAnchorY = 12.0f;
    static constexpr float kScale = 3.2f;
    static constexpr const char* kTexture = "player/player_default_tex.png";
    static constexpr int kLastTypedChannel = 11;  // channels 12 and 13 only by the keypad
    static constexpr int kTextLimit = 16;
    static constexpr double kDragFactor = 0.0001;
    static constexpr uint32_t kStatusColour = 0xFFFF7F00u;
    static constexpr uint32_t kChannelColour = 0xFF3F7FBFu;

    explicit AnimationEditorState(Application& app);
    ~AnimationEditorState() override;

    void Update() override;
    void Draw() override;
    void DrawOverlay() override;

    AnimationEditorText OverlayText() const;
    // The value the status line shows and the drag changes: channel valueIndex of key keyIndex.
    float CurrentValue() const;

    std::unique_ptr<Skeleton> skeleton;
    // The skeleton's first animation, the one read from the file; null when none was opened.
    Animation* animation = nullptr;
    int keyIndex = 0;
    int valueIndex = 0;
    bool bmoveAll = false;
    bool fmoveAll = true;
    Pose startPose;

private:
    void Init();
    int KeyCount() const { return static_cast<int>(animation->keys.size()); }
    float& EditedValue();
    void EscapeMenu();
    int AskIndex(const char* caption, int last);
    void Drag();
};
