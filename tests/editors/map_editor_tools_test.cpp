// The block tools on the real physics world: snapping, group moves, block order, the camera,
// vertex editing with its refusals, and dragging out new blocks.
#include <cmath>
#include <cstring>

#include "map_editor_fixture.h"
#include "editors/map_editor_view.h"
#include "gui/gui_button.h"
#include "gui/gui_edit_box.h"
#include "gui/gui_panel.h"
#include "physics/box2d_body.h"
#include "physics/box2d_shape.h"
#include "render/renderer.h"

namespace {

// The cast is unchecked and relies on a block's shape being a polygon.
const phys::b2PolygonShape& ShapeOf(const Block* block) {
    return *static_cast<const phys::b2PolygonShape*>(block->Shape());
}

// The block's two copies of its outline agree: pixel = (local + body) x 20.
void ExpectOutlinesAgree(const Block* block) {
    const phys::b2PolygonShape& shape = ShapeOf(block);
    // A failed ASSERT leaves only this helper, not the test, but it keeps the loop from reading
    // past the shorter outline.
    ASSERT_EQ(shape.GetVertexCount(), block->vertexCount);
    const phys::b2Vec2 body = block->body->GetPosition();
    for (int i = 0; i < block->vertexCount; ++i) {
        // Compared exactly, not within a tolerance: the pixel outline has to be the very result of
        // this float expression, or the two copies would drift apart over many edits.
        EXPECT_EQ(block->vertices[i].x, (shape.GetVertices()[i].x + body.x) * 20.0f) << i;
        EXPECT_EQ(block->vertices[i].y, (shape.GetVertices()[i].y + body.y) * 20.0f) << i;
    }
}

// Returns a copy, so it keeps the old outline while the block is edited.
std::vector<Vector2> Outline(const Block* block) { return {block->vertices, block->vertices + block->vertexCount}; }

// Compares corner by corner from index 0, so the same polygon starting at another vertex fails.
void ExpectOutline(const Block* block, std::vector<Vector2> expected) {
    ASSERT_EQ(block->vertexCount, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(block->vertices[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(block->vertices[i].y, expected[i].y, 1e-3) << i;
    }
}

}  // namespace

// A value is divided by the step, rounded and multiplied back: 15 / 10 = 1.5 gives 20, and -15
// gives -20. With a step of 0.5, 2.6 is 5.2 steps and becomes 2.5.
TEST(MapEditorGrid, SnapsHalvesAwayFromZeroAndOnlyWithAPositiveStep) {
    struct Case {
        float value, step, snapped;
    } snaps[] = {{15, 10, 20}, {-15, 10, -20}, {14.9f, 10, 10}, {-14.9f, 10, -10}, {5, 10, 10}, {-5, 10, -10},
                 {0.5f, 1, 1}, {-0.5f, 1, -1},  {-0.4f, 1, 0},    {2.6f, 0.5f, 2.5f}, {0, 10, 0}};
    for (const Case& c : snaps) EXPECT_EQ(SnapToGrid(c.value, c.step), c.snapped) << c.value << " / " << c.step;

    struct Step {
        const char* text;
        bool usable;
        // Leading blanks and trailing text are accepted, so " 2.5x" reads as 2.5. Zero, negative
        // and non-finite steps are refused, as is 1e99, which is beyond the range of a float.
        float step;
    } steps[] = {{"10", true, 10}, {"1.0", true, 1}, {" 2.5x", true, 2.5f}, {"0", false, 0},   {"-5", false, 0},
                 {"abc", false, 0}, {"nan", false, 0}, {"inf", false, 0},     {"1e99", false, 0}, {"", false, 0}};
    for (const Step& s : steps) {
        float step = -1;
        EXPECT_EQ(ReadGridStep(s.text, step), s.usable) << s.text;
        // The step is checked only for accepted text; on refusal nothing is required of it.
        if (s.usable) { EXPECT_EQ(step, s.step) << s.text; }
    }
}

TEST_F(MapEditorTest, TheSnappedCursorFollowsTheGridBox) {
    Cursor(13, 27);
    Tick();
    editor().gridBox->text = "10";
    EXPECT_EQ(editor().SnappedCursor().x, 10);
    EXPECT_EQ(editor().SnappedCursor().y, 30);
    // Without a usable step the cursor comes back unsnapped, so a half-typed number in the box
    // does not stop the tools.
    for (const char* unusable : {"0", "abc", "nan"}) {
        editor().gridBox->text = unusable;
        EXPECT_EQ(editor().SnappedCursor().x, 13) << unusable;
        EXPECT_EQ(editor().SnappedCursor().y, 27) << unusable;
    }
}

TEST_F(MapEditorTest, ASnappedGroupMovePutsTheGroupCornerOnTheGrid) {
    Block* a = AddBlock({{13, 27}, {53, 27}, {53, 67}, {13, 67}});
    Block* b = AddBlock({{70, 40}, {110, 40}, {110, 80}, {70, 80}});
    editor().selection = {a, b};
    editor().gridBox->text = "10";
    Cursor(300, 300);
    Tick();
    // Button 1 moves with snapping and button 2 without.
    Button(1, true);
    Tick();  // the move begins
    // The corner is the smallest x and y over all selected blocks, here that of block a.
    EXPECT_EQ(editor().groupCorner.x, 13);
    EXPECT_EQ(editor().groupCorner.y, 27);
    // The motion adds up from the unsnapped corner: (13, 27) + (3, 3) = (16, 30), which snaps to
    // (20, 30). Were each tick to start from the snapped position, single pixels would be rounded
    // away and x would stick at 10.
    for (int i = 0; i < 3; ++i) {
        device->mouse.lX = 1;
        device->mouse.lY = 1;
        Tick();
    }
    ExpectOutline(a, {{20, 30}, {60, 30}, {60, 70}, {20, 70}});
    // The whole group moves by the corner's shift of (7, 3), so b keeps its distance from a and
    // does not land on the grid itself.
    ExpectOutline(b, {{77, 43}, {117, 43}, {117, 83}, {77, 83}});
    ExpectOutlinesAgree(a);
    Button(1, false);
    Tick();

    // A block selected during a move has no offset and stays where it is.
    Block* c = AddBlock({{300, 300}, {340, 300}, {340, 340}, {300, 340}});
    Button(1, true);
    Tick();
    editor().selection.push_back(c);
    device->mouse.lX = 10;
    Tick();
    ExpectOutline(c, {{300, 300}, {340, 300}, {340, 340}, {300, 340}});
    // The other blocks go on moving: a's corner goes from x 20 to 30.
    ExpectOutline(a, {{30, 30}, {70, 30}, {70, 70}, {30, 70}});
}

TEST_F(MapEditorTest, AMiddleDragMovesTheSelectionByTheMouseMotion) {
    Block* a = AddBlock({{100, 100}, {140, 100}, {140, 140}, {100, 140}});
    editor().selection = {a};
    Cursor(300, 300);
    Button(2, true);
    Tick();
    device->mouse.lX = 40;
    Tick();
    ExpectOutline(a, {{140, 100}, {180, 100}, {180, 140}, {140, 140}});
    // The body sits at the middle of the block, and 160 pixels / 20 = 8.
    EXPECT_NEAR(a->body->GetPosition().x, 8.0f, 1e-5);
    // The point lies inside the new outline only, as the old one ended at x 140.
    EXPECT_EQ(editor().level->FindBlockAt(170, 120), a) << "the body moved along";
}

// The third block gives a room to move further, so taking one step per notch would put it at index
// 2 and fail the check.
TEST_F(MapEditorTest, TheWheelMovesBlocksOneStepPerTickAndShowsTheOrderForThreeSeconds) {
    Block* a = AddBlock({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    Block* b = AddBlock({{100, 0}, {140, 0}, {140, 40}, {100, 40}});
    AddBlock({{200, 0}, {240, 0}, {240, 40}, {200, 40}});
    editor().selection = {a};
    Cursor(300, 300);
    device->mouse.lZ = 360;  // three notches in one tick
    Tick();
    EXPECT_EQ(editor().level->blocks[0].get(), b);
    EXPECT_EQ(editor().level->blocks[1].get(), a);
    EXPECT_FLOAT_EQ(editor().orderLabelTimer, 3.0f);
    // The wheel motion counts for one tick only. These 120 ticks last one second, so the timer
    // falls from 3 to 2 and the order stays as it is.
    for (int i = 0; i < 120; ++i) Tick();
    EXPECT_NEAR(editor().orderLabelTimer, 2.0f, 1e-4);
    device->mouse.lZ = -120;
    Tick();
    EXPECT_EQ(editor().level->blocks[0].get(), a);
}

// The selection holds raw pointers to blocks the level owns, so a deleted block must leave it as
// well. The pointer a is dead after the tap.
TEST_F(MapEditorTest, DeleteRemovesTheSelectedBlocks) {
    Block* a = AddBlock({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    AddBlock({{100, 0}, {140, 0}, {140, 40}, {100, 40}});
    editor().selection = {a};
    Cursor(300, 300);
    Tap(KEY_DELETE);
    EXPECT_EQ(editor().level->blocks.size(), 1u);
    EXPECT_TRUE(editor().selection.empty());
}

// The flags 0x105 have bits 0, 2 and 8 set, so boxes 0 and 8 must be checked and box 1 must not.
TEST_F(MapEditorTest, ClicksSelectBlocksAndCtrlClickLoadsTheBoxesFromASelectedBlock) {
    Block* a = AddBlock({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 0x105, "hint#Jump");
    Block* b = AddBlock({{100, 0}, {140, 0}, {140, 40}, {100, 40}});
    Click(20, 20);
    EXPECT_EQ(editor().selection, std::vector<Block*>{a});
    Key(KEY_LEFT_CTRL, true);
    Click(120, 20);
    EXPECT_EQ(editor().selection, (std::vector<Block*>{a, b}));
    // Block a is already selected, so this click leaves the selection as it is and copies a's
    // flags and properties into the widgets.
    Click(20, 20);
    EXPECT_EQ(editor().selection, (std::vector<Block*>{a, b})) << "a Ctrl-click never removes";
    EXPECT_TRUE(editor().flagBoxes[0]->checked);
    EXPECT_FALSE(editor().flagBoxes[1]->checked);
    EXPECT_TRUE(editor().flagBoxes[8]->checked);
    EXPECT_EQ(editor().propertyBox->text, "hint#Jump");
    Click(300, 300);
    EXPECT_EQ(editor().selection.size(), 2u) << "Ctrl keeps the selection on empty space";
    Key(KEY_LEFT_CTRL, false);
    Click(300, 300);
    EXPECT_TRUE(editor().selection.empty());
}

// Each notch halves the view width, from 640 down to 10, where the seventh notch has no effect.
// One notch back doubles it to 20, and the height follows the 4:3 client area: 20 x 480 / 640 =
// 15.
TEST_F(MapEditorTest, TheCameraZoomsToTenAndNoFurtherAndPansWithTheMouse) {
    Mode(MODE_CAMERA);
    std::vector<float> widths;
    for (int i = 0; i < 7; ++i) {
        device->mouse.lZ = 120;
        Tick();
        widths.push_back(editor().viewWidth);
    }
    EXPECT_EQ(widths, (std::vector<float>{320, 160, 80, 40, 20, 10, 10}));
    device->mouse.lZ = -120;
    Tick();
    EXPECT_EQ(editor().viewWidth, 20);
    EXPECT_EQ(editor().viewHeight, 15);
    // Over the widgets too: no edit-area test in this mode.
    Cursor(600, 470);
    Button(0, true);
    Tick();
    device->mouse.lX = 64;
    Tick();
    // At this zoom 64 pixels are 64 x 20 / 640 = 2 world units. The camera moves against the
    // mouse, from 320 to 318, so the map follows the hand.
    EXPECT_NEAR(editor().cameraX, 320 - 64 * 20.0f / 640, 1e-4);
}

// Adds a ready-made square and vertex clicks to the editor fixture. Both set or read the editor's
// selection directly, so no block has to be clicked first.
class VertexTest : public MapEditorTest {
protected:
    // Vertices 0 to 3 run from the top left corner by way of the top right and bottom right to the
    // bottom left, as y grows downwards.
    Block* Square() {
        Block* block = AddBlock({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
        editor().selection = {block};
        Mode(MODE_VTX_EDIT);
        return block;
    }
    // Clicks vertex i of the first selected block (with Ctrl for a second one).
    void ClickVertex(int i, bool ctrl = false) {
        // Needs at least one selected block, and the vertex index must exist in it.
        const Block* block = editor().selection.front();
        Key(KEY_LEFT_CTRL, ctrl);
        // World positions serve as screen positions, which holds only while the camera is in its
        // start position with one unit per pixel.
        Click(static_cast<int>(std::lround(block->vertices[i].x)), static_cast<int>(std::lround(block->vertices[i].y)));
        Key(KEY_LEFT_CTRL, false);
        // Lets the editor see Ctrl released, so the next click or key press is a plain one.
        Tick();
    }
};

TEST_F(VertexTest, DeleteRemovesOneVertexButNeverFromATriangle) {
    Block* block = Square();
    ClickVertex(1);
    EXPECT_EQ(editor().selectedVertices, std::vector<int>{1});
    Tap(KEY_DELETE);
    ExpectOutline(block, {{100, 100}, {200, 200}, {100, 200}});
    ExpectOutlinesAgree(block);
    // Removing a vertex shifts the indices after it, so the old selection would name other
    // corners.
    EXPECT_TRUE(editor().selectedVertices.empty());
    ClickVertex(0);
    Tap(KEY_DELETE);
    EXPECT_EQ(block->vertexCount, 3) << "a triangle keeps its vertices";
}

// The new vertex lies 20 pixels out from the middle of the edge. For 0 and 3 that is the closing
// edge, whose middle (100, 150) gives (80, 150), placed at the end of the list. For 2 and 3 it
// goes between them, whichever was clicked first.
TEST_F(VertexTest, EnterInsertsAVertexTwentyPixelsOutsideTheEdgeBetweenNeighbours) {
    struct Case {
        int first, second;
        std::vector<Vector2> outline;
    } cases[] = {
        {0, 3, {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {80, 150}}},
        {2, 3, {{100, 100}, {200, 100}, {200, 200}, {150, 220}, {100, 200}}},
        {3, 2, {{100, 100}, {200, 100}, {200, 200}, {150, 220}, {100, 200}}},
        {0, 1, {{100, 100}, {150, 80}, {200, 100}, {200, 200}, {100, 200}}},
    };
    for (const Case& c : cases) {
        editor().level->ClearBlocks();
        // The selection still points to the blocks just cleared, so it has to be emptied before
        // the tick lets the editor use it.
        editor().selection.clear();
        Tick();
        Block* block = Square();
        ClickVertex(c.first);
        ClickVertex(c.second, true);
        Tap(KEY_ENTER);
        ExpectOutline(block, c.outline);
        ExpectOutlinesAgree(block);
        // The indices keep their values and the order of the clicks. After inserting between 0 and
        // 1, index 1 therefore names the new vertex.
        EXPECT_EQ(editor().selectedVertices, (std::vector<int>{c.first, c.second}));
    }
    // Not neighbours: nothing.
    editor().level->ClearBlocks();
    editor().selection.clear();
    Tick();
    Block* block = Square();
    // Vertices 0 and 2 are opposite corners and share no edge to insert into.
    ClickVertex(0);
    ClickVertex(2, true);
    Tap(KEY_ENTER);
    EXPECT_EQ(block->vertexCount, 4);
}

// Eight is Box2D's default limit for the vertices of a polygon, so the physics shape could not
// hold a ninth.
TEST_F(VertexTest, AnOctagonTakesNoNinthVertex) {
    Block* block = AddBlock(
        {{200, 100}, {270, 130}, {300, 200}, {270, 270}, {200, 300}, {130, 270}, {100, 200}, {130, 130}});
    editor().selection = {block};
    Mode(MODE_VTX_EDIT);
    ClickVertex(0);
    ClickVertex(1, true);
    Tap(KEY_ENTER);
    EXPECT_EQ(block->vertexCount, 8);
}

TEST_F(VertexTest, DragsMoveTheSelectedVerticesAndAConcaveOutlineIsRefusedBitForBit) {
    Block* block = Square();
    ClickVertex(1);
    // A free drag outward: vertex 1 follows the cursor.
    Cursor(200, 100);
    Button(2, true);
    Tick();
    Cursor(230, 90);
    Tick();
    Button(2, false);
    Tick();
    ExpectOutline(block, {{100, 100}, {230, 90}, {200, 200}, {100, 200}});
    ExpectOutlinesAgree(block);

    // Into the polygon: refused, not a bit changes.
    const std::vector<Vector2> before = Outline(block);
    phys::b2Vec2 localBefore[8];
    std::memcpy(localBefore, ShapeOf(block).GetVertices(), sizeof(phys::b2Vec2) * 4);
    Cursor(230, 90);
    Tick();
    Button(2, true);
    Tick();
    // This point lies on the line from vertex 0 to vertex 2, so the dragged corner would be flat
    // and the outline no longer strictly convex.
    Cursor(150, 150);
    Tick();
    Button(2, false);
    Tick();
    // Compares bytes, because a tolerance would miss an outline that was changed and then restored
    // with rounding. The physics copy is checked too, since a refusal must leave both untouched.
    EXPECT_EQ(std::memcmp(before.data(), block->vertices, sizeof(Vector2) * 4), 0);
    EXPECT_EQ(std::memcmp(localBefore, ShapeOf(block).GetVertices(), sizeof(phys::b2Vec2) * 4), 0);
}

TEST_F(VertexTest, ASnappedDragLandsThePickedVertexOnTheGridAndOneFromAnUnselectedVertexWaits) {
    Block* block = Square();
    editor().gridBox->text = "25";
    ClickVertex(1);
    Cursor(200, 100);
    Button(1, true);
    Tick();
    Cursor(212, 88);
    Tick();
    // With a step of 25, 212 is 8.48 steps and 88 is 3.52, which round to (200, 100), where the
    // vertex already is.
    ExpectOutline(block, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    Cursor(214, 87);
    Tick();
    // Now 214 is 8.56 steps and 87 is 3.48, so both coordinates cross their halfway points and the
    // vertex jumps to (225, 75).
    ExpectOutline(block, {{100, 100}, {225, 75}, {200, 200}, {100, 200}});
    Button(1, false);
    Tick();

    // The drag starts on vertex 2, which is not selected: it has no offset, nothing moves.
    const std::vector<Vector2> before = Outline(block);
    Cursor(200, 200);
    Tick();
    Button(1, true);
    Tick();
    Cursor(260, 260);
    Tick();
    Button(1, false);
    Tick();
    EXPECT_EQ(std::memcmp(before.data(), block->vertices, sizeof(Vector2) * 4), 0);
}

// Index 4 exists in the pentagon but not in the triangle. Kept across the change, it would make
// Delete or Enter work on a vertex beyond the triangle's outline.
TEST_F(VertexTest, SelectedVerticesAreForgottenWhenTheFirstSelectedBlockChanges) {
    Block* pentagon = AddBlock({{100, 100}, {200, 100}, {220, 150}, {200, 200}, {100, 200}});
    Block* triangle = AddBlock({{300, 100}, {400, 100}, {350, 200}});
    editor().selection = {pentagon};
    Mode(MODE_VTX_EDIT);
    ClickVertex(4);
    EXPECT_EQ(editor().selectedVertices, std::vector<int>{4});
    editor().selection = {triangle};
    Cursor(500, 400);
    Tick();
    EXPECT_TRUE(editor().selectedVertices.empty());
    // A value of -1 means that no vertex is picked.
    EXPECT_EQ(editor().pickedVertex, -1);
    Tap(KEY_DELETE);
    Tap(KEY_ENTER);
    EXPECT_EQ(triangle->vertexCount, 3);
    ExpectOutlinesAgree(triangle);
}

TEST_F(MapEditorTest, BlockAddDragsOutRectanglesWithTheChosenTexture) {
    Mode(MODE_BLOCK_ADD);
    // The press and the movement get ticks of their own, so the editor records the start point
    // before the cursor leaves it. Button 0 drags freely and button 1 snaps.
    auto drag = [&](int x0, int y0, int x1, int y1, int button = 0) {
        Cursor(x0, y0);
        Tick();
        Button(button, true);
        Tick();
        Cursor(x1, y1);
        Tick();
        Button(button, false);
        Tick();
    };
    drag(10, 10, 50, 30);
    EXPECT_TRUE(editor().level->blocks.empty()) << "no texture chosen yet";
    EXPECT_EQ(editor().statusLabel->text, "Choose a texture first");
    // The button's text serves as the chosen texture's name, so setting it replaces the file
    // dialog.
    editor().textureButton->text = "block.png";
    drag(10, 10, 50, 30);
    ASSERT_EQ(editor().level->blocks.size(), 1u);
    const Block* block = editor().level->blocks[0].get();
    ExpectOutline(block, {{10, 10}, {50, 10}, {50, 30}, {10, 30}});
    EXPECT_EQ(block->flags, 1);
    EXPECT_EQ(block->texturePath, "block.png");
    EXPECT_TRUE(editor().selection.empty());

    drag(100, 100, 101, 101);  // under 2 pixels
    drag(100, 100, 160, 100);  // no height
    // One pixel is only 1 / 20 = 0.05 physics units high.
    drag(100, 100, 160, 101);  // too thin for the physics
    EXPECT_EQ(editor().level->blocks.size(), 1u);

    editor().gridBox->text = "10";
    drag(104, 104, 147, 126, 1);  // snapped
    ASSERT_EQ(editor().level->blocks.size(), 2u);
    // Both ends snap on their own: (104, 104) goes to (100, 100) and (147, 126) to (150, 130).
    ExpectOutline(editor().level->blocks[1].get(), {{100, 100}, {150, 100}, {150, 130}, {100, 130}});

    // Ctrl held at the release cancels.
    Cursor(300, 300);
    Tick();
    Button(0, true);
    Tick();
    // Ctrl goes down only after the drag has begun. The 50 x 50 area is large enough for a block,
    // so only the key can be what prevents it.
    Key(KEY_LEFT_CTRL, true);
    Cursor(350, 350);
    Tick();
    Button(0, false);
    Tick();
    EXPECT_EQ(editor().level->blocks.size(), 2u);
}

TEST_F(MapEditorTest, TheTexturePanelShowsAndAppliesTheMappingOfTheClickedBlock) {
    Block* block = AddBlock({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    Mode(MODE_TXC_EDIT);
    Click(20, 200);
    Click(20, 20);
    ASSERT_EQ(editor().selection, std::vector<Block*>{block});
    EXPECT_EQ(editor().scaleXBox->text, "1");
    EXPECT_EQ(editor().posXBox->text, "0");
    editor().posXBox->text = "0.25";
    editor().scaleXBox->text = "2";
    // Text that is no finite number leaves its own value alone, and the other boxes are still
    // applied.
    editor().rotationBox->text = "nan";
    GuiClick(editor().applyButton);
    EXPECT_FLOAT_EQ(block->uOffset, 0.25f);
    // The box holds a factor and the block holds pixels: 2 x 64 = 128.
    EXPECT_FLOAT_EQ(block->scaleX, 128.0f) << "relative to the 64-pixel texture";
    EXPECT_EQ(block->rotation, 0.0f);
}
