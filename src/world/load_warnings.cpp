/*
 * Joins load warnings into one text, wrapping long lines and capping how many warnings appear,
 * then shows it in a message box.
 */
#include "world/load_warnings.h"

#include "app/application.h"
#include "platform/message_box.h"

namespace {

constexpr size_t MAX_WARNINGS_SHOWN = 12;
// Message boxes do not wrap: longer lines go on in indented lines so the box fits the screen.
constexpr size_t MAX_LINE_LENGTH = 90;

void AppendWrapped(std::string& text, const std::string& line) {
    size_t start = 0;
    const char* indent = "";
    while (line.size() - start > MAX_LINE_LENGTH) {
        // The search may hit a space just past the limit, which still allows a full 90-character
        // line. With no space after start the word is split: 200 unbroken characters become 90, 90
        // and 20.
        size_t cut = line.rfind(' ', start + MAX_LINE_LENGTH);
        if (cut == std::string::npos || cut <= start) cut = start + MAX_LINE_LENGTH;
        text += indent + line.substr(start, cut - start) + "\n";
        // Drops the space the line was cut at; a split word loses no character.
        start = cut < line.size() && line[cut] == ' ' ? cut + 1 : cut;
        indent = "    ";
    }
    text += indent + line.substr(start) + "\n";
}

}  // namespace

void ShowLoadWarnings(Application& app, const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    std::string text = "The level file has problems:\n";
    for (size_t i = 0; i < warnings.size() && i < MAX_WARNINGS_SHOWN; ++i) AppendWrapped(text, warnings[i]);
    if (warnings.size() > MAX_WARNINGS_SHOWN)
        text += "... and " + std::to_string(warnings.size() - MAX_WARNINGS_SHOWN) + " more\n";
    ShowMessageBox(app.window.get(), text, "Level file", MESSAGE_ICON_WARNING);
}
