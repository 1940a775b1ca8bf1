/*
 * Feeds script texts to the parser and compares the duration, the commands and the message boxes
 * with what each text should give. A script is a duration followed by lines of time, opcode and
 * parameters. Reading ends at the first line that doesn't fit: the commands before it are kept,
 * the script counts as not loaded and one box is shown. Boxes are caught by an object that must
 * live across the call under test.
 */
#include "cutscene/cutscene_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace {

struct Box {
    std::string text;
    std::string caption;
    MessageBoxIcon icon;
};

// Every box shown while the object lives.
class CapturedBoxes {
public:
    CapturedBoxes() {
        // The handler keeps a pointer to this object, so the object has to stay where it was built
        // until its destructor removes the handler.
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, MessageBoxIcon icon) {
            boxes.push_back({text, caption, icon});
        });
    }
    ~CapturedBoxes() { SetMessageBoxHandler({}); }
    std::vector<Box> boxes;
};

// Argument order follows a script line: time, opcode, parameters.
CutsceneCommand Command(float time, CutsceneOpcode opcode, std::string parameters) {
    return {time, opcode, std::move(parameters)};
}

}  // namespace

TEST(CutsceneScript, ScriptsThatLoadGiveTheirExactCommands) {
    struct Row {
        const char* name;
        std::string text;
        float duration;
        std::vector<CutsceneCommand> commands;
    };
    // Parameters are kept as raw text, with their # separators; splitting them is not the parser's
    // work. A lone space after the opcode gives empty parameters. Comments are accepted after a
    // command, also several in a row. The 1023-character row is the longest parameter that still
    // fits.
    const Row rows[] = {
        {"blank lines before commands", "3\n\n\n0 p_set_god \n\n-1 p_speak text#hi#\n", 3,
         {Command(0, OP_PLAYER_SET_GOD, ""), Command(-1, OP_PLAYER_SPEAK, "text#hi#")}},
        {"a comment after a command, and one after that", "2.5\n1 p_set_god\n// a note\n//another\n2 c_kill name#a\n", 2.5f,
         {Command(1, OP_PLAYER_SET_GOD, ""), Command(2, OP_CHARACTER_KILL, "name#a")}},
        {"trailing newline and blank lines", "1\n-2 c_set_god name#x\n\n\n  \n", 1,
         {Command(-2, OP_CHARACTER_SET_GOD, "name#x")}},
        {"CRLF line ends", "4\r\n0.5 p_move pos_x#10#\r\n// c\r\n1 p_set_dir dir#0\r\n", 4,
         {Command(0.5f, OP_PLAYER_MOVE, "pos_x#10#"), Command(1, OP_PLAYER_SET_DIR, "dir#0")}},
        {"leading spaces dropped, trailing kept, tab kept", "1\n0 p_speak    text#a b  \n0 p_speak \ttext#c\n", 1,
         {Command(0, OP_PLAYER_SPEAK, "text#a b  "), Command(0, OP_PLAYER_SPEAK, "\ttext#c")}},
        {"every opcode, the last line without a line end", "9\n0 time_set_speedup\n0 c_move name#n\n0 p_set_anim a\n"
                                                          "0 c_set_anim\n0 c_set_dir\n0 p_set_health\n"
                                                          "0 c_set_health\n0 c_speak", 9,
         {Command(0, OP_TIME_SET_SPEEDUP, ""), Command(0, OP_CHARACTER_MOVE, "name#n"),
          Command(0, OP_PLAYER_SET_ANIM, "a"), Command(0, OP_CHARACTER_SET_ANIM, ""),
          Command(0, OP_CHARACTER_SET_DIR, ""), Command(0, OP_PLAYER_SET_HEALTH, ""),
          Command(0, OP_CHARACTER_SET_HEALTH, ""), Command(0, OP_CHARACTER_SPEAK, "")}},
        {"a duration alone", "6", 6, {}},
        {"a 1023-character parameter is whole", "1\n0 p_speak " + std::string(1023, 'p') + "\n", 1,
         {Command(0, OP_PLAYER_SPEAK, std::string(1023, 'p'))}},
    };
    for (const Row& row : rows) {
        // A fresh catcher for each row, so a box from one row can't fail the next.
        CapturedBoxes boxes;
        const CutsceneScript script = ParseCutsceneScript(row.text);
        EXPECT_TRUE(script.loaded) << row.name;
        EXPECT_EQ(script.duration, row.duration) << row.name;
        EXPECT_EQ(script.commands, row.commands) << row.name;
        // The message after << is evaluated only when the check fails, so boxes[0] is read only if
        // there is a box.
        EXPECT_TRUE(boxes.boxes.empty()) << row.name << ": " << boxes.boxes[0].text;
    }
}

TEST(CutsceneScript, ReadingStopsAtTheFirstBadLineWithOneBox) {
    struct Row {
        const char* name;
        std::string text;
        std::string box;
        std::vector<CutsceneCommand> commands;
    };
    const CutsceneCommand god = Command(0, OP_PLAYER_SET_GOD, "");
    // An empty opcode in the box means that reading failed before an opcode was found, as with a
    // time that is no number. Comments are skipped only directly after a command line and only
    // from the first column, so the first three rows fail. Line ends count as plain space between
    // time and opcode: in "0", "1 p_set_god" the 1 is taken as the opcode.
    const Row rows[] = {
        {"a comment right after the duration", "1\n// no\n0 p_set_god\n", "opcode \"\" is not supported!", {}},
        {"a comment after a blank line", "1\n0 p_set_god\n\n// no\n", "opcode \"\" is not supported!", {god}},
        {"an indented comment", "1\n0 p_set_god\n  // no\n", "opcode \"\" is not supported!", {god}},
        {"an unknown opcode", "1\n0 p_set_god\n1 p_fly x#1\n0 p_set_god\n", "opcode \"p_fly\" is not supported!", {god}},
        {"an opcode in another case", "1\n0 P_SET_GOD\n", "opcode \"P_SET_GOD\" is not supported!", {}},
        {"a time that is no number", "1\n0 p_set_god\nsoon p_set_god\n", "opcode \"\" is not supported!", {god}},
        {"a time that is not finite", "1\nnan p_set_god\n", "opcode \"\" is not supported!", {}},
        {"a time without opcode takes the next time", "1\n0\n1 p_set_god\n", "opcode \"1\" is not supported!", {}},
        {"a 1024-character parameter", "1\n0 p_speak " + std::string(1024, 'p') + "\n0 p_set_god\n",
         "opcode \"\" is not supported!", {Command(0, OP_PLAYER_SPEAK, std::string(1023, 'p'))}},
        {"a duration that is no number", "soon\n0 p_set_god\n", "opcode \"\" is not supported!", {}},
        {"an empty file", "", "opcode \"\" is not supported!", {}},
        {"a blank file", " \n\r\n", "opcode \"\" is not supported!", {}},
    };
    for (const Row& row : rows) {
        CapturedBoxes boxes;
        const CutsceneScript script = ParseCutsceneScript(row.text);
        EXPECT_FALSE(script.loaded) << row.name;
        // What was read before the bad line stays in the list, so callers have to look at loaded
        // and not at whether commands is empty. In the 1024-character row the cut-off command
        // itself is kept with 1023 characters, and the leftover p is then read as a time.
        EXPECT_EQ(script.commands, row.commands) << row.name;
        // Has to be an ASSERT, since the next lines read boxes[0].
        ASSERT_EQ(boxes.boxes.size(), 1u) << row.name;
        EXPECT_EQ(boxes.boxes[0].text, row.box) << row.name;
        EXPECT_EQ(boxes.boxes[0].caption, "Cutscene script error") << row.name;
        // The same caption as the compiler's errors, but without an icon.
        EXPECT_EQ(boxes.boxes[0].icon, MESSAGE_ICON_NONE) << row.name;
    }
}

TEST(CutsceneScript, AFileThatCannotBeReadIsNotLoaded) {
    CapturedBoxes boxes;
    // Both reads end as an empty text does: not loaded, with one box each.
    const CutsceneScript missing = ReadCutsceneScript("level/no_such_folder/intro.txt");
    const CutsceneScript folder = ReadCutsceneScript("level");
    EXPECT_FALSE(missing.loaded);
    EXPECT_FALSE(folder.loaded);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "opcode \"\" is not supported!");
}

TEST(CutsceneScript, NumbersAreFiniteDecimalText) {
    const struct {
        const char* text;
        float value;
    } rows[] = {{"12.5", 12.5f}, {"-3", -3}, {"7px", 7}, {"abc", 0}, {"nan", 0}, {"inf", 0}, {"1e999", 0}, {"0x10", 0}};
    for (const auto& row : rows) EXPECT_EQ(ScriptNumber(row.text), row.value) << row.text;
}
