// Entity descriptors: the entity file read and written through them, malformed files, and the
// placing of new ones with their property dialogs.
#include "editors/entity_descriptor.h"

#include "map_editor_fixture.h"
#include "editors/entity_descriptor_list.h"
#include "editors/map_editor_view.h"
#include "hang_guard.h"
#include "world/entity_file_records.h"

namespace {

// Entity text is tested at three levels: parsing and formatting of plain strings, descriptor lists
// loaded from and saved to files, and the map editor driven by a scripted mouse and dialogs. A
// load turns records into descriptors whose properties are kept as texts, and a save formats those
// texts again. Problems with a file are looked for in `messages`, the captured message boxes. In
// the editor tests the dialog answers are queued before the mouse gesture, because the menu and
// then the property dialogs take them in that order.
std::vector<std::string> Values(const EntityDescriptor& d) { return d.values; }

}  // namespace

TEST_F(MapEditorTest, TheTwoRecordFileRoundTripsByteForByte) {
    // The reader accepts any whitespace between words, while the writer puts the count and each
    // record on its own line and gives coordinates six decimals, so "12.5" comes back as
    // 12.500000.
    struct Case {
        const char* file;
        const char* saved;
    } cases[] = {
        {"2 player 10 20 weapon 30 40 2 5", "2\nplayer 10.000000 20.000000\nweapon 30.000000 40.000000 2 5\n"},
        {"1\nplayer_equip 0 0 2 7\n", "1\nplayer_equip 0.000000 0.000000 2 7\n"},
        {"2\nenemy_turret 12.5 -3\ncutscene 1 2 intro scripts/intro.txt\n",
         "2\nenemy_turret 12.500000 -3.000000\ncutscene 1.000000 2.000000 intro scripts/intro.txt\n"},
        {"3\nstaticpointlight 300 200 360 255 170 80 255\nenemy_human 5 6\nplayer 1 2\n",
         "3\nstaticpointlight 300.000000 200.000000 360.000000 255 170 80 255\nenemy_human 5.000000 6.000000\n"
         "player 1.000000 2.000000\n"},
    };
    for (const Case& c : cases) {
        WriteWhole("in.ent", c.file);
        EntityDescriptorList list(*app);
        ASSERT_TRUE(list.LoadEntityFile("in.ent"));
        ASSERT_TRUE(list.SaveEntityFile("out.ent"));
        EXPECT_EQ(ReadWhole("out.ent"), c.saved) << c.file;
    }
    EXPECT_TRUE(messages.empty());
    EntityDescriptorList list(*app);
    WriteWhole("in.ent", cases[0].file);
    list.LoadEntityFile("in.ent");
    // The descriptor holds "10" and not "10.000000": the decimals are added by the save, not by
    // the load.
    EXPECT_EQ(Values(*list.descriptors[0]), (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(Values(*list.descriptors[1]), (std::vector<std::string>{"30", "40", "2", "5"}));
    EXPECT_EQ(list.descriptors[1]->halfWidth, 6);
}

TEST_F(MapEditorTest, MalformedEntityFilesKeepWhatWasReadAndSaySo) {
    // `complete` stays true when unknown words merely use up the count. It turns false when a
    // record is cut off, a number is not finite or does not fit, or the count is refused. Reading
    // stops at the first bad record, so the good "player 3 4" after "nan" is not read either.
    struct Case {
        const char* file;
        std::vector<std::string> types;
        bool complete;
    } cases[] = {
        {"3 box 1 2 player 5 6", {}, true},                      // "box", "1", "2" use up the records
        {"4 box player 5 6 enemy_human 1 2 2", {"player", "enemy_human"}, true},  // "2" is the fourth word
        {"3 player 1 2 weapon 5", {"player"}, false},           // truncated
        {"2147483648 player 1 2", {}, false},                   // the count overflows
        {"2147483647 player 1 2", {}, false},                   // over the record limit
        {"", {}, false},
        {"2 player nan 2 player 3 4", {}, false},
        {"2 player 1e39 2 player 3 4", {}, false},
        {"1 cutscene 1 2 name", {}, false},
        {"-1", {}, false},
    };
    for (const Case& c : cases) {
        // A count such as 2147483647 must be refused before anything loops that many times, so the
        // guard spans the parse of each text.
        const HangGuard guard(c.file);
        const EntityFileContent content = ParseEntityFile(c.file, "x.ent");
        std::vector<std::string> types;
        for (const EntityRecord& r : content.records) types.push_back(EntityRecordWord(r.kind));
        EXPECT_EQ(types, c.types) << c.file;
        EXPECT_EQ(content.complete, c.complete) << c.file;
        // Skipped words are reported too, so even the rows marked complete carry a warning.
        EXPECT_FALSE(content.warnings.empty()) << c.file;
    }
    WriteWhole("bad.ent", "3 player 1 2 weapon 5");
    EntityDescriptorList list(*app);
    list.LoadEntityFile("bad.ent");
    // Of the three announced records only the player is whole. It is kept, and a single message
    // box warns that saving now would lose the rest.
    EXPECT_EQ(list.descriptors.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("were not loaded; a save drops them"), std::string::npos) << messages[0];
}

TEST(EntityFileWriter, RefusesWordsThatWouldNotReadBackAsOneWord) {
    const EntityRecordKind cutscene = ENTITY_RECORD_CUTSCENE;
    std::string text;
    EXPECT_TRUE(FormatEntityFile({{cutscene, {"1", "2", "a", "b"}}}, text));
    // Words are split at whitespace, so an empty name or one with a space or tab would shift the
    // words after it when the file is read again.
    for (const char* bad : {"", "my scene", "tab\there"})
        EXPECT_FALSE(FormatEntityFile({{cutscene, {"1", "2", bad, "b"}}}, text)) << bad;
    // A cutscene needs four values: x, y, a name and a script.
    EXPECT_FALSE(FormatEntityFile({{cutscene, {"1", "2"}}}, text));
    // The count constant is one past the last kind, so it has no word to write.
    EXPECT_FALSE(FormatEntityFile({{ENTITY_RECORD_KIND_COUNT, {"1", "2"}}}, text));
    // Numbers are read from their texts as far as they go; the float range is kept.
    EXPECT_TRUE(FormatEntityFile({{ENTITY_RECORD_WEAPON, {"abc", "1e99", "2.7", "x"}}}, text));
    // "abc" and "x" hold no number and become 0, "1e99" is cut to the largest float, and "2.7"
    // keeps its whole part 2.
    EXPECT_EQ(text, "1\nweapon 0.000000 340282346638528859811704183484516925440.000000 2 0\n");
}

TEST_F(MapEditorTest, PlacingAskesForEveryOtherPropertyInOrder) {
    // `item` is the position in the popup menu, counted from 0. An empty answer `{}` is a cancel
    // and leaves the default: for the light, green stays 255 between the typed 200 and 10. A typed
    // "my scene" becomes "my_scene" so that it remains one word, an empty name falls back to
    // "cutscene1", and a cancelled script gives "0".
    struct Case {
        int item;
        std::vector<DialogAnswer> answers;
        std::vector<std::string> prompts;
        std::vector<std::string> values;
    } cases[] = {
        {3,
         {{-1, true, "64"}, {-1, true, "200"}, {}, {-1, true, "10"}, {-1, true, "255"}},
         {"text range [32] 512", "text color_r [255] 512", "text color_g [255] 512", "text color_b [255] 512",
          "text color_a [255] 512"},
         {"110", "60", "64", "200", "255", "10", "255"}},
        {4,
         {{-1, true, "my scene"}, {}},
         {"text name [cutscene1] 512", "Open Any file *.*"},
         {"110", "60", "my_scene", "0"}},
        {4, {{-1, true, ""}, {-1, true, "@"}}, {"text name [cutscene1] 512", "Open Any file *.*"},
         {"110", "60", "cutscene1", "@"}},
        {2, {{-1, true, "3"}, {-1, true, "9"}}, {"text wp_type [1] 512", "text mag_count [1] 512"},
         {"110", "60", "3", "9"}},
        {0, {}, {}, {"110", "60"}},
    };
    Mode(MODE_ENTITY_ADD);
    for (const Case& c : cases) {
        editor().descriptors->Clear();
        dialogs->prompts.clear();
        // The menu opens before the property dialogs, so its answer has to be first in the queue.
        dialogs->Choose(c.item);
        for (const DialogAnswer& a : c.answers) dialogs->answers.push_back(a);
        // The drag runs from (100, 50) to (120, 70), and the entity lands at its middle, (110,
        // 60). Press, motion and release each get a tick of their own so that the editor sees
        // every change of the button.
        Cursor(100, 50);
        Tick();
        Button(0, true);
        Tick();
        Cursor(120, 70);
        Tick();
        Button(0, false);
        Tick();
        ASSERT_FALSE(dialogs->prompts.empty());
        EXPECT_EQ(dialogs->prompts.front(), "popup player; enemy_human; weapon; point light; cutscene;");
        // The first prompt is the menu; the rest must be the property dialogs alone, since x and y
        // come from the drag.
        EXPECT_EQ(std::vector<std::string>(dialogs->prompts.begin() + 1, dialogs->prompts.end()), c.prompts);
        ASSERT_EQ(editor().descriptors->descriptors.size(), 1u) << c.item;
        const EntityDescriptor& placed = *editor().descriptors->descriptors[0];
        EXPECT_EQ(placed.values, c.values);
        EXPECT_EQ(placed.x, 110);
        EXPECT_EQ(editor().selectedDescriptor, -1);
    }
    // A cancelled script shows the Open dialog's message, and the default stands.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "OFN error"), messages.end());

    // A dismissed menu, and a drag under 2 pixels, add nothing.
    editor().descriptors->Clear();
    dialogs->prompts.clear();
    // The drag to 140 opens the menu, which finds no answer queued and is dismissed. The drag to
    // 101 is 1 pixel long and opens none, which leaves one prompt for both.
    for (int end : {140, 101}) {
        Cursor(100, 50);
        Tick();
        Button(0, true);
        Tick();
        Cursor(end, 50);
        Tick();
        Button(0, false);
        Tick();
    }
    EXPECT_TRUE(editor().descriptors->descriptors.empty());
    EXPECT_EQ(dialogs->prompts.size(), 1u) << "the short drag opens no menu";
}

TEST_F(MapEditorTest, SelectModePicksMovesAndDeletesDescriptors) {
    WriteWhole("e.ent", "2 player 100 100 weapon 300 300 1 1");
    editor().descriptors->LoadEntityFile("e.ent");
    Block* block = AddBlock({{80, 80}, {120, 80}, {120, 120}, {80, 120}});
    // A block is selected beforehand, so the click has to clear that selection as well as pick the
    // descriptor.
    editor().selection = {block};
    Click(102, 100);
    EXPECT_EQ(editor().selectedDescriptor, 0) << "the descriptor wins over the block under it";
    EXPECT_TRUE(editor().selection.empty());
    // With button 2 down the descriptor goes to the cursor itself; the 2 pixels between the click
    // and its position are not kept.
    Cursor(160, 130);
    Button(2, true);
    Tick();
    Tick();
    Button(2, false);
    Tick();
    EXPECT_EQ(editor().descriptors->descriptors[0]->values, (std::vector<std::string>{"160", "130"}));
    // Button 1 moves to the nearest grid point: 163 / 25 = 6.52 rounds to 7 x 25 = 175, and 139 /
    // 25 = 5.56 rounds to 6 x 25 = 150.
    editor().gridBox->text = "25";
    Cursor(163, 139);
    Button(1, true);
    Tick();
    Tick();
    Button(1, false);
    Tick();
    EXPECT_EQ(editor().descriptors->descriptors[0]->values, (std::vector<std::string>{"175", "150"}));
    Tap(KEY_DELETE);
    ASSERT_EQ(editor().descriptors->descriptors.size(), 1u);
    EXPECT_EQ(editor().descriptors->descriptors[0]->typeName, "weapon");
    // After the delete the weapon has moved to index 0, so a selection left at 0 would now point
    // at it.
    EXPECT_EQ(editor().selectedDescriptor, -1);
}

TEST_F(MapEditorTest, ThePickRadiusFollowsTheZoom) {
    WriteWhole("e.ent", "1 player 100 100");
    editor().descriptors->LoadEntityFile("e.ent");
    Tick();
    EXPECT_EQ(editor().descriptors->FindNear(102.9f, 100, 3), 0);
    // The radius itself is outside: a distance of 2.9 is found, exactly 3 is not.
    EXPECT_EQ(editor().descriptors->FindNear(103, 100, 3), -1);
    editor().viewWidth = 1280;
    editor().viewHeight = 960;
    // The scale is read from the renderer, so a tick must pass the new size on first; 1280 is
    // twice the normal width of 640.
    Tick();
    EXPECT_EQ(GetViewScale(*app->renderer), 2.0f);
}
