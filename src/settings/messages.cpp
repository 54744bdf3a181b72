/*
 * Builds GTK message dialogs and hands the answer to a callback. Both public functions share one
 * builder, show the dialog and return; when a response comes, the dialog is destroyed first and
 * the callback runs after it, so a follow-up dialog does not open over the old one.
 */
#include "settings/messages.h"

#include "settings/modal.h"

namespace {
GtkWidget* messageDialog(GtkWindow* parent, GtkMessageType type, GtkButtonsType buttons, const std::string& what,
                         const std::string& detail) {
    // The texts go through "%s", so a percent sign in a path or a reason is shown as it is.
    GtkWidget* dialog = gtk_message_dialog_new(parent, kModalDialog, type, buttons, "%s", what.c_str());
    if (!detail.empty()) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
    // A title of its own, for window lists and for whoever looks for it.
    gtk_window_set_title(GTK_WINDOW(dialog), "Tarvo Settings");
    return dialog;
}
}  // namespace

void tell(GtkWindow* parent, GtkMessageType type, const std::string& what, const std::string& detail,
          std::function<void()> then) {
    GtkWidget* dialog = messageDialog(parent, type, GTK_BUTTONS_CLOSE, what, detail);
    onResponse(GTK_DIALOG(dialog), [dialog, then = std::move(then)](int) {
        gtk_widget_destroy(dialog);
        if (then) then();
    });
    gtk_widget_show(dialog);
}

void ask(GtkWindow* parent, const std::string& what, const std::string& detail, const char* yes, const char* no,
         std::function<void(bool)> answered) {
    GtkWidget* dialog = messageDialog(parent, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, what, detail);
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), no, GTK_RESPONSE_NO, yes, GTK_RESPONSE_YES, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    onResponse(GTK_DIALOG(dialog), [dialog, answered = std::move(answered)](int response) {
        gtk_widget_destroy(dialog);
        // Any response but yes counts as no. Unlike `then` in tell(), `answered` is called
        // unchecked and must not be empty.
        answered(response == GTK_RESPONSE_YES);
    });
    gtk_widget_show(dialog);
}
