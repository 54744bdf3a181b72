#include "settings/feeds_page.h"

#include "settings/modal.h"

#include <memory>
#include <string>

namespace {
enum Column { kName, kAddress, kOrigin, kCheck, kColumns };

std::string trimmed(const char* text) {
    std::string value = text ? text : "";
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// The feed's own window, showing `feed`; `accepted` gets what the list can
// take. A refusal keeps the window open with its reason beneath.
void askFeed(GtkWindow* parent, const char* title, const FeedItem& feed, std::function<void(FeedItem)> accepted) {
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
    onResponse(GTK_DIALOG(dialog), [=, accepted = std::move(accepted)](int response) {
        if (response != GTK_RESPONSE_OK) {
            gtk_widget_destroy(dialog);
            return;
        }
        FeedItem chosen = feed;
        chosen.name = trimmed(gtk_entry_get_text(GTK_ENTRY(name)));
        chosen.url = trimmed(gtk_entry_get_text(GTK_ENTRY(address)));
        std::optional<std::string> why = feedNameProblem(chosen.name);
        GtkWidget* wrong = name;
        if (!why) {
            why = feedAddressProblem(chosen.url);
            wrong = address;
        }
        if (why) {
            gtk_label_set_text(GTK_LABEL(problem), why->c_str());
            gtk_widget_show(problem);
            gtk_widget_grab_focus(wrong);
            return;
        }
        gtk_widget_destroy(dialog);
        accepted(chosen);
    });
    gtk_widget_show(dialog);
}
}  // namespace

FeedsPage::FeedsPage(GtkWindow* owner)
    : window(owner),
      store(gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING)),
      list(store, {{"Name", kName}, {"Address", kAddress}, {"Check", kCheck}}, "Feeds"),
      check(store, kCheck) {
    g_object_unref(store);  // the list holds it
    GtkWidget* addButton = gtk_button_new_with_mnemonic("_Add\u2026");
    GtkWidget* editButton = gtk_button_new_with_mnemonic("_Edit\u2026");
    GtkWidget* checkButton = gtk_button_new_with_mnemonic("C_heck");
    list.addButton(addButton, false);
    list.addButton(editButton, true);
    g_signal_connect(addButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<FeedsPage*>(self)->add(); }), this);
    g_signal_connect(editButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<FeedsPage*>(self)->edit(); }), this);
    g_signal_connect(checkButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
        auto* page = static_cast<FeedsPage*>(self);
        page->check.startFeeds(page->feeds());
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

void FeedsPage::show(const std::string& path, const std::vector<FeedItem>& feeds) {
    check.cancel();
    gtk_label_set_text(GTK_LABEL(pathLabel), ("Feed list: " + path).c_str());
    gtk_widget_set_tooltip_text(pathLabel, path.c_str());
    gtk_list_store_clear(store);
    for (const FeedItem& feed : feeds) {
        GtkTreeIter row;
        gtk_list_store_insert_with_values(store, &row, -1, kName, feed.name.c_str(), kAddress, feed.url.c_str(), kOrigin,
                                          feed.origin, kCheck, "", -1);
    }
}

std::vector<FeedItem> FeedsPage::feeds() const {
    std::vector<FeedItem> items;
    GtkTreeModel* model = GTK_TREE_MODEL(store);
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
        gchar* name = nullptr;
        gchar* address = nullptr;
        int origin = -1;
        gtk_tree_model_get(model, &row, kName, &name, kAddress, &address, kOrigin, &origin, -1);
        items.push_back({name ? name : "", address ? address : "", origin});
        g_free(name);
        g_free(address);
    }
    return items;
}

void FeedsPage::add() {
    askFeed(window, "Add a feed", {}, [this](FeedItem feed) {
        GtkTreeIter row;
        gtk_list_store_insert_with_values(store, &row, -1, kName, feed.name.c_str(), kAddress, feed.url.c_str(), kOrigin,
                                          -1, kCheck, "", -1);
        list.select(&row);
    });
}

void FeedsPage::edit() {
    std::optional<GtkTreeIter> row = list.selected();
    if (!row) return;
    gchar* name = nullptr;
    gchar* address = nullptr;
    int origin = -1;
    gtk_tree_model_get(GTK_TREE_MODEL(store), &*row, kName, &name, kAddress, &address, kOrigin, &origin, -1);
    const FeedItem before{name ? name : "", address ? address : "", origin};
    g_free(name);
    g_free(address);
    // The row by reference: it may move or go while the feed's window is open.
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), &*row);
    std::shared_ptr<GtkTreeRowReference> reference(gtk_tree_row_reference_new(GTK_TREE_MODEL(store), path),
                                                   gtk_tree_row_reference_free);
    gtk_tree_path_free(path);
    askFeed(window, "Edit the feed", before, [this, before, reference](FeedItem feed) {
        GtkTreePath* at = gtk_tree_row_reference_get_path(reference.get());
        GtkTreeIter edited;
        if (at && feed != before && gtk_tree_model_get_iter(GTK_TREE_MODEL(store), &edited, at)) {
            check.forget(&edited);
            gtk_list_store_set(store, &edited, kName, feed.name.c_str(), kAddress, feed.url.c_str(), -1);
        }
        if (at) gtk_tree_path_free(at);
    });
}
