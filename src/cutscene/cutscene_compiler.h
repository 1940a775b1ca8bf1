#pragma once

// Turns a script's command list into what a cutscene plays: key-frame tracks for the player and
// for named characters (from the move commands), and the other commands sorted into the lists run
// at activation, at their time and at the end. Problems are shown in boxes captioned
// CUTSCENE_MESSAGE_CAPTION; compiling goes on after each.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cutscene/cutscene_script.h"
#include "physics/box2d_math.h"

class Entity;

// Metres per script pixel and radians per script degree.
inline constexpr float CUTSCENE_PIXEL_METRES = 0.05f;
inline constexpr float CUTSCENE_DEGREE_RADIANS = 0.017453292f;

// A body placement at a time: position (m) and rotation, ready for the body's SetXForm.
struct CutsceneKeyFrame {
    phys::b2XForm transform;
    float time = 0.0f;  // seconds
};
using CutsceneTrack = std::vector<CutsceneKeyFrame>;

struct CompiledCutscene {
    CutsceneTrack playerTrack;
    std::map<std::string, CutsceneTrack> characterTracks;
    // The character each "c_move" name found, also when it found none.
    std::map<std::string, Entity*> characters;
    std::vector<CutsceneCommand> timedCommands;  // time >= 0
    std::vector<CutsceneCommand> startCommands;  // time -1
    std::vector<CutsceneCommand> endCommands;    // time -2
};

// The character (player or enemy) of a name, or none.
using CutsceneCharacterLookup = std::function<Entity*(const std::string& name)>;

// Both passes over the commands in file order: the move commands into tracks (x, y and angle a
// command leaves out carried over from the previous move command), then the others into the
// three lists.
CompiledCutscene CompileCutscene(const CutsceneScript& script, const CutsceneCharacterLookup& findCharacter);

// The placement a fraction `f` (0..1) of the way from `a` to `b`: position along the line, rotation
// along the shorter arc. Angles half a turn apart have no shorter arc: then a's rotation holds
// below f = 0.5 and b's from there on.
CutsceneKeyFrame InterpolateKeyFrame(const CutsceneKeyFrame& a, const CutsceneKeyFrame& b, float f);
