/*
 * Plays a compiled script against a clock that moves by one tick per Update. Activate runs the
 * start commands, locks the player and rewinds the clock; Update then runs due commands, ages
 * speech, places bodies from their tracks and advances time. Passing the duration runs the end
 * commands and unlocks the player. Commands reach characters by name when they run, while tracks
 * use the characters found at compile time. Render draws the speech lines that commands have
 * queued.
 */
#include "cutscene/cutscene.h"

#include <cmath>

#include "app/application.h"
#include "characters/character_model.h"
#include "characters/player.h"
#include "characters/ragdoll_body.h"
#include "characters/skeleton.h"
#include "core/key_value_text.h"
#include "core/number_text.h"
#include "render/font.h"
#include "render/render_resource.h"
#include "render/renderer.h"
#include "render/text_layout.h"
#include "world/entity_manager.h"

namespace {

RagdollBody* RagdollOf(Character* character) {
    if (!character || !character->model || !character->model->skeleton) return nullptr;
    return character->model->skeleton->body.get();
}

// Places a body as a key frame says and stops it (its spin is left alone).
void Place(Character* character, const CutsceneKeyFrame& frame) {
    if (!character || !character->body) return;
    const phys::b2Mat22& r = frame.transform.R;
    // The first column of a rotation matrix is (cos, sin), so atan2 gives back the angle.
    character->body->SetXForm(frame.transform.position, std::atan2(r.col1.y, r.col1.x));
    // Otherwise speed gathered between ticks would carry the body off its track.
    character->body->SetLinearVelocity(phys::b2Vec2(0.0f, 0.0f));
}

bool Param(const std::string& text, const char* key, std::string& value) { return FindScriptParam(text, key, value); }

}  // namespace

Character* FindCutsceneCharacter(const EntityManager& manager, const std::string& name) {
    Entity* entity = manager.FindByName(name);
    // This type test is what makes the cast below valid, and also the cast in
    // ApplyCharacterTracks, whose entities come from this lookup.
    if (!entity || (entity->type != ENTITY_PLAYER && entity->type != ENTITY_ENEMY)) return nullptr;
    return static_cast<Character*>(entity);
}

Cutscene::Cutscene(Application& app, EntityManager& manager_, const std::string& name_, const std::string& scriptPath)
    : Entity(app), levelManager(manager_) {
    name = name_;
    type = ENTITY_GENERIC;
    player = static_cast<Player*>(levelManager.FindByType(ENTITY_PLAYER));
    CutsceneScript read = ReadCutsceneScript(scriptPath);
    duration = read.duration;
    loaded = read.loaded;
    commands = read.commands;
    // What was read before a bad line is compiled too; such a script only may not be played.
    script = CompileCutscene(read, [this](const std::string& characterName) -> Entity* {
        return FindCutsceneCharacter(levelManager, characterName);
    });
    compiled = true;
}

bool Cutscene::Activate(Entity* source) {
    (void)source;
    if (!loaded) ShowFatalError(app, "script wasn't loaded");
    if (!compiled) ShowFatalError(app, "script wasn't compiled");
    RunCommands(script.startCommands);
    if (player) player->diveAngle = 0;
    LockPlayer(true);
    now = 0.0f;
    // Any value below zero works: the first window must open before 0, or commands timed at
    // exactly 0 would fail the strict comparison in Update and be skipped.
    previous = -0.5f;
    playing = true;
    return true;
}

void Cutscene::LockPlayer(bool locked) {
    if (!player) return;
    player->controlLock = locked;
    player->weaponLock = locked;
    if (!player->model) return;
    // Only this one bit is changed, so the model's other flags survive the scene.
    if (locked) player->model->flags |= MODEL_SCRIPTED;
    else player->model->flags &= ~uint32_t(MODEL_SCRIPTED);
}

void Cutscene::Update() {
    if (!playing) return;
    // Open at the start and closed at the end, the windows of successive ticks join without
    // overlap, so a command on a boundary runs once.
    for (const CutsceneCommand& command : script.timedCommands)
        if (previous < command.time && command.time <= now) Run(command);
    const float dt = static_cast<float>(app.tickDt);
    for (SpeechLine& line : speechLines) line.secondsLeft -= dt;
    std::erase_if(speechLines, [](const SpeechLine& line) { return line.secondsLeft <= 0.0f; });
    // Tracks are sampled before the clock advances, so bodies are placed for the same moment as
    // the commands just run.
    ApplyPlayerTrack();
    ApplyCharacterTracks();
    previous = now;
    now += dt;
    // Tests the moment just played, not the next one, so the tracks are sampled at or past the
    // duration before the scene ends. With a duration of 1 and ticks of 0.25, the fifth update
    // ends it.
    if (previous >= duration) {
        RunCommands(script.endCommands);
        LockPlayer(false);
        playing = false;
    }
}

// The track must not be empty, which both callers check, and its frames are expected in ascending
// time.
CutsceneKeyFrame Cutscene::SampleTrack(const CutsceneTrack& track) const {
    size_t p = 0;
    while (p + 1 < track.size() && track[p + 1].time <= now) ++p;
    // Holds the last frame after the track's end and the first frame before its start.
    if (p + 1 == track.size() || now <= track[p].time) return track[p];
    const CutsceneKeyFrame& a = track[p];
    const CutsceneKeyFrame& b = track[p + 1];
    // The divisor is above zero, since a.time < now < b.time here, even when other frames share a
    // time. Frames at 1 and 3 with the clock at 1.5 give 0.25.
    return InterpolateKeyFrame(a, b, (now - a.time) / (b.time - a.time));
}

void Cutscene::ApplyPlayerTrack() {
    if (!player || script.playerTrack.empty()) return;
    Place(player, SampleTrack(script.playerTrack));
}

void Cutscene::ApplyCharacterTracks() {
    // The map keeps its names in ascending order.
    for (const auto& [characterName, track] : script.characterTracks) {
        if (track.empty()) continue;
        const auto found = script.characters.find(characterName);
        if (found == script.characters.end()) continue;
        Place(static_cast<Character*>(found->second), SampleTrack(track));
    }
}

void Cutscene::RunCommands(const std::vector<CutsceneCommand>& list) {
    for (const CutsceneCommand& command : list) Run(command);
}

void Cutscene::Run(const CutsceneCommand& command) {
    const std::string& text = command.parameters;
    Character* target = nullptr;
    // The first switch finds who is addressed and the second acts, so player and character forms
    // of a command share one body.
    switch (command.opcode) {
    case OP_PLAYER_SET_ANIM:
    case OP_PLAYER_SET_DIR:
    case OP_PLAYER_SET_GOD:
    case OP_PLAYER_SET_HEALTH:
    case OP_PLAYER_SPEAK: target = player; break;
    case OP_CHARACTER_SET_ANIM:
    case OP_CHARACTER_SET_DIR:
    case OP_CHARACTER_SET_GOD:
    case OP_CHARACTER_KILL:
    case OP_CHARACTER_SET_HEALTH:
    case OP_CHARACTER_SPEAK: {
        std::string characterName;
        // Looked up at each run, so a name that matches no character simply makes the command do
        // nothing.
        if (Param(text, "name", characterName)) target = FindCutsceneCharacter(levelManager, characterName);
        break;
    }
    default: return;  // moves work through the tracks; the speed-up does nothing
    }
    if (!target) return;
    std::string value;
    switch (command.opcode) {
    case OP_PLAYER_SET_ANIM:
    case OP_CHARACTER_SET_ANIM:
        if (Param(text, "anim_name", value) && target->model) target->model->Play(value);
        break;
    case OP_PLAYER_SET_DIR:
    case OP_CHARACTER_SET_DIR:
        if (Param(text, "dir", value)) {
            // Any nonzero number counts as true; text without a leading number reads as 0.
            target->facing = ParseLeadingInt(value) != 0;
            // The ragdoll keeps its own facing, so both are set together.
            if (RagdollBody* ragdoll = RagdollOf(target)) ragdoll->SetFacing(target->facing != 0);
        }
        break;
    case OP_PLAYER_SET_GOD:
    case OP_CHARACTER_SET_GOD: target->godMode = 1; break;
    case OP_CHARACTER_KILL: target->Die(); break;
    case OP_PLAYER_SET_HEALTH:
    case OP_CHARACTER_SET_HEALTH:
        if (Param(text, "health", value)) target->health = ScriptNumber(value);
        break;
    case OP_PLAYER_SPEAK:
    case OP_CHARACTER_SPEAK: {
        std::string spoken;
        if (!Param(text, "text", spoken)) break;
        // Param leaves the string untouched when the key is absent, so this default stands unless
        // the script gives a time.
        std::string seconds = cutscene::DEFAULT_SPEECH_SECONDS;
        Param(text, "time", seconds);
        // The line keeps a plain pointer to its speaker, which Render follows, so the character
        // has to outlive the line.
        speechLines.push_back({spoken, ScriptNumber(seconds), target});
        break;
    }
    default: break;
    }
}

void Cutscene::Render() {
    if (speechLines.empty()) return;
    Renderer& renderer = *app.renderer;
    Font* font = renderer.UsableDefaultFont();
    if (!font) return;
    for (const SpeechLine& line : speechLines) {
        RagdollBody* ragdoll = RagdollOf(line.speaker);
        // A speaker without a ragdoll or a head part has no place to hang the text, so the line is
        // skipped but stays queued.
        if (!ragdoll || !ragdoll->parts[ragdoll::PART_INDEX_HEAD]) continue;
        const phys::b2Vec2 head = ragdoll->parts[ragdoll::PART_INDEX_HEAD]->GetPosition();
        const float hx = head.x * cutscene::PIXELS_PER_METRE, hy = head.y * cutscene::PIXELS_PER_METRE;
        FloatRect box;
        box.left = hx - cutscene::SPEECH_HALF_WIDTH;
        box.right = hx + cutscene::SPEECH_HALF_WIDTH;
        // y grows downward, so the box lies above the head and bottom-aligned text grows upward
        // from it. A head at (10, 15) metres is at (200, 300) pixels, giving a box from 100 to 300
        // across and 92 to 292 down.
        box.bottom = hy - cutscene::SPEECH_BOTTOM_ABOVE_HEAD;
        box.top = box.bottom - cutscene::SPEECH_HEIGHT;
        font->DrawTextInRect(line.text, cutscene::SPEECH_COLOUR, TEXT_ALIGN_BOTTOM | TEXT_CENTER_X, box);
    }
}
