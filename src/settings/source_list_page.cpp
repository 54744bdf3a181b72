/*
 * Builds the parts that list pages share around one store of string columns, which the list and
 * the check rows both work on. A page constructs this base, adds its buttons, calls layOut() to
 * put the widgets together and fills the rows it gets from appendRow(). Until layOut() has run,
 * widget() gives null.
 */
#include "settings/source_list_page.h"

#include <vector>

namespace {
using Pressed = std::function<void()>;

// The types are read during the call, so the vector may go when this returns.
GtkListStore* stringStore(int columns) {
    std::vector<GType> types(static_cast<std::size_t>(columns), G_TYPE_STRING);
    return gtk_list_store_newv(columns, types.data());
}

// The signal keeps its own heap copy of the call; the second lambda deletes it when the handler is
// disconnected, at the latest when the button goes.
void onClicked(GtkWidget* button, Pressed pressed) {
    g_signal_connect_data(
        button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer call) { (*static_cast<Pressed*>(call))(); }),
        new Pressed(std::move(pressed)), +[](gpointer call, GClosure*) { delete static_cast<Pressed*>(call); },
        static_cast<GConnectFlags>(0));
}
}  // namespace

// Members are built in the order the class declares them, and store has to stay ahead of list and
// check, which both take it.
SourceListPage::SourceListPage(std::initializer_list<ListColumn> columns, int columnCount, const char* name,
                               int checkAt)
    : store(stringStore(columnCount)), checkColumn(checkAt), list(store, columns, name, checkAt), check(store, checkAt) {
    g_object_unref(store);  // the list holds it
}

void SourceListPage::addButton(const char* mnemonic, bool needsRow, std::function<void()> pressed) {
    GtkWidget* button = gtk_button_new_with_mnemonic(mnemonic);
    list.addButton(button, needsRow);
    onClicked(button, std::move(pressed));
}

void SourceListPage::layOut(GtkWidget* about, GtkWidget* besideCheck, const char* checkTooltip,
                            std::function<void()> pressed) {
    GtkWidget* checkButton = gtk_button_new_with_mnemonic("C_heck");
    gtk_widget_set_tooltip_text(checkButton, checkTooltip);
    onClicked(checkButton, std::move(pressed));
    page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(page), 12);
    gtk_label_set_xalign(GTK_LABEL(about), 0);
    gtk_box_pack_start(GTK_BOX(page), about, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), list.widget(), TRUE, TRUE, 0);
    GtkWidget* bottom = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    if (besideCheck) gtk_box_pack_start(GTK_BOX(bottom), besideCheck, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(bottom), checkButton, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), bottom, FALSE, FALSE, 0);
}

GtkTreeIter SourceListPage::appendRow() {
    GtkTreeIter row;
    // The first -1 means at the end; the last one closes the column list.
    gtk_list_store_insert_with_values(store, &row, -1, checkColumn, "", -1);
    return row;
}
