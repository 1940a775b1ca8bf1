#include "world/load_warnings.h"

#include "app/application.h"
#include "platform/message_box.h"

namespace {

constexpr size_t MAX_WARNINGS_SHOWN = 12;

}  // namespace

void ShowLoadWarnings(Application& app, const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    std::string text = "The level file has problems:\n";
    for (size_t i = 0; i < warnings.size() && i < MAX_WARNINGS_SHOWN; ++i) text += warnings[i] + "\n";
    if (warnings.size() > MAX_WARNINGS_SHOWN)
        text += "... and " + std::to_string(warnings.size() - MAX_WARNINGS_SHOWN) + " more\n";
    ShowMessageBox(app.window.get(), text, "Level file", MESSAGE_ICON_WARNING);
}
