/*
 * Frees the widgets registered under this state when it is destroyed.
 */
#include "gui/main_menu_state.h"

#include "app/application.h"
#include "gui/gui_manager.h"

MainMenuState::MainMenuState(Application& app) : GameState(app) {}

MainMenuState::~MainMenuState() { app.gui->DeleteWidgetsOwnedBy(this); }

void MainMenuState::Update() {}
