#pragma once

class GuiManager;
class GuiPanel;

inline constexpr const char* HINT_WINDOW_IMAGE = "gui/hint.png";

// Builds the hint window: a hidden 440 x 200 panel at (100, 140) showing "gui/hint.png", its text
// wrapped and centred. The application makes it before any screen, so it is the first root and
// every later widget draws over it.
GuiPanel* CreateHintWindow(GuiManager& gui, const void* owner);
