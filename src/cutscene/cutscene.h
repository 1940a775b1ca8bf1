#pragma once

// A scripted scene inside a level. A trigger activates it: the player's controls are taken, the
// script's start commands run, then every tick the commands whose time has come, the player and
// named characters follow their key-frame tracks, and speech lines age over the speakers' heads;
// once the clock has passed the duration the end commands run and the controls come back.
//
// The script is read and compiled when the cutscene is built, so the player and every character
// a move command names must already be in the level (earlier in the entity file). Without a
// player, every player command, the player track and the locks do nothing.

#include <string>
#include <vector>

#include "cutscene/cutscene_compiler.h"
#include "cutscene/cutscene_script.h"
#include "world/entity.h"

class Character;
class Player;

// Speech colour and the box a line is laid out in, pixels relative to the speaker's head.
namespace cutscene {
constexpr uint32_t SPEECH_COLOUR = 0xFFB4D2C8;
constexpr float SPEECH_HALF_WIDTH = 100.0f;
constexpr float SPEECH_BOTTOM_ABOVE_HEAD = 8.0f;
constexpr float SPEECH_HEIGHT = 200.0f;
constexpr float PIXELS_PER_METRE = 20.0f;
constexpr const char* DEFAULT_SPEECH_SECONDS = "5";
}  // namespace cutscene

struct SpeechLine {
    std::string text;
    float secondsLeft = 0.0f;  // game seconds
    Character* speaker = nullptr;
};

// The character (player or enemy) of a name in the manager, or none.
Character* FindCutsceneCharacter(const EntityManager& manager, const std::string& name);

class Cutscene : public Entity {
public:
    // Reads and compiles the script at `scriptPath`; the player is the manager's first player.
    Cutscene(Application& app, EntityManager& manager, const std::string& name, const std::string& scriptPath);

    // While playing: the commands of the window (previous, now], speech ageing, the tracks, the
    // clock, and the end.
    void Update() override;
    // The speech lines over their speakers' heads (also when not playing).
    void Render() override;
    // Starts the scene from its beginning (also while it plays); a script that did not load or
    // compile is a fatal error. Always true.
    bool Activate(Entity* source) override;

    void RunCommands(const std::vector<CutsceneCommand>& list);
    // The track's placement at the clock `now`.
    CutsceneKeyFrame SampleTrack(const CutsceneTrack& track) const;
    void ApplyPlayerTrack();
    void ApplyCharacterTracks();

    EntityManager& levelManager;
    Player* player = nullptr;
    float now = 0.0f, previous = 0.0f, duration = 0.0f;
    bool playing = false;
    std::vector<SpeechLine> speechLines;
    std::vector<CutsceneCommand> commands;
    CompiledCutscene script;  // tracks, characters and the three command lists
    bool loaded = false;
    bool compiled = false;

private:
    void Run(const CutsceneCommand& command);
    // The player's or character's locks and scripted model, together.
    void LockPlayer(bool locked);
};
