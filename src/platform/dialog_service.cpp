/*
 * Chooses and holds the one dialog service the program uses. The first call to Dialogs() makes a
 * service and keeps it in a static slot that SetDialogService can replace. The headless service
 * logs each prompt and answers at once, leaving the caller's output strings alone.
 */
#include "platform/dialog_service.h"

#include <cstdio>

#include "platform/message_box.h"

namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " | ") + item;
    return text;
}

void Log(const std::string& prompt) {
    std::fprintf(stderr, "[dialog] %s: cancelled (no dialogs here)\n", prompt.c_str());
    std::fflush(stderr);
}

class HeadlessDialogService : public DialogService {
public:
    int Popup(MainWindow*, const std::vector<std::string>& items) override {
        Log("menu " + Joined(items));
        return -1;
    }
    bool OpenFile(MainWindow*, const std::string& title, const std::string& description, const std::string& pattern,
                  std::string&) override {
        Log(title + " " + description + " (" + pattern + ")");
        return false;
    }
    bool TextInput(MainWindow*, const std::string& caption, std::string&, int) override {
        Log("text " + caption);
        return false;
    }
};

std::unique_ptr<DialogService>& Installed() {
    static std::unique_ptr<DialogService> service;
    return service;
}

}  // namespace

std::unique_ptr<DialogService> MakeHeadlessDialogService() { return std::make_unique<HeadlessDialogService>(); }

// The choice is made only while the slot is empty, so it sticks until SetDialogService(null)
// empties it. The returned reference dies when another service is installed.
DialogService& Dialogs() {
    std::unique_ptr<DialogService>& service = Installed();
    if (!service) {
        if (!MessageBoxesAreHeadless()) service = MakeGtkDialogService();
        // Reached with the slot still empty when message boxes are headless or GTK gave null.
        if (!service) service = MakeHeadlessDialogService();
    }
    return *service;
}

void SetDialogService(std::unique_ptr<DialogService> service) { Installed() = std::move(service); }
