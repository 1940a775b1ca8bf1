/*
 * Holds the one set of dialog callbacks the editor asks its questions through, and lets a caller
 * swap the whole set.
 */
#include "editors/animation_editor_dialogs.h"

#include "platform/message_box.h"

namespace {

// Until the windowing layer offers file choosers, every question is answered as cancelled.
EditorDialogs CancellingDialogs() {
    EditorDialogs d;
    d.openFile = [](const std::string&, const std::string&) {
        ShowMessageBox(nullptr, "OFN error", "ERROR", MESSAGE_ICON_ERROR);
        return std::string();
    };
    d.saveFile = [](const std::string&, const std::string&) { return std::string(); };
    d.popupMenu = [](const MainWindow*, const std::vector<std::string>&) { return -1; };
    d.textInput = [](const std::string&, std::string&, int) {};
    return d;
}

EditorDialogs& Installed() {
    static EditorDialogs dialogs = CancellingDialogs();
    return dialogs;
}

}  // namespace

const EditorDialogs& CurrentEditorDialogs() { return Installed(); }

void SetEditorDialogs(EditorDialogs dialogs) {
    // openFile alone decides whether a set counts as empty: one that brings only the other
    // callbacks is dropped for the cancelling set.
    Installed() = dialogs.openFile ? std::move(dialogs) : CancellingDialogs();
}
