// The map editor's screen: its widgets, the per-tick steps that do not depend on a mode, the edit
// area, the flag boxes and the property box.
#include "editors/map_editor_state.h"

#include "map_editor_fixture.h"
#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_panel.h"
#include "gui/gui_window.h"
#include "render/renderer.h"
#include "world/blocks_file.h"

// The fields are read before any tick, so they show what construction alone sets up. The camera is
// checked after one tick: its centre (320, 240) is the middle of the 640 x 480 client area, at one
// world unit per pixel.
TEST_F(MapEditorTest, StartsEmptyInSelectModeWithTheStartValues) {
    MapEditorState& e = editor();
    EXPECT_EQ(e.mode, MODE_SELECT);
    EXPECT_TRUE(e.level->blocks.empty());
    EXPECT_TRUE(e.level->loaded);
    EXPECT_TRUE(e.descriptors->descriptors.empty());
    EXPECT_EQ(e.gridBox->text, "1.0");
    EXPECT_EQ(e.textureButton->text, "<texture>");
    EXPECT_EQ(e.propertyBox->maxLength, 1023);
    EXPECT_EQ(e.gridBox->maxLength, 20);
    EXPECT_EQ(e.root->colour, 0u);
    EXPECT_EQ(e.statusLabel->colour, 0xFF7F7F7Fu);
    // Box 31 starts at 31 x 20 = 620, so a row of 32 boxes 20 pixels apart fills the 640-pixel
    // width.
    EXPECT_EQ(e.flagBoxes[31]->rect.left, 620);
    EXPECT_EQ(e.modeButtons[5]->text, "EntityAdd");
    EXPECT_EQ(e.modeButtons[5]->y, 210);
    // The window's children sit in its client rectangle.
    EXPECT_EQ(e.applyButton->parent, e.txcWindow);
    EXPECT_FALSE(e.txcWindow->visible);
    Tick();
    float x = 0, y = 0, w = 0, h = 0;
    app->renderer->GetWorldCameraCenter(x, y);
    app->renderer->GetWorldViewSize(w, h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{320, 240, 640, 480}));
}

// The window's visibility is already right after the single tick in which the button was clicked.
TEST_F(MapEditorTest, ModeButtonsSwitchModesAndTheTextureWindowFollowsTheMode) {
    GuiClick(editor().modeButtons[MODE_TXC_EDIT]);
    EXPECT_EQ(editor().mode, MODE_TXC_EDIT);
    EXPECT_TRUE(editor().txcWindow->visible);
    GuiClick(editor().modeButtons[MODE_CAMERA]);
    EXPECT_EQ(editor().mode, MODE_CAMERA);
    EXPECT_FALSE(editor().txcWindow->visible);
}

TEST_F(MapEditorTest, OnlyLeftShiftHeldSinceTheLastTickWithEscapeLeaves) {
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(app->stateChangePending) << "Escape alone";
    Key(KEY_LEFT_SHIFT, true);
    Key(KEY_ESCAPE, true);
    // Both keys go down together, so Shift was not yet held at the tick before and the editor
    // stays.
    Tick();
    EXPECT_FALSE(app->stateChangePending) << "Shift pressed at the same tick";
    // Escape comes up while Shift stays down, so the next tap is a new press with Shift already
    // held.
    Key(KEY_ESCAPE, false);
    Tick();
    Tap(KEY_ESCAPE);
    // Leaving is only requested here. The fixture's ticks do not carry the change out, so the
    // editor remains the current state.
    EXPECT_TRUE(app->stateChangePending);
    EXPECT_EQ(app->pendingStateId, STATE_MAIN_MENU);
}

// The lower edge stays at 480 in both sizes: 260 + 220 and 460 + 20.
TEST_F(MapEditorTest, TabEnlargesThePropertyBoxAndBack) {
    Tap(KEY_TAB);
    EXPECT_EQ(editor().propertyBox->y, 260);
    EXPECT_EQ(editor().propertyBox->h, 220);
    Tap(KEY_TAB);
    EXPECT_EQ(editor().propertyBox->y, 460);
    EXPECT_EQ(editor().propertyBox->h, 20);
    EXPECT_EQ(editor().propertyBox->w, 400);
}

// The limits are inclusive: x 540 and y 440 are inside, 541 and 441 are not. Points such as (60,
// 100) appear twice so that only the window's visibility decides the result, and (500, 300) lies
// to the right of the 400-pixel property box.
TEST_F(MapEditorTest, TheEditAreaLeavesOutTheWidgetsTheTextureWindowAndTheEnlargedPropertyBox) {
    struct Case {
        int x, y;
        bool txcWindow, bigBox, inside;
    } cases[] = {
        {541, 100, false, false, false}, {540, 440, false, false, true}, {0, 0, false, false, true},
        {-1, 10, false, false, false},   {10, 441, false, false, false}, {60, 100, false, false, true},
        {60, 100, true, false, false},   {32, 32, true, false, false},   {200, 100, true, false, true},
        {100, 300, false, true, false},  {100, 300, false, false, true}, {500, 300, false, true, true},
    };
    for (const Case& c : cases) {
        editor().txcWindow->visible = c.txcWindow;
        editor().propertyBox->y = c.bigBox ? 260 : 460;
        editor().propertyBox->h = c.bigBox ? 220 : 20;
        // The position and height were set by hand, so the layout has to be brought up to date
        // before the hit test.
        editor().propertyBox->UpdateLayout();
        // Written straight into the input system, because no tick runs here to copy it from the
        // device.
        app->input->cursorX = c.x;
        app->input->cursorY = c.y;
        EXPECT_EQ(editor().IsCursorInViewport(), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(MapEditorTest, HoveringFlagBoxesNamesTheFlagAndKeepsTheLastName) {
    Hover(editor().flagBoxes[8]);
    EXPECT_EQ(editor().statusLabel->text, "Trigger hint");
    // A flag without a name shows "-" and so replaces the earlier name, while hovering the root
    // leaves the text alone.
    Hover(editor().flagBoxes[9]);
    EXPECT_EQ(editor().statusLabel->text, "-");
    Hover(editor().flagBoxes[0]);
    EXPECT_EQ(editor().statusLabel->text, "Solid");
    Hover(editor().root);
    EXPECT_EQ(editor().statusLabel->text, "Solid");
}

// Box 4 stands for bit 4, 0x10. The three blocks start with different flags, so copying one
// block's whole value to the others would show: 0x10B must become 0x11B and 0x040 must become
// 0x050.
TEST_F(MapEditorTest, AFlagBoxWritesOnlyItsBitIntoEverySelectedBlock) {
    Block* a = AddBlock({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 0x001);
    Block* b = AddBlock({{100, 0}, {140, 0}, {140, 40}, {100, 40}}, 0x10B);
    Block* c = AddBlock({{200, 0}, {240, 0}, {240, 40}, {200, 40}}, 0x040);
    GuiClick(editor().flagBoxes[4]);
    EXPECT_TRUE(editor().flagBoxes[4]->checked) << "with nothing selected the box only toggles";
    // Unchecks the box again, so that the click after the selection checks it and sets the bit.
    GuiClick(editor().flagBoxes[4]);
    // Assigning the selection does not load the boxes from a block, which is why box 0 is still
    // unchecked although two of these blocks have bit 0 set.
    editor().selection = {a, b, c};
    GuiClick(editor().flagBoxes[4]);
    EXPECT_EQ(a->flags, 0x011);
    EXPECT_EQ(b->flags, 0x11B);
    EXPECT_EQ(c->flags, 0x050);
    GuiClick(editor().flagBoxes[0]);
    EXPECT_EQ(a->flags, 0x011 | 1) << "box 0 was unchecked, so checking it sets bit 0";
    EXPECT_EQ(c->flags, 0x051);
}

TEST_F(MapEditorTest, ThePropertyTextOfTheLimitSurvivesSaveAndLoad) {
    Block* a = AddBlock({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    editor().selection = {a};
    // 1022 + 1 characters fill the box exactly to its limit of 1023.
    editor().propertyBox->text = std::string(1022, 'k') + "#";
    // The click gives the box the focus that typed characters need.
    GuiClick(editor().propertyBox);
    // Typing one character into the full box is refused; one short of it is taken whole.
    Type('x');
    EXPECT_EQ(a->properties, "#") << "nothing changed";
    // Leaves 1022 characters, so the typed one brings the text to 1023 and the whole of it is
    // written to the block.
    editor().propertyBox->text.pop_back();
    Type('#');
    ASSERT_EQ(a->properties.size(), 1023u);
    ASSERT_TRUE(editor().level->SaveBlocksFile("long.blk"));
    // A second level reads the file, so the comparison cannot be met by text still held in memory.
    LevelGeometry reread(*app);
    reread.LoadBlocksFile("long.blk");
    ASSERT_EQ(reread.blocks.size(), 1u);
    EXPECT_EQ(reread.blocks[0]->properties, a->properties);
}
