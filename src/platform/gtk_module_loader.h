#pragma once

// Inside the platform layer only: loads the GTK module once, at the first dialog or box.

#include <string>

struct GtkModuleFunctions;

// The module's functions; null when it is missing or does not load, after one line on stderr that
// names its path and the loader's reason. The module is the file the build puts next to the game
// (GAME_GTK_MODULE_FILE), looked for in the folder of the running executable as /proc/self/exe
// names it: never through the library search path or the current directory, as neither the
// environment nor the folder the game runs in may choose which code it runs. The first call
// decides for the life of the process (GTK cannot be unloaded, so the module never is).
const GtkModuleFunctions* LoadGtkModule();

// Test programs, which the build puts in other folders, name the module's absolute path before
// the first load.
void SetGtkModulePath(const std::string& path);
