#include "cutscene/cutscene_compiler.h"

#include <algorithm>
#include <cmath>

#include "core/key_value_text.h"
#include "platform/message_box.h"

namespace {

// Below this sin w the two rotations are taken as half a turn apart (or equal).
constexpr double kHalfTurnSine = 1e-6;

void ShowCompileError(const char* text) {
    ShowMessageBox(nullptr, text, CUTSCENE_MESSAGE_CAPTION, MESSAGE_ICON_ERROR);
}

}  // namespace

CompiledCutscene CompileCutscene(const CutsceneScript& script, const CutsceneCharacterLookup& findCharacter) {
    CompiledCutscene out;
    // What a move command leaves out, it takes from the one before (player and characters share).
    float x = 0.0f, y = 0.0f;
    phys::b2Mat22 rotation(0.0f);
    for (const CutsceneCommand& command : script.commands) {
        const bool playerMove = command.opcode == OP_PLAYER_MOVE;
        if (!playerMove && command.opcode != OP_CHARACTER_MOVE) continue;
        CutsceneKeyFrame frame;
        frame.time = command.time;
        if (command.time == CUTSCENE_TIME_START) frame.time = 0.0f;
        else if (command.time == CUTSCENE_TIME_END) frame.time = script.duration;
        else if (command.time < 0.0f) ShowCompileError("invalid time value");
        const std::vector<std::string> pieces = SplitKeyValues(command.parameters);
        std::string name;
        bool named = false;
        for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
            const std::string& key = pieces[i];
            const std::string& value = pieces[i + 1];
            if (key == "pos_x") x = ScriptNumber(value) * CUTSCENE_PIXEL_METRES;
            else if (key == "pos_y") y = ScriptNumber(value) * CUTSCENE_PIXEL_METRES;
            else if (key == "angle") rotation.Set(ScriptNumber(value) * CUTSCENE_DEGREE_RADIANS);
            else if (key == "name" && !playerMove) {
                name = value;
                named = true;
            }
        }
        frame.transform.position.Set(x, y);
        frame.transform.R = rotation;
        if (playerMove) {
            out.playerTrack.push_back(frame);
            continue;
        }
        if (!named) {
            ShowCompileError("name missing");
            continue;
        }
        Entity* character = findCharacter ? findCharacter(name) : nullptr;
        out.characters[name] = character;
        if (!character) {
            ShowCompileError("can't find entity with the name");
            continue;
        }
        out.characterTracks[name].push_back(frame);
    }
    for (const CutsceneCommand& command : script.commands) {
        if (command.opcode == OP_PLAYER_MOVE || command.opcode == OP_CHARACTER_MOVE) continue;
        if (command.time >= 0.0f) out.timedCommands.push_back(command);
        else if (command.time == CUTSCENE_TIME_START) out.startCommands.push_back(command);
        else if (command.time == CUTSCENE_TIME_END) out.endCommands.push_back(command);
        else ShowCompileError("invalid time value");
    }
    return out;
}

CutsceneKeyFrame InterpolateKeyFrame(const CutsceneKeyFrame& a, const CutsceneKeyFrame& b, float f) {
    CutsceneKeyFrame out;
    out.time = a.time + (b.time - a.time) * f;
    const phys::b2Vec2& pa = a.transform.position;
    const phys::b2Vec2& pb = b.transform.position;
    out.transform.position.Set(pa.x + (pb.x - pa.x) * f, pa.y + (pb.y - pa.y) * f);
    const phys::b2Vec2& ca = a.transform.R.col1;
    const phys::b2Vec2& cb = b.transform.R.col1;
    // The arc between the two first columns, in double from their dot and cross products: the
    // arccosine of a float dot product alone is too coarse near half a turn, where sin w is small.
    const double d = std::clamp(double(ca.x) * cb.x + double(ca.y) * cb.y, -1.0, 1.0);
    const double cross = double(ca.x) * cb.y - double(ca.y) * cb.x;
    const double w = std::atan2(std::fabs(cross), d);
    const double sinW = std::sin(w);
    phys::b2Vec2 column = ca;
    if (w == 0.0) {
        column = ca;
    } else if (sinW < kHalfTurnSine) {
        // Half a turn apart: no shorter arc to follow, so hold one end and then the other.
        column = f < 0.5f ? ca : cb;
    } else {
        const double wa = std::sin((1.0 - f) * w) / sinW;
        const double wb = std::sin(f * w) / sinW;
        column.Set(float(wa * ca.x + wb * cb.x), float(wa * ca.y + wb * cb.y));
    }
    out.transform.R.col1 = column;
    out.transform.R.col2.Set(-column.y, column.x);
    return out;
}
