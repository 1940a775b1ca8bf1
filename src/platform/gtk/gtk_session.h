#pragma once

// Inside the GTK module only: GTK for the program's own dialogs, started at the first one.

#include <gtk/gtk.h>

#include "platform/message_box.h"

// Starts GTK on X11 once (keeping the C locale the game reads its files in); false when it cannot
// run here, and from then on without trying again.
bool StartGtk();
// Runs every pending GTK event, so a closed dialog is gone from the screen before the game goes on.
void FlushGtkEvents();
// Keeps a dialog above the game's window, full-screen or not, and in the middle of the screen.
void KeepAboveGame(GtkWindow* window);
// The kind of GTK message box that shows `icon`.
GtkMessageType GtkMessageTypeOf(MessageBoxIcon icon);
