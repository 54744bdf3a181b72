// modal.h: how the settings window's own dialogs stand to it: modal, gone
// with it, and answered through a callback, never a nested main loop. A
// loop nested inside a button's handler stalls the accessibility interface
// when that interface pressed the button (its message is still being
// handled), and a screen reader's user would find the window frozen.
#pragma once

#include <gtk/gtk.h>

#include <functional>

inline constexpr GtkDialogFlags kModalDialog =
    static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);

// Calls `handler` with each response of the dialog (it may destroy the dialog).
void onResponse(GtkDialog* dialog, std::function<void(int)> handler);
