#pragma once

// A cutscene's script file: a duration in seconds, then one timed command per line
// ("time opcode key#value#..."), with "//" comment lines between commands. Free of the game's
// objects, so the tests and the fuzzer can use it alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The caption of every script and compile message.
inline constexpr const char* CUTSCENE_MESSAGE_CAPTION = "Cutscene script error";
// Command times with a meaning of their own: at activation, and when the cutscene ends.
inline constexpr float CUTSCENE_TIME_START = -1.0f;
inline constexpr float CUTSCENE_TIME_END = -2.0f;
// The longest opcode word and parameter text a line may hold.
inline constexpr size_t CUTSCENE_TEXT_LIMIT = 1023;
// A script larger than this is no script.
inline constexpr size_t MAX_CUTSCENE_SCRIPT_BYTES = 4u << 20;

// The opcodes in lookup order.
enum CutsceneOpcode {
    OP_TIME_SET_SPEEDUP,
    OP_PLAYER_MOVE,
    OP_CHARACTER_MOVE,
    OP_PLAYER_SET_ANIM,
    OP_CHARACTER_SET_ANIM,
    OP_PLAYER_SET_DIR,
    OP_CHARACTER_SET_DIR,
    OP_PLAYER_SET_GOD,
    OP_CHARACTER_SET_GOD,
    OP_CHARACTER_KILL,
    OP_PLAYER_SET_HEALTH,
    OP_CHARACTER_SET_HEALTH,
    OP_PLAYER_SPEAK,
    OP_CHARACTER_SPEAK,
    OP_COUNT,
};

// The word of an opcode as scripts write it.
const char* CutsceneOpcodeWord(CutsceneOpcode opcode);

// The opcode whose word equals `word` exactly (case matters). None: the box
// `opcode "word" is not supported!` (no icon) is shown.
std::optional<CutsceneOpcode> LookupCutsceneOpcode(std::string_view word);

// One command line, in file order.
struct CutsceneCommand {
    float time = 0.0f;  // seconds; CUTSCENE_TIME_START / CUTSCENE_TIME_END have their own meaning
    CutsceneOpcode opcode = OP_TIME_SET_SPEEDUP;
    std::string parameters;  // key#value text, without the line end

    bool operator==(const CutsceneCommand&) const = default;
};

struct CutsceneScript {
    float duration = 0.0f;
    std::vector<CutsceneCommand> commands;  // what was read, also when reading stopped early
    bool loaded = false;                    // the whole file was read
};

// Reads a script's text. Reading stops at the first line whose opcode is not supported (the box
// above); an unreadable line, an empty text or a line past the length limit ends the same way,
// with the empty word.
CutsceneScript ParseCutsceneScript(std::string_view text);
// The same for the file at `path` (its text, read as a data file); one that cannot be read stops
// at once like an empty text.
CutsceneScript ReadCutsceneScript(const std::string& path);

// A script number: C-locale decimal text, leading part only; text that is no finite number is 0.
float ScriptNumber(std::string_view text);
