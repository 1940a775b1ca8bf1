#pragma once

#include <string>
#include <vector>

class Application;

// Shows the problems met while loading a level's files in one "Level file" message box (the
// first dozen lines and how many more there are); nothing when there are none.
void ShowLoadWarnings(Application& app, const std::vector<std::string>& warnings);
