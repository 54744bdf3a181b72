/*
 * Ties a callback to a GTK dialog's responses and runs the small windows that stay open until
 * their input is accepted. A handler lives on the heap, owned by its signal connection, and is
 * freed when that connection ends, as happens when the dialog is destroyed.
 */
#include "settings/modal.h"

namespace {
using Handler = std::function<void(int)>;

void respond(GtkDialog*, int response, gpointer handler) {
    // A copy: the handler may destroy the dialog, and with it the one held.
    Handler call = *static_cast<Handler*>(handler);
    call(response);
}

void release(gpointer handler, GClosure*) { delete static_cast<Handler*>(handler); }
}  // namespace

void onResponse(GtkDialog* dialog, std::function<void(int)> handler) {
    // `release` is the connection's destroy notice, so the handler needs no other delete.
    g_signal_connect_data(dialog, "response", G_CALLBACK(respond), new Handler(std::move(handler)), release,
                          static_cast<GConnectFlags>(0));
}

GtkWidget* refusalLine() {
    GtkWidget* line = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(line), TRUE);
    gtk_label_set_xalign(GTK_LABEL(line), 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(line), "error");
    return line;
}

void askUntilTaken(GtkWidget* dialog, GtkWidget* contents, GtkWidget* refusal,
                   std::function<std::optional<Refusal>()> take) {
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), contents, TRUE, TRUE, 0);
    gtk_widget_show_all(contents);
    // After show_all, which would bring the empty line into view as well.
    gtk_widget_hide(refusal);
    onResponse(GTK_DIALOG(dialog), [=, take = std::move(take)](int response) {
        if (response == GTK_RESPONSE_OK) {
            if (std::optional<Refusal> refused = take()) {
                gtk_label_set_text(GTK_LABEL(refusal), refused->why.c_str());
                gtk_widget_show(refusal);
                gtk_widget_grab_focus(refused->field);
                // Leaves the dialog open, so the same `take` is called again at the next OK and
                // has to bear repeated calls.
                return;
            }
        }
        gtk_widget_destroy(dialog);
    });
    gtk_widget_show(dialog);
}
