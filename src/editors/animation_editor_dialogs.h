#pragma once

// The modal questions the animation editor asks: a file to open, a file to save over, a choice
// from a popup menu and a line of text. Each blocks until the user answers.

#include <functional>
#include <string>
#include <vector>

class MainWindow;

struct EditorDialogs {
    // The chosen path, or the empty text when none was chosen. The Open dialog reports a
    // cancelled choice with the "OFN error" box; the Save dialog accepts only an existing file.
    std::function<std::string(const std::string& description, const std::string& pattern)> openFile;
    std::function<std::string(const std::string& description, const std::string& pattern)> saveFile;
    // The 0-based index of the chosen item, or -1 when the menu was dismissed.
    std::function<int(const MainWindow* owner, const std::vector<std::string>& items)> popupMenu;
    // Ok replaces `text` with the edited line (at most `limit` characters); closing keeps it.
    std::function<void(const std::string& caption, std::string& text, int limit)> textInput;
};

// The dialogs the editor uses now.
const EditorDialogs& CurrentEditorDialogs();
// Tests answer the questions themselves; an empty set restores the program's own dialogs.
void SetEditorDialogs(EditorDialogs dialogs);
