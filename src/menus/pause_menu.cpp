/*
 * Creates the pause widgets hidden and, on each Update, turns key and click events into the
 * caller's `visible` flag and a return code.
 */
#include "menus/pause_menu.h"

#include "app/application.h"
#include "gui/gui_button.h"
#include "gui/gui_manager.h"
#include "gui/gui_panel.h"
#include "input/input_system.h"

PauseMenu::PauseMenu(Application& app) : app(app) {
    GuiManager& gui = *app.gui;
    root = gui.Add<GuiPanel>(0, 0, 640, 480, "", nullptr, this);
    root->visible = false;
    continueButton = static_cast<GuiButton*>(gui.CreateWidget(WIDGET_BUTTON, 500, 300, 100, 40, "Continue", root, this));
    quitButton = static_cast<GuiButton*>(gui.CreateWidget(WIDGET_BUTTON, 500, 340, 100, 40, "Quit game", root, this));
}

PauseMenu::~PauseMenu() { app.gui->DeleteWidgetsOwnedBy(this); }

int PauseMenu::Update(bool& visible) {
    if (app.input->GetKeyState(KEY_ESCAPE) == KEY_PRESSED) visible = false;
    if (app.gui->HasEvent(GUI_EVENT_CLICKED, continueButton)) visible = false;
    // Returns before the panel is touched, so it keeps its last visibility, although `visible` may
    // already have been cleared above.
    if (app.gui->HasEvent(GUI_EVENT_CLICKED, quitButton)) return 2;
    // Copied on every call, so the caller's flag also opens the panel.
    root->visible = visible;
    return 0;
}
