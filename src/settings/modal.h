// modal.h: how the settings window's own dialogs stand to it: modal, gone
// with it, and answered through a callback, never a nested main loop. A
// loop nested inside a button's handler stalls the accessibility interface
// when that interface pressed the button (its message is still being
// handled), and a screen reader's user would find the window frozen.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

inline constexpr GtkDialogFlags kModalDialog =
    static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);

// Calls `handler` with each response of the dialog (it may destroy the dialog).
void onResponse(GtkDialog* dialog, std::function<void(int)> handler);

// A line for the reason what was typed into a small window was refused:
// wrapped, shown as an error, hidden until there is one.
GtkWidget* refusalLine();

// What `take` says of a small window's fields: why they are refused, and
// the field to put right.
struct Refusal {
    std::string why;
    GtkWidget* field;
};
// Shows `dialog` with `contents` (which hold `refusal`). OK hands the
// fields to `take`: refused, the window stays open with the reason in
// `refusal` and the focus on the field; else it closes, as Cancel does.
void askUntilTaken(GtkWidget* dialog, GtkWidget* contents, GtkWidget* refusal,
                   std::function<std::optional<Refusal>()> take);
