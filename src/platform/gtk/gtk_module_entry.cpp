// The GTK module's entry point, its one symbol visible from outside.

#include "platform/gtk/gtk_module_parts.h"

extern "C" __attribute__((visibility("default"))) const GtkModuleFunctions* GameGtkModuleFunctions() {
    static const GtkModuleFunctions functions{MakeGtkDialogs, MakeGtkOptionsWindow, ShowGtkMessageBox};
    return &functions;
}
