/*
 * Compiles small cutscene scripts and checks where each command ends up. The text first goes
 * through the real parser, then the compiler sorts moves into key frame tracks and the other
 * commands into start, timed and end lists. Errors arrive as message boxes, which the fixture
 * collects in order. The last test needs no script: it blends pairs of key frames directly.
 */
#include "cutscene/cutscene_compiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace {

class CutsceneCompile : public testing::Test {
protected:
    CutsceneCompile() {
        // The handler holds this fixture's address, so the destructor has to take it off again.
        // Caption and icon are checked here for each box, which leaves the tests to compare only
        // the texts.
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, MessageBoxIcon icon) {
            EXPECT_EQ(caption, "Cutscene script error");
            EXPECT_EQ(icon, MESSAGE_ICON_ERROR);
            boxes.push_back(text);
        });
    }
    ~CutsceneCompile() override { SetMessageBoxHandler({}); }

    // The compiler only keeps what the lookup gives; it never looks inside.
    CompiledCutscene Compile(const std::string& text) {
        const CutsceneScript script = ParseCutsceneScript(text);
        EXPECT_TRUE(script.loaded) << text;
        // Only guard_1 is known; any other name gives null, which is how the tests reach the error
        // for an entity that can't be found.
        return CompileCutscene(script, [this](const std::string& name) { return name == "guard_1" ? guard : nullptr; });
    }

    int guardStorage = 0;
    // The address of an int serves as a unique pointer value. It may be compared but never
    // dereferenced.
    Entity* guard = reinterpret_cast<Entity*>(&guardStorage);
    std::vector<std::string> boxes;
};

// The first column is (cos, sin), so atan2 gives the angle back, between -180 and 180 degrees.
float Degrees(const phys::b2Mat22& r) { return std::atan2(r.col1.y, r.col1.x) / CUTSCENE_DEGREE_RADIANS; }

CutsceneKeyFrame FrameAt(float degrees) {
    CutsceneKeyFrame frame;
    frame.transform.R.Set(degrees * CUTSCENE_DEGREE_RADIANS);
    return frame;
}

}  // namespace

TEST_F(CutsceneCompile, MoveValuesCarryOverAndSpecialTimesBecomeTrackTimes) {
    // Positions are divided by 20: pos_x 100 gives 5. The guard's move sets only pos_x, so y = 10
    // and 90 degrees carry over from the player's move before it. Time -1 becomes 0 and -2 becomes
    // the duration, 8. Of two equal keys the last counts: pos_y 60 gives 3, and the empty second
    // name in the last line replaces guard_1.
    const CompiledCutscene c = Compile(
        "8\n"
        "-1 p_move pos_x#100#pos_y#200#angle#90\n"
        "2 c_move name#guard_1#pos_x#300\n"
        "-2 p_move angle#45#pos_y#40#pos_y#60\n"
        "-3 p_move\n"
        "1 c_move pos_x#1\n"
        "1 c_move name#nobody\n"
        "1 c_move name#guard_1#name#\n");
    struct Row {
        const CutsceneKeyFrame& frame;
        float x, y, degrees, time;
    };
    ASSERT_EQ(c.playerTrack.size(), 3u);
    ASSERT_EQ(c.characterTracks.size(), 1u);
    ASSERT_EQ(c.characterTracks.at("guard_1").size(), 1u);
    // The frame at -3 is reported as invalid yet stays in the track with its time unchanged.
    // Tracks keep file order.
    const Row rows[] = {
        {c.playerTrack[0], 5, 10, 90, 0},
        {c.characterTracks.at("guard_1")[0], 15, 10, 90, 2},
        {c.playerTrack[1], 15, 3, 45, 8},
        {c.playerTrack[2], 15, 3, 45, -3},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(row.frame.transform.position.x, row.x, 1e-5f);
        EXPECT_NEAR(row.frame.transform.position.y, row.y, 1e-5f);
        EXPECT_NEAR(Degrees(row.frame.transform.R), row.degrees, 1e-3f);
        EXPECT_EQ(row.frame.time, row.time);
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"invalid time value", "name missing", "can't find entity with the name",
                                               "can't find entity with the name"}));
    EXPECT_EQ(c.characters.at("guard_1"), guard);
    // A name that was not found keeps its entry with a null pointer, so at() does not throw here.
    EXPECT_EQ(c.characters.at("nobody"), nullptr);
    EXPECT_TRUE(c.timedCommands.empty() && c.startCommands.empty() && c.endCommands.empty());
}

TEST_F(CutsceneCompile, OtherCommandsGoToTheirListInFileOrder) {
    const CompiledCutscene c = Compile(
        "3\n0 p_set_god\n-2 p_speak text#bye\n-1 p_set_dir dir#1\n2 c_kill name#a\n-0.5 p_set_god\n"
        "-1 time_set_speedup\n0 p_move pos_x#1\n");
    auto opcodes = [](const std::vector<CutsceneCommand>& list) {
        std::vector<CutsceneOpcode> out;
        for (const CutsceneCommand& command : list) out.push_back(command.opcode);
        return out;
    };
    // The command at -0.5 is reported and lands in no list, unlike a move with a bad time. c_kill
    // with the unknown name a gives no box at compile time.
    EXPECT_EQ(opcodes(c.timedCommands), (std::vector<CutsceneOpcode>{OP_PLAYER_SET_GOD, OP_CHARACTER_KILL}));
    EXPECT_EQ(opcodes(c.startCommands), (std::vector<CutsceneOpcode>{OP_PLAYER_SET_DIR, OP_TIME_SET_SPEEDUP}));
    EXPECT_EQ(opcodes(c.endCommands), (std::vector<CutsceneOpcode>{OP_PLAYER_SPEAK}));
    EXPECT_EQ(c.endCommands[0].parameters, "text#bye");
    EXPECT_EQ(boxes, (std::vector<std::string>{"invalid time value"}));
    EXPECT_EQ(c.playerTrack.size(), 1u);
}

TEST(CutsceneInterpolation, PositionAlongTheLineRotationAlongTheShorterArc) {
    struct Row {
        float from, to, f, expected;
    };
    // From 350 to 10 the short way passes through 0. Exactly half a turn has no shorter side, so
    // the rotation jumps: the start angle at 0.25, the end angle from 0.5 on.
    const Row rows[] = {
        {0, 90, 0.5f, 45}, {30, 30, 0.7f, 30}, {350, 10, 0.5f, 0}, {0, 90, 0, 0}, {0, 90, 1, 90},
        {0, 180, 0.25f, 0}, {0, 180, 0.5f, 180}, {0, 180, 0.9f, 180},
    };
    for (const Row& row : rows) {
        const CutsceneKeyFrame out = InterpolateKeyFrame(FrameAt(row.from), FrameAt(row.to), row.f);
        const float degrees = Degrees(out.transform.R);
        // The remainder folds the difference into -180..180, so 180 and -180 count as the same
        // angle.
        EXPECT_NEAR(std::remainder(degrees - row.expected, 360.0f), 0.0f, 1e-2f) << row.from << " " << row.to;
        EXPECT_EQ(out.transform.R.col2.x, -out.transform.R.col1.y);
        EXPECT_EQ(out.transform.R.col2.y, out.transform.R.col1.x);
    }
    // Nearly half a turn still has a short arc; every sample is a finite unit rotation.
    for (float to : {179.9f, 180.0f, -180.0f, 179.9999f})
        for (float f = 0; f <= 1.0f; f += 0.125f) {
            // Two opposite directions average to almost (0, 0), which has no usable length to
            // divide by; f = 0.5 comes closest to that. Steps of 0.125 are exact in binary, so f =
            // 1 is reached too.
            const phys::b2Vec2 c = InterpolateKeyFrame(FrameAt(0), FrameAt(to), f).transform.R.col1;
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << to << " at " << f;
            EXPECT_NEAR(c.x * c.x + c.y * c.y, 1.0f, 1e-3f) << to << " at " << f;
        }
    CutsceneKeyFrame a, b;
    a.transform.position.Set(1, 2);
    b.transform.position.Set(3, -2);
    const phys::b2Vec2 p = InterpolateKeyFrame(a, b, 0.25f).transform.position;
    // x = 1 + 0.25 * (3 - 1) = 1.5 and y = 2 + 0.25 * (-2 - 2) = 1.
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
}
