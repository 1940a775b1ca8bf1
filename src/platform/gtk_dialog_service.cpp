// The editors' dialogs over the GTK module: the game window's side of every dialog here, GTK's in
// the module.

#include <SDL.h>

#include "platform/dialog_service.h"
#include "platform/gtk_module.h"
#include "platform/gtk_module_loader.h"
#include "platform/input_grab_release.h"
#include "platform/main_window.h"

namespace {

// While a dialog is up the game window holds neither the pointer nor the keyboard: while SDL
// holds the pointer a GTK menu cannot grab it and never shows. Afterwards (the module has already
// taken the dialog off the screen) the game window is raised again and confines the pointer as
// before, and the motion and wheel turns made in the dialog are dropped (a camera drag would jump
// by them).
class ModalScope {
public:
    explicit ModalScope(MainWindow* owner) : owner_(owner) {
        if (owner_ && owner_->IsCursorConfined()) {
            confined_ = owner_->GetClientRectOnScreen();
            wasConfined_ = true;
            owner_->ReleaseCursor();
        }
    }
    ~ModalScope() {
        if (owner_ && owner_->GetSdlWindow()) {
            // Without a window manager nobody hands the keyboard back to the game.
            SDL_RaiseWindow(owner_->GetSdlWindow());
            SDL_SetWindowInputFocus(owner_->GetSdlWindow());
        }
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_PumpEvents();
            SDL_FlushEvent(SDL_MOUSEMOTION);
            SDL_FlushEvent(SDL_MOUSEWHEEL);
        }
        if (wasConfined_) owner_->ConfineCursor(confined_);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    MainWindow* owner_;
    IntRect confined_{};
    bool wasConfined_ = false;
    InputGrabRelease release_;
};

class GtkDialogService : public DialogService {
public:
    explicit GtkDialogService(std::unique_ptr<GtkDialogs> dialogs) : dialogs_(std::move(dialogs)) {}

    int Popup(MainWindow* owner, const std::vector<std::string>& items) override {
        const ModalScope modal(owner);
        return dialogs_->Popup(items);
    }
    bool OpenFile(MainWindow* owner, const std::string& title, const std::string& description,
                  const std::string& pattern, std::string& path) override {
        const ModalScope modal(owner);
        return dialogs_->OpenFile(title, description, pattern, path);
    }
    bool TextInput(MainWindow* owner, const std::string& caption, std::string& text, int limit) override {
        const ModalScope modal(owner);
        return dialogs_->TextInput(caption, text, limit);
    }

private:
    std::unique_ptr<GtkDialogs> dialogs_;
};

}  // namespace

std::unique_ptr<DialogService> MakeGtkDialogService() {
    const GtkModuleFunctions* gtk = LoadGtkModule();
    if (!gtk) return nullptr;
    std::unique_ptr<GtkDialogs> dialogs = gtk->makeDialogs();
    if (!dialogs) return nullptr;
    return std::make_unique<GtkDialogService>(std::move(dialogs));
}
