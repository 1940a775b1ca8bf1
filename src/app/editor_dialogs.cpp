/*
 * Runs the editor's menu, file and text dialogs through the service that Dialogs() returns. Each
 * call holds a DialogScope while its dialog is open, so the directory and key state are put right
 * on every return path. A cancelled dialog comes back as -1, an empty path or false.
 */
#include "app/editor_dialogs.h"

#include <filesystem>

#include "app/application.h"
#include "input/input_system.h"
#include "platform/dialog_service.h"
#include "platform/message_box.h"

namespace {

// Puts the current directory back and the keys in step when the dialog is over.
class DialogScope {
public:
    // Assigned in the body because error_ is declared after directory_ and would not yet be
    // constructed in the initializer list.
    explicit DialogScope(Application& app) : app_(app) { directory_ = std::filesystem::current_path(error_); }
    ~DialogScope() {
        std::error_code ignored;
        // Skipped when the directory could not be read, as there is then nothing to go back to.
        // The error-code form keeps the destructor from throwing.
        if (!error_) std::filesystem::current_path(directory_, ignored);
        if (app_.input) app_.input->ResyncKeys();
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    Application& app_;
    std::filesystem::path directory_;
    std::error_code error_;
};

std::string ChooseFile(Application& app, const std::string& title, const std::string& description,
                       const std::string& pattern) {
    const DialogScope scope(app);
    std::string path;
    if (!Dialogs().OpenFile(app.window.get(), title, description, pattern, path)) path.clear();
    return path;
}

}  // namespace

int ShowPopupMenu(Application& app, const std::vector<std::string>& items) {
    const DialogScope scope(app);
    const int chosen = Dialogs().Popup(app.window.get(), items);
    // The sign is tested before the cast, which would turn -1 into a huge index. With three items,
    // 2 is returned and 3 becomes -1.
    return chosen >= 0 && static_cast<size_t>(chosen) < items.size() ? chosen : -1;
}

std::string ShowOpenFileDialog(Application& app, const std::string& description, const std::string& pattern) {
    std::string path = ChooseFile(app, "Open", description, pattern);
    // Shown on a cancel too, after ChooseFile has already restored the directory.
    if (path.empty()) ShowMessageBox(nullptr, "OFN error", "ERROR", MESSAGE_ICON_NONE);
    return path;
}

std::string ShowSaveFileDialog(Application& app, const std::string& description, const std::string& pattern) {
    return ChooseFile(app, "Save", description, pattern);
}

bool ShowTextInputDialog(Application& app, const std::string& caption, std::string& text, int maxLength) {
    const DialogScope scope(app);
    // Editing a copy leaves the caller's text unchanged on a cancel.
    std::string edited = text;
    if (!Dialogs().TextInput(app.window.get(), caption, edited, maxLength)) return false;
    if (maxLength >= 0 && edited.size() > static_cast<size_t>(maxLength)) edited.resize(static_cast<size_t>(maxLength));
    text = std::move(edited);
    return true;
}
