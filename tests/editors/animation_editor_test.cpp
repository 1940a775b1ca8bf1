// The animation editor's controls on a real skeleton in a real world: the text boxes, stepping
// through keys and channels, the right drag, the paste key, holding and playing, and the two
// lines over the figure.

#include <cmath>
#include <string>

#include "comma_locale.h"
#include "editors/animation_editor_fixture.h"

namespace {

// The tests write a numbered animation to a file, open the editor on it and feed it scripted input
// one tick at a time, then read the editor's fields, its skeleton or the overlay text. Dialog
// answers have to be queued before the tick whose key press opens the dialog. Tables of rows open
// a new editor for each row, so an edit made in one row cannot reach the next. SamePose compares
// floats exactly, which works because poses are expected to be copied or left alone, not computed
// again.
bool SamePose(const Pose& a, const Pose& b) {
    for (float Pose::*channel : POSE_CHANNEL)
        if (a.*channel != b.*channel) return false;
    return true;
}

}  // namespace

TEST_F(EditorTest, OpensTheChosenFileIntoAStillFigureThatCollidesWithNothing) {
    const Animation fixture = Numbered(3);
    auto editor = Open(fixture);
    EXPECT_FALSE(app().stateChangePending);
    ASSERT_NE(editor->animation, nullptr);
    // The editor points into the skeleton's own list instead of holding a copy, so an edited key
    // is the same key that the figure plays.
    ASSERT_EQ(editor->animation, &editor->skeleton->animations.front());
    EXPECT_EQ(editor->animation->keys.size(), 3u);
    // Channel 13 of key 2 holds 2 + 14 / 100 = 2.14. Exact equality asks that writing the file and
    // reading it back lose no bit of the float.
    EXPECT_EQ(editor->animation->keys[2].pose.ffoot, fixture.keys[2].pose.ffoot);
    EXPECT_EQ(dialogs->prompts, std::vector<std::string>{"Open ANM files (*.anm) *.anm"});
    EXPECT_EQ(editor->keyIndex, 0);
    EXPECT_EQ(editor->valueIndex, 0);
    EXPECT_FALSE(editor->bmoveAll);
    EXPECT_TRUE(editor->fmoveAll);
    EXPECT_TRUE(SamePose(editor->startPose, Pose{}));

    const RagdollBody& body = *editor->skeleton->body;
    for (phys::b2Body* part : body.parts) {
        const phys::b2FilterData filter = part->GetShapeList()->GetFilterData();
        // Under Box2D's default filter two shapes with the same negative group never collide, and
        // a category of 0 matches no mask, so the parts touch neither each other nor the world.
        EXPECT_EQ(filter.categoryBits, 0);
        EXPECT_EQ(filter.groupIndex, -123);
    }
    for (const BodyUserData& record : body.records) {
        EXPECT_EQ(record.parent, nullptr);
        EXPECT_EQ(record.owner, nullptr);
    }
    // Anchored at the world point (320, 240) whatever the parts do.
    for (int i = 0; i < 30; ++i) Tick(*editor);
    // The physics works in metres at 20 pixels each: 320 / 20 = 16 and 240 / 20 = 12. The thirty
    // ticks give the joints time to pull the root away if it were not held.
    EXPECT_FLOAT_EQ(body.rootPoint.x, 16.0f + body.rootOffset.x);
    EXPECT_FLOAT_EQ(body.rootPoint.y, 12.0f + body.rootOffset.y);
}

struct TextBoxRow {
    int key;                             // S or B
    std::optional<std::string> answer;   // nullopt: the box was closed
    // Only the index that belongs to the row's key is compared with these; the other one has to
    // stay at its starting 1.
    int expectedKey, expectedValue;
};

TEST_F(EditorTest, TextBoxesChooseTheKeyAndTheChannelWithinTheirRanges) {
    // An answer is read as far as it is a number and then clamped. With five keys, "99" and the
    // 25-digit number end at 4, "-3" at 0 and "3x" at 3, while "abc" and a closed box give 0. The
    // channel box stops at 11, as its caption says, although stepping reaches 13.
    const TextBoxRow rows[] = {
        {ANIMKEY_S, "99", 4, 0},
        {ANIMKEY_S, "-3", 0, 0},
        {ANIMKEY_S, "abc", 0, 0},
        {ANIMKEY_S, std::nullopt, 0, 0},
        {ANIMKEY_S, "+2", 2, 0},
        {ANIMKEY_S, "3x", 3, 0},
        {ANIMKEY_S, "1234567890123456789012345", 4, 0},
        {ANIMKEY_B, "12", 0, 11},
        {ANIMKEY_B, "-1", 0, 0},
        {ANIMKEY_B, "7", 0, 7},
    };
    for (const TextBoxRow& row : rows) {
        SCOPED_TRACE(row.answer.value_or("<closed>"));
        auto editor = Open(Numbered(5));
        editor->keyIndex = 1;  // every answer replaces what was chosen before
        editor->valueIndex = 1;
        // Opening the editor left its own file prompt in the list, which would spoil the exact
        // comparison below.
        dialogs->prompts.clear();
        if (row.answer) dialogs->Type(*row.answer);
        else dialogs->Cancel();
        Press(*editor, row.key);
        const std::string caption = row.key == ANIMKEY_S ? "AnimKeyFrame" : "BodyPart (0-11)";
        // One prompt after both of Press's ticks shows that the box opens once for a press and not
        // again on the release.
        EXPECT_EQ(dialogs->prompts, std::vector<std::string>{"text " + caption + " [] 16"});
        EXPECT_EQ(editor->keyIndex, row.key == ANIMKEY_S ? row.expectedKey : 1);
        EXPECT_EQ(editor->valueIndex, row.key == ANIMKEY_B ? row.expectedValue : 1);
    }
}

// `presses` and `after` run in parallel: the loop indexes `after` by press, so it needs at least
// as many entries.
struct NavigationRow {
    const char* what;
    int startKey, startValue;
    std::vector<int> presses;
    std::vector<std::pair<int, int>> after;  // key and value index after each press
};

TEST_F(EditorTest, KeysAndChannelsStepAndWrapAsTheirKeysSay) {
    // The brackets wrap around the five keys, 4 to 0 and 0 to 4. The keypad keys stop at the ends
    // instead, at channels 0 and 13, and M moves neither index.
    const NavigationRow rows[] = {
        {"] on the last key", 4, 0, {ANIMKEY_BRACKET_RIGHT, ANIMKEY_BRACKET_RIGHT}, {{0, 0}, {1, 0}}},
        {"[ on the first key", 0, 0, {ANIMKEY_BRACKET_LEFT, ANIMKEY_BRACKET_LEFT}, {{4, 0}, {3, 0}}},
        {"keypad + from 11", 0, 11, {ANIMKEY_PAD_PLUS, ANIMKEY_PAD_PLUS, ANIMKEY_PAD_PLUS}, {{0, 12}, {0, 13}, {0, 13}}},
        {"keypad - at 0", 2, 1, {ANIMKEY_PAD_MINUS, ANIMKEY_PAD_MINUS}, {{2, 0}, {2, 0}}},
        {"M", 3, 5, {ANIMKEY_M, ANIMKEY_M}, {{3, 5}, {3, 5}}},
    };
    for (const NavigationRow& row : rows) {
        SCOPED_TRACE(row.what);
        auto editor = Open(Numbered(5));
        editor->keyIndex = row.startKey;
        editor->valueIndex = row.startValue;
        for (size_t i = 0; i < row.presses.size(); ++i) {
            Press(*editor, row.presses[i]);
            EXPECT_EQ(editor->keyIndex, row.after[i].first) << "press " << i;
            EXPECT_EQ(editor->valueIndex, row.after[i].second) << "press " << i;
        }
    }
}

TEST_F(EditorTest, MChangesOnlyTheStatusText) {
    const Animation fixture = Numbered(3);
    auto a = Open(fixture, "a.anm");
    auto b = Open(fixture, "b.anm");
    Press(*a, ANIMKEY_M);
    // Press took two ticks on the first editor, so the second gets two idle ones. With equal
    // running time, any difference between them comes from M.
    Tick(*b);
    Tick(*b);
    EXPECT_TRUE(a->bmoveAll);
    EXPECT_EQ(a->OverlayText().status, "0|0|0.010000|bmove_all:true|fmove_all:true");
    EXPECT_EQ(b->OverlayText().status, "0|0|0.010000|bmove_all:false|fmove_all:true");
    EXPECT_TRUE(SamePose(a->skeleton->body->pose, b->skeleton->body->pose));
    EXPECT_EQ(a->skeleton->mainTime, b->skeleton->mainTime);
    for (size_t k = 0; k < fixture.keys.size(); ++k)
        EXPECT_TRUE(SamePose(a->animation->keys[k].pose, fixture.keys[k].pose));
}

// The first tick sends `downBefore` without motion, and the second sends `downNow` together with
// dx and dy, so a row can describe a press or a release during the motion.
struct DragRow {
    const char* what;
    bool downBefore, downNow;
    int dx, dy;
    float change;
};

TEST_F(EditorTest, ARightDragChangesTheValueBySignedSquareMotion) {
    // The change is dx times |dx| / 10000: 3 gives 9 / 10000 = 0.0009, -3 gives -0.0009 and 10
    // gives 0.01. The motion counts when the button is down at this tick or was at the one before;
    // dy never counts.
    const DragRow rows[] = {
        {"+3", true, true, 3, 0, 0.0009f},
        {"-3", true, true, -3, 0, -0.0009f},
        {"+10", true, true, 10, 0, 0.01f},
        {"pressed at this tick", false, true, 3, 0, 0.0009f},
        {"released at this tick", true, false, 3, 0, 0.0009f},
        {"vertical motion alone", true, true, 0, 7, 0.0f},
        {"button up at both ticks", false, false, 5, 0, 0.0f},
    };
    for (const DragRow& row : rows) {
        SCOPED_TRACE(row.what);
        auto editor = Open(Numbered(3));
        editor->keyIndex = 1;
        editor->valueIndex = 4;
        const float before = editor->CurrentValue();
        Tick(*editor, row.downBefore ? std::initializer_list<int>{KEY_MOUSE_RIGHT} : std::initializer_list<int>{});
        ASSERT_EQ(editor->CurrentValue(), before) << "no motion, no change";
        Tick(*editor, row.downNow ? std::initializer_list<int>{KEY_MOUSE_RIGHT} : std::initializer_list<int>{}, row.dx,
             row.dy);
        // The value starts at 1.05, where adding 0.0009 rounds by about 1e-7, so the tolerance
        // lies above the rounding and far below the smallest change.
        EXPECT_NEAR(editor->CurrentValue() - before, row.change, 1e-6f);
        // Only that one value moved.
        const Animation fresh = Numbered(3);
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < POSE_CHANNELS; ++c)
                if (k != 1 || c != 4) {
                    EXPECT_EQ(editor->animation->keys[k].pose.*POSE_CHANNEL[c], fresh.keys[k].pose.*POSE_CHANNEL[c]);
                }
    }
}

TEST_F(EditorTest, AHugeMotionStaysAFiniteValue) {
    auto editor = Open(Numbered(2));
    // The square of 2^31 is about 4.6e18, too large for a 32-bit int, and -INT32_MIN does not fit
    // one either. The sum has to be done in a wider type, giving about -4.6e14.
    Tick(*editor, {KEY_MOUSE_RIGHT}, INT32_MIN);
    EXPECT_TRUE(std::isfinite(editor->CurrentValue()));
    EXPECT_LT(editor->CurrentValue(), -1e14f);
}

TEST_F(EditorTest, PasteWritesTheStartPoseAndKeepsTheTime) {
    auto editor = Open(Numbered(3));
    editor->keyIndex = 2;
    Press(*editor, ANIMKEY_P);
    EXPECT_TRUE(SamePose(editor->animation->keys[2].pose, Pose{}));
    // Key 2 stands at 2 x 30 = 60; pasting replaces the pose alone, so the key keeps its place in
    // the animation.
    EXPECT_EQ(editor->animation->keys[2].time, 60.0f);
    EXPECT_TRUE(SamePose(editor->animation->keys[1].pose, Numbered(3).keys[1].pose));
}

TEST_F(EditorTest, HeldTheFigureShowsEachKeyExactlyAndPlayingTheTimeRuns) {
    Animation fixture = Numbered(4);
    // Values that interpolation at 0 would move by a rounding step through atan2.
    fixture.keys[1].pose.torso = 0.3f;
    fixture.keys[2].pose.head = -2.9f;
    auto editor = Open(fixture);

    // Animation time advances 60 units a second, so a tick of 1/120 second adds 0.5 and five ticks
    // reach 2.5.
    const float step = 60.0f / 120.0f;
    for (int i = 1; i <= 5; ++i) {
        Tick(*editor);
        EXPECT_FLOAT_EQ(editor->skeleton->mainTime, step * i);
    }
    Press(*editor, ANIMKEY_F);
    EXPECT_FALSE(editor->fmoveAll);
    EXPECT_FALSE(editor->skeleton->playing);
    for (int k = 1; k <= 4; ++k) {
        Press(*editor, ANIMKEY_BRACKET_RIGHT);
        // Four presses from key 0 visit 1, 2, 3 and then 0 again, so the wrap is also checked
        // while the figure is held.
        const int key = k % 4;
        ASSERT_EQ(editor->keyIndex, key);
        EXPECT_EQ(editor->skeleton->mainTime, fixture.keys[key].time);
        EXPECT_TRUE(SamePose(editor->skeleton->body->pose, fixture.keys[key].pose)) << "key " << key;
    }
    Press(*editor, ANIMKEY_F);
    // The time is read after both of Press's ticks, since it may already run during them; one
    // further tick must then add exactly one step.
    const float held = editor->skeleton->mainTime;
    Tick(*editor);
    EXPECT_FLOAT_EQ(editor->skeleton->mainTime, held + step);
}

TEST_F(EditorTest, TheOverlayNamesKeyChannelValueAndBothToggles) {
    Animation fixture = Numbered(2);
    fixture.keys[0].pose.head = 0.5f;
    auto editor = Open(fixture);
    editor->valueIndex = 2;
    EXPECT_EQ(editor->OverlayText().status, "0|2|0.500000|bmove_all:false|fmove_all:true");
    EXPECT_EQ(editor->OverlayText().channel, "head");
    Press(*editor, ANIMKEY_F);
    Press(*editor, ANIMKEY_M);
    editor->keyIndex = 1;
    editor->valueIndex = 13;
    // The text follows the fields as they are now, with no tick in between. Key 1, channel 13
    // holds 1 + 14 / 100 = 1.14.
    EXPECT_EQ(editor->OverlayText().status, "1|13|1.140000|bmove_all:true|fmove_all:false");
    EXPECT_EQ(editor->OverlayText().channel, "ffoot");
    {
        CommaDecimalLocale comma;
        // The number keeps its decimal point under a comma locale. Where that locale is not
        // active, nothing is compared.
        if (comma.active()) { EXPECT_EQ(editor->OverlayText().status, "1|13|1.140000|bmove_all:true|fmove_all:false"); }
    }
    // The names stand in the order of POSE_CHANNEL, one for each channel, because the loop indexes
    // them by channel number.
    const char* names[] = {"xpos", "ypos", "head", "torso", "buarm", "fuarm", "blarm",
                           "flarm", "buleg", "fuleg", "blleg", "flleg", "bfoot", "ffoot"};
    for (int c = 0; c < POSE_CHANNELS; ++c) {
        editor->valueIndex = c;
        EXPECT_EQ(editor->OverlayText().channel, names[c]);
    }
}
