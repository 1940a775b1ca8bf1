#pragma once

// Inside the GTK module only: what its entry point (gtk_module_entry.cpp) hands out.

#include <memory>
#include <string>

#include "platform/gtk_module.h"

std::unique_ptr<GtkDialogs> MakeGtkDialogs();
std::unique_ptr<GtkOptionsDialogView> MakeGtkOptionsWindow();
bool ShowGtkMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon);
