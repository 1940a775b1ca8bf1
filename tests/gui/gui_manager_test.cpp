// The manager's shared rules: the forest, input translation, event order, focus, the hit test,
// layout with clipping, scissored drawing and deleting a screen's widgets.

#include <gtest/gtest.h>

#include "gui/gui_button.h"
#include "gui/gui_panel.h"
#include "gui_fixture.h"

namespace {

// Drives a GuiManager through GuiFixture and checks the rules that hold across widget kinds. A
// test builds a small tree of widgets, queues messages or runs a script, lets Frame() or Render()
// work on it, then reads the widgets, the event list or the recorded canvas calls. Frame() leaves
// its events in the list while Run() clears them after each step, so a test that needs leftover
// events calls Frame(). Widgets are tied to a screen by an owner pointer, and the addresses of
// these two ints serve as two distinct owners.
int OWNER_A = 0, OWNER_B = 0;
const void* const A = &OWNER_A;
const void* const B = &OWNER_B;

// Counts the widget itself and, by recursion, everything below it, so a widget without children
// gives 1.
int CountWidgets(const Widget& w) {
    int n = 1;
    for (const auto& c : w.children) n += CountWidgets(*c);
    return n;
}

}  // namespace

TEST(GuiManager, CreateWidgetLinksUnderTheParentsClientRectangle) {
    GuiFixture f;
    Widget* window = f.gui->CreateWidget(WIDGET_WINDOW, 100, 50, 200, 150, "title", nullptr, A);
    Widget* button = f.gui->CreateWidget(WIDGET_BUTTON, 10, 20, 50, 30, "ok", window, A);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(f.gui->roots.size(), 1u);
    EXPECT_EQ(f.gui->roots[0].get(), window);
    EXPECT_EQ(window->children[0].get(), button);
    // The window's client area starts 4 in and 32 down.
    EXPECT_EQ(button->x, 114);
    // The window's 50, the 32 down to its client area and the 20 asked for give 102; across, 100 +
    // 4 + 10 gives 114.
    EXPECT_EQ(button->y, 102);
    EXPECT_EQ(button->rect, (IntRect{114, 102, 164, 132}));
    // A button's client area lies 8 inside its rectangle on each side: 114 + 8 = 122 and 164 - 8 =
    // 156.
    EXPECT_EQ(button->clientRect, (IntRect{122, 110, 156, 124}));
    // The remembered parent position is the window's own corner, not the corner of its client area
    // at 104, 82.
    EXPECT_EQ(button->lastParentX, 100);
    EXPECT_EQ(button->lastParentY, 50);
    EXPECT_TRUE(button->focused);
    EXPECT_TRUE(window->focused);
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(button->text, "ok");
    EXPECT_EQ(button->owner, A);
}

TEST(GuiManager, TypesThatMakeNoWidgetAddNothing) {
    GuiFixture f;
    Widget* parent = f.gui->CreateWidget(WIDGET_PANEL, 0, 0, 100, 100, "", nullptr, A);
    for (int type : {0, 249, 251, 252, 253, 254, 255, 261, -1}) {
        // Each type is tried as a root and as a child, because a refused type must change neither
        // the root list nor the parent's children.
        EXPECT_EQ(f.gui->CreateWidget(type, 0, 0, 10, 10, "", nullptr, A), nullptr) << type;
        EXPECT_EQ(f.gui->CreateWidget(type, 0, 0, 10, 10, "", parent, A), nullptr) << type;
    }
    EXPECT_EQ(f.gui->roots.size(), 1u);
    EXPECT_TRUE(parent->children.empty());
}

TEST(GuiManager, OnlyMouseMoveLeftButtonAndCharactersBecomeInput) {
    GuiFixture f;
    auto* panel = f.gui->Add<GuiPanel>(0, 0, 100, 100, "", nullptr, A);
    f.SetCursor(50, 50);
    // The move makes the panel hovered first, so the messages that follow arrive over a widget
    // that would answer a left press.
    f.Queue(WM_MOUSEMOVE);
    f.Frame();
    ASSERT_TRUE(panel->hovered);
    // Right and middle buttons, the wheel and key-down messages give the widgets nothing.
    for (uint32_t message : {0x0204u, 0x0205u, 0x0207u, 0x0208u, 0x020Au, 0x0100u, 0x0101u}) f.Queue(message, 31);
    EXPECT_TRUE(f.Frame().empty());
    f.Queue(WM_LBUTTONDOWN);
    f.Queue(WM_LBUTTONUP);
    const auto& events = f.Frame();
    // Press and release fall in one frame, so the click stands ahead of the press that came before
    // it.
    EXPECT_EQ(GuiFixture::CodesOf(events, panel), (std::vector<int>{GUI_EVENT_CLICKED, GUI_EVENT_PRESSED}));
}

TEST(GuiManager, EventsArePreOrderAndNewestFirstWithinAWidget) {
    GuiFixture f;
    auto* rootA = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, A);
    auto* buttonA = f.gui->Add<GuiButton>(10, 10, 100, 30, "", rootA, A);
    auto* rootB = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, B);
    auto* buttonB = f.gui->Add<GuiButton>(200, 10, 100, 30, "", rootB, B);
    // Widgets start focused, and a button under a focused parent raises a press on any input.
    // Without these two calls the mouse move alone would add presses to the list.
    rootA->ClearFocus();
    rootB->ClearFocus();
    // Both roots take every input (a later root does not hide an earlier one's widgets from the
    // hit test). The cursor is read when the frame's messages are handled: at (250, 20), over
    // root A's background and over button B.
    f.SetCursor(20, 20);
    f.Queue(WM_MOUSEMOVE);
    f.Queue(WM_LBUTTONDOWN);
    f.Queue(WM_LBUTTONUP);
    // This replaces the position set before the messages were queued: they carry no position of
    // their own, so all three are handled at (250, 20).
    f.SetCursor(250, 20);
    const auto& events = f.Frame();
    std::vector<std::pair<int, Widget*>> got;
    for (const auto& e : events) got.push_back({e.event, e.widget});
    // Root A takes the focus with the press, so its button raises a press on each later input.
    std::vector<std::pair<int, Widget*>> want = {{GUI_EVENT_CLICKED, rootA},
                                                 {GUI_EVENT_PRESSED, rootA},
                                                 {GUI_EVENT_PRESSED, buttonA},
                                                 {GUI_EVENT_PRESSED, buttonA},
                                                 {GUI_EVENT_CLICKED, buttonB},
                                                 {GUI_EVENT_PRESSED, buttonB}};
    // Button A's two presses come from the button-down, which gave root A the focus, and from the
    // button-up. Root B raises nothing because its own button covers it at this point, while root
    // A is not covered by root B.
    EXPECT_EQ(got, want);
    EXPECT_TRUE(f.gui->HasEvent(GUI_EVENT_CLICKED, buttonB));
    EXPECT_FALSE(f.gui->HasEvent(GUI_EVENT_CLICKED, buttonA));
    EXPECT_FALSE(f.gui->HasEvent(GUI_EVENT_CLICKED, rootB));
    // A null widget is no wildcard: the list holds clicks, yet none of them matches.
    EXPECT_FALSE(f.gui->HasEvent(GUI_EVENT_CLICKED, nullptr));
    // The last press in the list keeps the focus.
    EXPECT_TRUE(buttonB->focused);
    EXPECT_FALSE(rootA->focused);
    EXPECT_FALSE(rootB->focused);
}

// Both panels begin focused, so the first press must take the focus from one as well as leave it
// with the other.
TEST(GuiManager, FocusMovesOnlyWithAPress) {
    GuiFixture f;
    auto* left = f.gui->Add<GuiPanel>(0, 0, 100, 100, "", nullptr, A);
    auto* right = f.gui->Add<GuiPanel>(200, 0, 100, 100, "", nullptr, A);
    EXPECT_TRUE(left->focused && right->focused);  // new widgets start focused
    f.Run({{DOWN, 250, 50}, {UP, 250, 50}});
    EXPECT_TRUE(right->focused);
    EXPECT_FALSE(left->focused);
    f.Run({{MOVE, 50, 50}, {UP, 50, 50}});  // a release alone does not move it
    EXPECT_TRUE(right->focused);
    f.Run({{DOWN, 50, 50}});
    EXPECT_TRUE(left->focused);
    EXPECT_FALSE(right->focused);
}

// Two frames run without a ClearEvents between them. The second frame's events go behind the
// first's, so the press comes before the click here, while the same two messages within one frame
// give the reverse order.
TEST(GuiManager, EventsOfAFrameWithoutTicksWaitForTheNextTick) {
    GuiFixture f;
    auto* panel = f.gui->Add<GuiPanel>(0, 0, 100, 100, "", nullptr, A);
    f.SetCursor(10, 10);
    f.Queue(WM_MOUSEMOVE);
    f.Queue(WM_LBUTTONDOWN);
    f.Frame();  // no tick clears the list
    f.Queue(WM_LBUTTONUP);
    const auto& events = f.Frame();
    EXPECT_EQ(GuiFixture::CodesOf(events, panel), (std::vector<int>{GUI_EVENT_PRESSED, GUI_EVENT_CLICKED}));
    f.gui->ClearEvents();
    EXPECT_TRUE(f.gui->events.empty());
}

// One point and the answer IsTopmostAt should give there for each of three widgets. The answers
// are independent, so more than one can be true for the same point.
struct HitCase {
    const char* what;
    int x, y;
    bool panel, button, hiddenSibling;
};

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, TopmostWidgetAtAPoint) {
    const HitCase& c = GetParam();
    GuiFixture f;
    // A panel at 100..300 x 100..200 holding a button at 150..200 x 120..150, a hidden sibling
    // drawn after the button over the same place, and a later root covering everything.
    auto* panel = f.gui->Add<GuiPanel>(100, 100, 200, 100, "", nullptr, A);
    auto* button = f.gui->Add<GuiButton>(50, 20, 50, 30, "", panel, A);
    // Covers 140..220 x 110..170, which takes in the whole button. Being hidden, it must not keep
    // the button from being topmost.
    auto* hidden = f.gui->Add<GuiPanel>(40, 10, 80, 60, "", panel, A);
    hidden->visible = false;
    // Covers 250..350 x 100..250 before clipping, so it lies over the panel's bottom-right corner
    // and sticks out to the right and below.
    auto* outside = f.gui->Add<GuiPanel>(150, 0, 100, 150, "", panel, A);  // runs out of the panel
    // Its root comes later and covers each tested point, yet the answers for the first root's
    // widgets must not change.
    f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, B);
    EXPECT_EQ(f.gui->IsTopmostAt(panel, c.x, c.y), c.panel) << c.what;
    EXPECT_EQ(f.gui->IsTopmostAt(button, c.x, c.y), c.button) << c.what;
    // The hidden panel is asked about itself and still answers true inside its own area: being
    // invisible only stops it from covering others.
    EXPECT_EQ(f.gui->IsTopmostAt(hidden, c.x, c.y), c.hiddenSibling) << c.what;
    (void)outside;
}

// Edges count as inside: (200, 150) still hits the button and (201, 150) does not, which uncovers
// the panel. The corner (300, 200) belongs to the panel too, but the overhanging child lies over
// it, so the panel's answer is false.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    testing::Values(HitCase{"on the button: the panel is covered", 170, 130, false, true, true},
                    HitCase{"on the button's right and bottom edge", 200, 150, false, true, true},
                    HitCase{"just past the button's right edge", 201, 150, true, false, true},
                    HitCase{"on the panel only", 120, 180, true, false, false},
                    HitCase{"on the panel's bottom-right corner", 300, 200, false, false, false},
                    HitCase{"outside the panel, on its overhanging child", 320, 150, false, false, false},
                    HitCase{"outside everything", 50, 50, false, false, false}));

TEST(GuiManager, HitTestWantsThePointInsideTheParentsClientRectangle) {
    GuiFixture f;
    auto* panel = f.gui->Add<GuiPanel>(100, 100, 100, 100, "", nullptr, A);
    auto* child = f.gui->Add<GuiPanel>(50, 50, 100, 100, "", panel, A);  // 150..250, clipped at 200
    // The parent's edge at 200 still counts as inside. One pixel further the child is cut off,
    // although its own size would reach 250.
    EXPECT_TRUE(f.gui->IsTopmostAt(child, 200, 200));
    EXPECT_FALSE(f.gui->IsTopmostAt(child, 201, 180));
    // The point is within the panel, but the child lies over it there.
    EXPECT_FALSE(f.gui->IsTopmostAt(panel, 180, 180));
}

TEST(GuiManager, LayoutClipsToTheParentAndFollowsItsMovement) {
    GuiFixture f;
    // Layout happens in Render(), so the clipped rectangles are read only after it. The wide panel
    // starts at 104 + 150 = 254 and 132 + 10 = 142 and would reach 554 x 442 unclipped.
    Widget* window = f.gui->CreateWidget(WIDGET_WINDOW, 100, 100, 200, 100, "", nullptr, A);
    Widget* wide = f.gui->CreateWidget(WIDGET_PANEL, 150, 10, 300, 300, "", window, A);
    Widget* beyond = f.gui->CreateWidget(WIDGET_PANEL, 500, 500, 10, 10, "", window, A);
    f.gui->Render();
    // Client area of the window: 104..296 x 132..196.
    EXPECT_EQ(wide->rect, (IntRect{254, 142, 296, 196}));
    EXPECT_EQ(wide->clientRect, wide->rect);
    // Entirely outside: collapsed onto the parent's edge, never inverted.
    EXPECT_EQ(beyond->rect, (IntRect{604, 632, 604, 632}));
    // An empty rectangle has equal edges; a right edge pulled back to the parent's 296 would lie
    // left of 604.
    EXPECT_EQ(beyond->rect.left, beyond->rect.right);

    // The parent moves (as a drag does); the child keeps its offset from the next draw on.
    window->x += 30;
    window->y -= 20;
    f.gui->Render();
    // The child moves by the same amount as its parent, 254 + 30 and 142 - 20. The remembered
    // parent position then becomes 130, 80, the base for the next comparison.
    EXPECT_EQ(wide->x, 284);
    EXPECT_EQ(wide->y, 122);
    EXPECT_EQ(wide->lastParentX, 130);
    EXPECT_EQ(wide->lastParentY, 80);
}

TEST(GuiManager, EveryChildIsScissoredToItsParentsClientRectangle) {
    GuiFixture f;
    auto* page = f.gui->Add<GuiPanel>(200, 0, 440, 480, "", nullptr, A);
    auto* label = f.gui->Add<GuiPanel>(100, 140, 100, 16, "Label", page, A);
    auto* inner = f.gui->Add<GuiPanel>(0, 0, 50, 8, "", label, A);
    f.gui->Render();
    std::vector<std::string> ops;
    for (const auto& c : f.canvas->calls) ops.push_back(c.op);
    std::vector<std::string> want = {"BeginGui",       "DrawColorRect",  "SetScissorRect", "DrawColorRect",
                                     "DrawTextInRect", "SetScissorRect", "DrawColorRect",  "DisableScissor",
                                     "DisableScissor"};
    // The root is drawn with no scissor, then each level sets one before its children and ends
    // with DisableScissor, so the two nested levels close with two in a row. The page and the
    // inner panel have no text and draw only their colour.
    EXPECT_EQ(ops, want);
    auto scissors = f.canvas->Calls("SetScissorRect");
    ASSERT_EQ(scissors.size(), 2u);
    // The first scissor belongs to the page and applies to the label; the second belongs to the
    // label and applies to the inner panel.
    EXPECT_EQ(scissors[0].scissor, page->clientRect);
    EXPECT_EQ(scissors[1].scissor, label->clientRect);
    EXPECT_EQ(label->clientRect, (IntRect{300, 140, 400, 156}));
    (void)inner;
}

TEST(GuiManager, InvisibleWidgetsDrawNothingAndTakeNoInput) {
    GuiFixture f;
    auto* page = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, A);
    auto* child = f.gui->Add<GuiPanel>(10, 10, 100, 100, "x", page, A);
    page->visible = false;
    f.gui->Render();
    EXPECT_EQ(f.canvas->calls.size(), 1u);  // BeginGui only
    // The click lands on the child, whose own visible flag is still set: a hidden parent is enough
    // to shut out everything below it.
    auto events = f.Run({{DOWN, 20, 20}, {UP, 20, 20}});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->hovered);
}

TEST(GuiManager, DeleteWidgetsOwnedByRemovesTheOwnersRootsAndTheirOwnedChildren) {
    GuiFixture f;
    auto* hint = f.gui->Add<GuiPanel>(0, 0, 10, 10, "", nullptr, B);
    auto* rootA = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, A);
    f.gui->Add<GuiButton>(0, 0, 10, 10, "", rootA, A);
    f.gui->Add<GuiButton>(20, 0, 10, 10, "", rootA, B);  // freed with its parent
    auto* otherRoot = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, B);
    auto* keptChild = f.gui->Add<GuiButton>(0, 0, 10, 10, "", otherRoot, A);  // another owner's root: kept
    f.gui->Add<GuiPanel>(0, 0, 20, 20, "", nullptr, A);
    // Run() clears the list after the press. The release is therefore queued by hand and handled
    // by Frame(), which leaves its events in the list for the deletion to deal with.
    f.Run({{DOWN, 5, 5}});
    f.SetCursor(5, 5);
    f.Queue(WM_LBUTTONUP);
    f.Frame();
    ASSERT_FALSE(f.gui->events.empty());

    // The fixture's address is used as an owner that no widget has.
    f.gui->DeleteWidgetsOwnedBy(&f);  // no widgets: nothing changes
    EXPECT_EQ(f.gui->roots.size(), 4u);

    f.gui->DeleteWidgetsOwnedBy(A);
    // Four roots stood before: the hint, root A, the other root and the last small panel. The two
    // owned by A go, and the rest keep their order.
    ASSERT_EQ(f.gui->roots.size(), 2u);
    EXPECT_EQ(f.gui->roots[0].get(), hint);
    EXPECT_EQ(f.gui->roots[1].get(), otherRoot);
    ASSERT_EQ(otherRoot->children.size(), 1u);
    // Ownership is checked at the root: this button belongs to A but survives because its root
    // belongs to B.
    EXPECT_EQ(otherRoot->children[0].get(), keptChild);
    // The list keeps no entry of a freed widget.
    for (const auto& e : f.gui->events) EXPECT_TRUE(e.widget == hint || e.widget == otherRoot || e.widget == keptChild);
    EXPECT_EQ(CountWidgets(*otherRoot), 2);
}

TEST(GuiManager, WidgetsGiveTheirSkinsBackWhenFreed) {
    GuiFixture f;
    auto* root = f.gui->Add<GuiPanel>(0, 0, 640, 480, "", nullptr, A);
    f.gui->CreateWidget(WIDGET_BUTTON, 0, 0, 10, 10, "", root, A);
    f.gui->CreateWidget(WIDGET_BUTTON, 0, 20, 10, 10, "", root, A);
    ASSERT_NE(f.canvas->Find("gui/button/1.png"), nullptr);
    // Two buttons load the same file, so they share one record that counts both.
    EXPECT_EQ(f.canvas->Find("gui/button/1.png")->count, 2);
    f.gui->DeleteWidgetsOwnedBy(A);
    // An empty list shows that each load was matched by a release, for every skin the two buttons
    // use.
    EXPECT_TRUE(f.canvas->records.empty());
}
