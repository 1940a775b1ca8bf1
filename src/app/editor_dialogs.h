#pragma once

#include <string>
#include <vector>

class Application;

// The editors' dialogs over the dialog service, over the game window. Each leaves the current
// directory as it found it (a chooser may change it) and lets the input system take the keys as
// they are afterwards, since the game saw none of what happened in the dialog.

// The chosen item's index, or -1 when the menu was dismissed.
int ShowPopupMenu(Application& app, const std::vector<std::string>& items);
// The chosen existing file's path, or the empty text after the "OFN error" box.
std::string ShowOpenFileDialog(Application& app, const std::string& description, const std::string& pattern);
// As the Open dialog titled "Save" (an existing file must be chosen), without a box on cancel.
std::string ShowSaveFileDialog(Application& app, const std::string& description, const std::string& pattern);
// Ok: true and `text` holds the edited line (at most `maxLength` characters); closed: false and
// `text` as it was.
bool ShowTextInputDialog(Application& app, const std::string& caption, std::string& text, int maxLength);
