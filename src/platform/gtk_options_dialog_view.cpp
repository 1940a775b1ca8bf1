/*
 * Gets the options window from the GTK module, or null without one; the headless check comes
 * first, so such runs never load it.
 */
#include "platform/gtk_options_dialog_view.h"

#include "platform/gtk_module.h"
#include "platform/gtk_module_loader.h"

std::unique_ptr<GtkOptionsDialogView> MakeGtkOptionsDialogView() {
    const GtkModuleFunctions* gtk = LoadGtkModule();
    return gtk ? gtk->makeOptionsView() : nullptr;
}

std::unique_ptr<OptionsDialogView> CreateOptionsDialogView() {
    if (MessageBoxesAreHeadless()) return nullptr;
    return MakeGtkOptionsDialogView();
}
