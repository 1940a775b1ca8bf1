/*
 * Lets the user edit one animation's key frames by keyboard, text box and mouse drag. Init opens
 * the file and sets `animation` only if it holds key frames; while it is null, the tick and both
 * draw methods do no editing or figure drawing. A tick handles the keys first, then steps the
 * physics and the skeleton, and applies the drag last, so the drag changes the key frame and
 * channel chosen in that same tick. Edits go straight into the skeleton's loaded animation and
 * reach a file only through Save in the Escape menu.
 */
#include "editors/animation_editor_state.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "app/application.h"
#include "app/editor_dialogs.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "core/number_text.h"
#include "input/input_system.h"
#include "physics/physics_world.h"
#include "platform/message_box.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"

// The lower limit is applied last, so a negative `last` still gives 0. With last = 11, "14" gives
// 11 and "-3" gives 0.
int ChooseIndex(const std::string& text, int last) { return std::max(0, std::min(ParseLeadingInt(text), last)); }

AnimationEditorState::AnimationEditorState(Application& app) : GameState(app) { Init(); }

AnimationEditorState::~AnimationEditorState() = default;

void AnimationEditorState::Init() {
    keyIndex = 0;
    valueIndex = 0;
    const std::string path = ShowOpenFileDialog(app, "ANM files (*.anm)", "*.anm");
    // Made before the path is tested, so `skeleton` is set after construction even when no file
    // was chosen.
    skeleton = std::make_unique<Skeleton>(app, phys::b2Vec2(kAnchorX, kAnchorY), kScale, kTexture,
                                          RagdollBody::kEditorGroup, nullptr);
    skeleton->body->EnablePartCollision(false);
    if (path.empty()) {
        app.RequestState(STATE_MAIN_MENU);
        return;
    }
    bmoveAll = false;
    fmoveAll = true;
    // The reader appends a still stand-in for a file it cannot read whole; the editor would have
    // nothing of the user's to edit, and saving it would overwrite the file with the stand-in.
    const bool read = skeleton->LoadAnimation(path);
    Animation& loaded = skeleton->animations.front();
    if (!read || loaded.placeholder || loaded.keys.empty()) {
        ShowMessageBox(app.window.get(), path + ": no key frames", "ERROR", MESSAGE_ICON_ERROR);
        app.RequestState(STATE_MAIN_MENU);
        return;
    }
    // Points into the skeleton's own animations without owning anything: it holds only while that
    // element stays in place.
    animation = &loaded;
    startPose = skeleton->body->pose;
    // A left-facing body's pose is mirrored, so what P pastes into a key frame is in the
    // right-facing form.
    if (!skeleton->body->FacingRight()) MirrorPose(startPose);
}

// Each channel is a pointer to a Pose member, so one expression reaches them all; the reference
// lets Drag write into the key frame itself. Needs a loaded animation and both indices in range.
float& AnimationEditorState::EditedValue() { return animation->keys[keyIndex].pose.*POSE_CHANNEL[valueIndex]; }

float AnimationEditorState::CurrentValue() const {
    return animation->keys[keyIndex].pose.*POSE_CHANNEL[valueIndex];
}

// The box starts empty, and an answer left empty reads as 0, which selects the first entry.
int AnimationEditorState::AskIndex(const char* caption, int last) {
    std::string text;
    ShowTextInputDialog(app, caption, text, kTextLimit);
    return ChooseIndex(text, last);
}

void AnimationEditorState::EscapeMenu() {
    // A dismissed menu gives -1, which matches neither branch, so editing simply goes on.
    const int choice = ShowPopupMenu(app, {"Save", "Quit"});
    if (choice == 0) {
        const std::string path = ShowSaveFileDialog(app, "ANM Files (*.anm)", "*.anm");
        if (!path.empty() && !skeleton->SaveAnimation(path))
            ShowMessageBox(app.window.get(), path + ": the animation could not be saved; the file is unchanged",
                           "ERROR", MESSAGE_ICON_ERROR);
    } else if (choice == 1) {
        app.RequestState(STATE_MAIN_MENU);
    }
}

void AnimationEditorState::Update() {
    // Without an animation the state has asked for the menu in its constructor, which the main
    // loop applies before any tick.
    if (!animation) return;
    const InputSystem& input = *app.input;
    const auto pressed = [&input](int code) { return input.GetKeyState(code) == KEY_PRESSED; };
    // At least 1, because Init turns away an animation without key frames and no key here adds or
    // removes one; n - 1 is therefore a valid index.
    const int n = KeyCount();

    if (pressed(KEY_ESCAPE)) EscapeMenu();
    if (pressed(ANIMKEY_S)) keyIndex = AskIndex("AnimKeyFrame", n - 1);
    if (pressed(ANIMKEY_B)) valueIndex = AskIndex("BodyPart (0-11)", kLastTypedChannel);
    if (pressed(ANIMKEY_M)) bmoveAll = !bmoveAll;
    if (pressed(ANIMKEY_F)) fmoveAll = !fmoveAll;
    if (pressed(ANIMKEY_P)) animation->keys[keyIndex].pose = startPose;
    if (pressed(ANIMKEY_PAD_PLUS) && valueIndex < POSE_CHANNELS - 1) ++valueIndex;
    if (pressed(ANIMKEY_PAD_MINUS) && valueIndex > 0) --valueIndex;
    // Key frames wrap round while channels stop at their ends: with n = 5, the right bracket goes
    // from 4 to 0 and the left one from 0 to 4. The && moves the index only on a press.
    if (pressed(ANIMKEY_BRACKET_RIGHT) && ++keyIndex >= n) keyIndex = 0;
    if (pressed(ANIMKEY_BRACKET_LEFT) && --keyIndex < 0) keyIndex = n - 1;

    // One tick advances the physics by ten ticks' time: a tickDt of 0.01 s makes a step of 0.1 s.
    app.physics->world->Step(static_cast<float>(app.tickDt * 10.0), 10, 10);
    skeleton->playing = fmoveAll ? 1 : 0;
    skeleton->Update();
    // Held: the next update samples exactly the key being edited.
    if (!fmoveAll) skeleton->mainTime = animation->keys[keyIndex].time;
    RagdollBody& body = *skeleton->body;
    body.rootPoint = body.rootOffset + phys::b2Vec2(kAnchorX, kAnchorY);
    Drag();
}

// A right drag changes the value by dx x |dx| x 0.0001: finely when slow, coarsely when fast. A
// release at this tick still counts, the button having been down at the previous one.
void AnimationEditorState::Drag() {
    const KeyState right = app.input->GetKeyState(KEY_MOUSE_RIGHT);
    const int64_t dx = app.input->mouseState.lX;
    if (right == KEY_UP || right == KEY_INVALID || dx == 0) return;
    // 64-bit arithmetic keeps the square of a 32-bit movement from overflowing. A dx of 10 adds
    // 0.01 to the value, a dx of -100 takes 1 from it.
    const int64_t signedSquare = dx * (dx < 0 ? -dx : dx);
    EditedValue() += static_cast<float>(static_cast<double>(signedSquare) * kDragFactor);
}

void AnimationEditorState::Draw() {
    Renderer& renderer = *app.renderer;
    // The centre is the anchor in pixels: at 0.05 m a pixel, 16 m is 320 and 12 m is 240. A moved
    // anchor needs this changed too.
    renderer.SetWorldCameraCenter(320.0f, 240.0f);
    renderer.SetWorldViewSize(128.0f, 96.0f);
    if (!animation) return;
    skeleton->Render();
    renderer.DrawLine(0.0f, 272.0f, 640.0f, 272.0f);
}

AnimationEditorText AnimationEditorState::OverlayText() const {
    AnimationEditorText text;
    if (!animation) return text;
    const float value = CurrentValue();
    // "%f" of the value, whatever the C locale says about decimal commas.
    char number[64];
    // The longest float in this form takes 47 characters (sign, 39 digits, point, 6 decimals), so
    // the buffer cannot run out and the error code needs no test.
    const auto written = std::to_chars(number, number + sizeof number, static_cast<double>(value),
                                       std::chars_format::fixed, 6);
    // Key frame 2, channel 5 and value 0.25 with the starting switches read
    // "2|5|0.250000|bmove_all:false|fmove_all:true".
    text.status = std::to_string(keyIndex) + '|' + std::to_string(valueIndex) + '|' +
                  std::string(number, written.ptr) + (bmoveAll ? "|bmove_all:true" : "|bmove_all:false") +
                  (fmoveAll ? "|fmove_all:true" : "|fmove_all:false");
    text.channel = POSE_CHANNEL_NAME[valueIndex];
    return text;
}

void AnimationEditorState::DrawOverlay() {
    if (!animation) return;
    Font* font = app.renderer->UsableDefaultFont();
    if (!font) return;
    const AnimationEditorText text = OverlayText();
    font->DrawString(kStatusColour, text.status, 0.0f, 320.0f);
    font->DrawString(kChannelColour, text.channel, 0.0f, 340.0f);
}
