// The pause menu, the hint window and the way back from the screens not built yet.

#include <gtest/gtest.h>

#include "gui/gui_button.h"
#include "gui/gui_panel.h"
#include "menu_fixture.h"
#include "menus/pause_menu.h"

namespace {

// One paused tick of the play state: a fresh input sample, the menu's update, the event list
// emptied.
int PausedTick(MenuFixture& f, PauseMenu& pause, bool& visible, bool escapeDown) {
    f.device->keys[KEY_ESCAPE] = escapeDown ? 0x80 : 0;
    f.app->input->Update();
    int result = pause.Update(visible);
    f.app->gui->ClearEvents();
    return result;
}

// The cursor on the widget and a press and release, all in one frame's messages.
void ClickInOneFrame(MenuFixture& f, const Widget* w) {
    f.app->input->cursorX = w->x + w->w / 2;
    f.app->input->cursorY = w->y + w->h / 2;
    for (uint32_t m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        WindowMessage record;
        record.message = m;
        f.app->window->messages.push_back(record);
    }
    f.app->gui->Update();
    f.app->window->messages.clear();
}

}  // namespace

TEST(PauseMenu, EscapeOrContinueCloseItAndQuitGameReturnsTwo) {
    MenuFixture f;
    const size_t rootsBefore = f.app->gui->roots.size();
    auto pause = std::make_unique<PauseMenu>(*f.app);
    EXPECT_FALSE(pause->root->visible);
    EXPECT_EQ(pause->root->colour, 0x7F7F7F7Fu);
    EXPECT_EQ(pause->continueButton->rect, (IntRect{500, 300, 600, 340}));
    EXPECT_EQ(pause->quitButton->text, "Quit game");

    bool visible = true;  // the play state paused on Escape
    EXPECT_EQ(PausedTick(f, *pause, visible, false), 0);
    EXPECT_TRUE(pause->root->visible);
    // Escape held from an earlier tick is no fresh press; a new press closes the menu.
    EXPECT_EQ(PausedTick(f, *pause, visible, true), 0);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(pause->root->visible);
    visible = true;
    EXPECT_EQ(PausedTick(f, *pause, visible, true), 0);
    EXPECT_TRUE(visible) << "held down: no toggle";
    EXPECT_EQ(PausedTick(f, *pause, visible, false), 0);

    // Continue.
    visible = true;
    EXPECT_EQ(PausedTick(f, *pause, visible, false), 0);
    ClickInOneFrame(f, pause->continueButton);
    EXPECT_EQ(PausedTick(f, *pause, visible, false), 0);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(pause->root->visible);

    // Quit game: 2 at once, the panel left as it was.
    visible = true;
    EXPECT_EQ(PausedTick(f, *pause, visible, false), 0);
    ClickInOneFrame(f, pause->quitButton);
    visible = false;
    EXPECT_EQ(pause->Update(visible), 2);
    EXPECT_TRUE(pause->root->visible) << "untouched by the quitting tick";

    pause.reset();
    EXPECT_EQ(f.app->gui->roots.size(), rootsBefore);
}

TEST(HintWindow, IsTheFirstRootAndShowsTheHintText) {
    MenuFixture f;
    GuiPanel* hint = f.app->hintWindow;
    EXPECT_EQ(f.app->gui->roots.front().get(), hint);
    EXPECT_EQ(hint->rect, (IntRect{100, 140, 540, 340}));
    EXPECT_EQ(hint->textFlags, TEXT_CENTER_X | TEXT_CENTER_Y | TEXT_WORD_WRAP);
    EXPECT_EQ(hint->owner, f.app.get());
    EXPECT_FALSE(hint->visible);
    f.app->ShowHint("Jump with space");
    EXPECT_TRUE(hint->visible);
    EXPECT_EQ(hint->text, "Jump with space");
    EXPECT_FLOAT_EQ(f.app->hintDelay, 1.0f);
    // The menu's widgets are later roots, drawn over it.
    EXPECT_EQ(f.app->gui->roots[1].get(), f.menu().root);
}

namespace {

// Whole frames of the real loop over the menu: the scripted clock moves one tick per frame, the
// messages given are recorded as if by the frame's pump and reach the GUI in the next frame.
void LoopFrame(MenuFixture& f, std::initializer_list<uint32_t> messages = {}) {
    for (uint32_t m : messages) {
        WindowMessage record;
        record.message = m;
        f.app->window->messages.push_back(record);
    }
    f.clock.now += 1.0 / 120;
    ASSERT_FALSE(f.app->RunFrame());
}

// The scripted pointer at a virtual-screen point (the client area is one pixel larger).
void PointAt(MenuFixture& f, const Widget* w) {
    f.device->cursorX = w->x + w->w / 2 + 1;
    f.device->cursorY = w->y + w->h / 2 + 1;
}

// Five frames: arrive, move, press, release, rest.
void LoopClick(MenuFixture& f, const Widget* w) {
    PointAt(f, w);
    LoopFrame(f);
    LoopFrame(f, {WM_MOUSEMOVE});
    f.device->mouse.buttons[0] = 0x80;
    LoopFrame(f, {WM_LBUTTONDOWN});
    f.device->mouse.buttons[0] = 0;
    LoopFrame(f, {WM_LBUTTONUP});
    LoopFrame(f);
}

}  // namespace

TEST(HintWindow, FreezesTheMenuUntilAFreshPressAfterOneSecond) {
    MenuFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    MainMenuState& menu = f.menu();
    f.app->ShowHint("A hint");
    // A click during the delay reaches the widgets but no tick of the menu sees it.
    LoopClick(f, menu.optionsButton);
    EXPECT_FALSE(menu.optionsColumn->visible);
    EXPECT_TRUE(f.app->hintWindow->visible);
    int ticks = 5;
    while (f.app->hintDelay > 0) {
        LoopFrame(f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 121);
    // The press closes the hint in a tick the menu does not run; the release that follows
    // completes the click, and the running menu sees it.
    PointAt(f, menu.optionsButton);
    LoopFrame(f, {WM_MOUSEMOVE});
    f.device->mouse.buttons[0] = 0x80;
    LoopFrame(f, {WM_LBUTTONDOWN});
    EXPECT_FALSE(f.app->hintWindow->visible);
    EXPECT_FALSE(menu.optionsColumn->visible);
    f.device->mouse.buttons[0] = 0;
    LoopFrame(f, {WM_LBUTTONUP});
    EXPECT_TRUE(menu.optionsColumn->visible);
    f.app->EndRun();
}
