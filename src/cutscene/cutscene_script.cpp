#include "cutscene/cutscene_script.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "core/number_text.h"
#include "platform/data_file.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kWords[OP_COUNT] = {
    "time_set_speedup", "p_move",      "c_move",      "p_set_anim",   "c_set_anim",
    "p_set_dir",        "c_set_dir",   "p_set_god",   "c_set_god",    "c_kill",
    "p_set_health",     "c_set_health", "p_speak",    "c_speak",
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A look at the rest of the text that takes nothing from the stream. A stream whose read failed
// still has unread text: the failure is carried into the next round, which then reads the empty
// word.
bool OnlyWhitespaceRemains(std::istringstream& in, std::string_view text) {
    if (in.fail()) return false;
    const auto position = in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (position < 0) return true;
    for (size_t i = static_cast<size_t>(position); i < text.size(); ++i)
        if (!IsSpace(text[i])) return false;
    return true;
}

}  // namespace

const char* CutsceneOpcodeWord(CutsceneOpcode opcode) { return opcode < OP_COUNT ? kWords[opcode] : ""; }

std::optional<CutsceneOpcode> LookupCutsceneOpcode(std::string_view word) {
    for (int i = 0; i < OP_COUNT; ++i)
        if (word == kWords[i]) return static_cast<CutsceneOpcode>(i);
    ShowMessageBox(nullptr, "opcode \"" + std::string(word) + "\" is not supported!", CUTSCENE_MESSAGE_CAPTION,
                   MESSAGE_ICON_NONE);
    return std::nullopt;
}

CutsceneScript ParseCutsceneScript(std::string_view text) {
    CutsceneScript script;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    in >> script.duration;
    while (!OnlyWhitespaceRemains(in, text)) {
        if (in.peek() == '/') {
            in.ignore(1024, '\n');
            continue;
        }
        CutsceneCommand command;
        std::string word;
        in >> command.time;
        in >> std::setw(CUTSCENE_TEXT_LIMIT + 1) >> word;
        const std::optional<CutsceneOpcode> opcode = LookupCutsceneOpcode(word);
        if (!opcode) return script;
        command.opcode = *opcode;
        while (in.peek() == ' ') in.get();
        char line[CUTSCENE_TEXT_LIMIT + 1] = {};
        in.getline(line, sizeof line);
        // A command with no parameters on the file's last line leaves nothing to take; that is the
        // end of the file, not a failed read.
        if (in.fail() && in.eof() && in.gcount() == 0) in.clear(std::ios_base::eofbit);
        command.parameters = line;
        if (!command.parameters.empty() && command.parameters.back() == '\r') command.parameters.pop_back();
        script.commands.push_back(std::move(command));
    }
    script.loaded = true;
    return script;
}

CutsceneScript ReadCutsceneScript(const std::string& path) {
    std::string text;
    if (ReadDataFile(path, MAX_CUTSCENE_SCRIPT_BYTES, text) != DATA_FILE_OK) return ParseCutsceneScript("");
    return ParseCutsceneScript(text);
}

float ScriptNumber(std::string_view text) {
    const float value = ParseLeadingFloat(text);
    return std::isfinite(value) ? value : 0.0f;
}
