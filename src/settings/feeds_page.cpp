#include "settings/feeds_page.h"

#include "settings/modal.h"

#include <functional>
#include <optional>
#include <string>

namespace {
enum Column { kName, kAddress, kCheck, kColumns };

// The feed's own window, showing `feed`. OK hands what was typed to `take`:
// when it is refused the window stays open with the reason beneath.
using Take = std::function<std::optional<std::string>(const std::string& name, const std::string& address)>;
void askFeed(GtkWindow* parent, const char* title, const ListedFeed& feed, Take take) {
    GtkWidget* dialog = gtk_dialog_new_with_buttons(title, parent, kModalDialog, "_Cancel", GTK_RESPONSE_CANCEL, "_OK",
                                                    GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    GtkWidget* name = gtk_entry_new();
    GtkWidget* address = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(name), feed.name.c_str());
    gtk_entry_set_text(GTK_ENTRY(address), feed.url.c_str());
    gtk_entry_set_placeholder_text(GTK_ENTRY(address), "https://news.example/rss.xml");
    gtk_entry_set_width_chars(GTK_ENTRY(address), 48);
    for (GtkWidget* entry : {name, address}) gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    GtkWidget* nameLabel = gtk_label_new_with_mnemonic("_Name:");
    GtkWidget* addressLabel = gtk_label_new_with_mnemonic("_Address:");
    gtk_label_set_mnemonic_widget(GTK_LABEL(nameLabel), name);
    gtk_label_set_mnemonic_widget(GTK_LABEL(addressLabel), address);
    for (GtkWidget* label : {nameLabel, addressLabel}) gtk_widget_set_halign(label, GTK_ALIGN_END);
    GtkWidget* problem = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(problem), TRUE);
    gtk_label_set_xalign(GTK_LABEL(problem), 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(problem), "error");
    gtk_grid_attach(GTK_GRID(grid), nameLabel, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), name, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), addressLabel, 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), address, 1, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), problem, 1, 2, 1, 1);
    gtk_widget_set_hexpand(address, TRUE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid, TRUE, TRUE, 0);
    gtk_widget_show_all(grid);
    gtk_widget_hide(problem);
    onResponse(GTK_DIALOG(dialog), [=, take = std::move(take)](int response) {
        if (response != GTK_RESPONSE_OK) {
            gtk_widget_destroy(dialog);
            return;
        }
        const std::string nameText = gtk_entry_get_text(GTK_ENTRY(name));
        const std::string addressText = gtk_entry_get_text(GTK_ENTRY(address));
        if (std::optional<std::string> why = take(nameText, addressText)) {
            gtk_label_set_text(GTK_LABEL(problem), why->c_str());
            gtk_widget_show(problem);
            // The name's fault when the name alone is refused, else the address's.
            gtk_widget_grab_focus(feedNameProblem(nameText) ? name : address);
            return;
        }
        gtk_widget_destroy(dialog);
    });
    gtk_widget_show(dialog);
}
}  // namespace

FeedsPage::FeedsPage(GtkWindow* owner, SettingsSession& edited)
    : window(owner),
      session(edited),
      store(gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING)),
      list(store, {{"Name", kName, false}, {"Address", kAddress}, {"Check", kCheck}}, "Feeds", kCheck),
      check(store, kCheck) {
    g_object_unref(store);  // the list holds it
    list.removeRow = [this](std::size_t row) { session.removeFeed(row); };
    list.moveRow = [this](std::size_t row, int by) { return session.moveFeed(row, by); };
    GtkWidget* addButton = gtk_button_new_with_mnemonic("_Add\u2026");
    GtkWidget* editButton = gtk_button_new_with_mnemonic("_Edit\u2026");
    GtkWidget* checkButton = gtk_button_new_with_mnemonic("C_heck");
    list.addButton(addButton, false);
    list.addButton(editButton, true);
    g_signal_connect(addButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<FeedsPage*>(self)->add(); }), this);
    g_signal_connect(editButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<FeedsPage*>(self)->edit(); }), this);
    g_signal_connect(checkButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
        auto* page = static_cast<FeedsPage*>(self);
        page->check.startFeeds(page->session.feeds());
    }), this);
    list.activated = [this] { edit(); };
    gtk_widget_set_tooltip_text(checkButton, "Fetch every feed as the saver does and show what it found");

    page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(page), 12);
    GtkWidget* about = gtk_label_new("The feeds the RSS mode shows, in this order.");
    gtk_label_set_xalign(GTK_LABEL(about), 0);
    pathLabel = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(pathLabel), 0);
    gtk_label_set_selectable(GTK_LABEL(pathLabel), TRUE);
    gtk_label_set_ellipsize(GTK_LABEL(pathLabel), PANGO_ELLIPSIZE_MIDDLE);
    gtk_style_context_add_class(gtk_widget_get_style_context(pathLabel), "dim-label");
    gtk_box_pack_start(GTK_BOX(page), about, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), list.widget(), TRUE, TRUE, 0);
    GtkWidget* bottom = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_box_pack_start(GTK_BOX(bottom), pathLabel, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(bottom), checkButton, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), bottom, FALSE, FALSE, 0);
}

void FeedsPage::setRow(GtkTreeIter* row, const ListedFeed& feed) {
    gtk_list_store_set(store, row, kName, feed.name.c_str(), kAddress, feed.url.c_str(), -1);
}

void FeedsPage::show() {
    check.cancel();
    const std::string& path = session.feedListPath();
    gtk_label_set_text(GTK_LABEL(pathLabel), ("Feed list: " + path).c_str());
    gtk_widget_set_tooltip_text(pathLabel, path.c_str());
    gtk_list_store_clear(store);
    for (const ListedFeed& feed : session.feeds()) {
        GtkTreeIter row;
        gtk_list_store_insert_with_values(store, &row, -1, kCheck, "", -1);
        setRow(&row, feed);
    }
}

void FeedsPage::add() {
    askFeed(window, "Add a feed", {}, [this](const std::string& name, const std::string& address) {
        if (std::optional<std::string> why = session.addFeed(name, address)) return why;
        GtkTreeIter row;
        gtk_list_store_insert_with_values(store, &row, -1, kCheck, "", -1);
        setRow(&row, session.feeds().back());
        list.select(&row);
        return std::optional<std::string>();
    });
}

void FeedsPage::edit() {
    std::optional<std::size_t> index = list.selectedRow();
    if (!index || *index >= session.feeds().size()) return;
    // The window is modal: the row stays where it is while it is open.
    const std::size_t row = *index;
    askFeed(window, "Edit the feed", session.feeds()[row], [this, row](const std::string& name, const std::string& address) {
        const ListedFeed before = session.feeds()[row];
        if (std::optional<std::string> why = session.editFeed(row, name, address)) return why;
        GtkTreeIter shown;
        if (session.feeds()[row] != before &&
            gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &shown, nullptr, static_cast<int>(row))) {
            check.forget(&shown);
            setRow(&shown, session.feeds()[row]);
        }
        return std::optional<std::string>();
    });
}
