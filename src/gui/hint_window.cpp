/*
 * Sets up a root panel with an image and word wrap, then hides it, since AddWidget makes new
 * widgets visible.
 */
#include "gui/hint_window.h"

#include "gui/gui_manager.h"
#include "gui/gui_panel.h"

GuiPanel* CreateHintWindow(GuiManager& gui, const void* owner) {
    GuiPanel* hint = gui.Add<GuiPanel>(100, 140, 440, 200, "", nullptr, owner);
    hint->UpdateLayout();
    hint->SetProperty(WIDGET_PROP_IMAGE, HINT_WINDOW_IMAGE);
    hint->visible = false;
    hint->textFlags |= TEXT_WORD_WRAP;
    return hint;
}
