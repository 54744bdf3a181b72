/*
 * Shows the settings session's feeds as rows and sends what the user does to them back to the
 * session. The session holds the real list and the rows are a copy matched by position, so a
 * change has to reach both in the same order. Add and Edit open a small modal window and return at
 * once; its callback asks the session first and touches the rows only once the session has
 * accepted. The constructor leaves the rows empty: show() fills them, and rebuilds them when
 * called again.
 */
#include "settings/feeds_page.h"

#include "settings/modal.h"

#include <functional>
#include <optional>
#include <string>

namespace {
// Columns of the list store. kColumns stays last, since its value, 3, is the number of columns
// before it.
enum Column { kName, kAddress, kCheck, kColumns };

// The feed's own window, showing `feed`. OK hands what was typed to `take`:
// when it is refused the window stays open with the reason beneath.
using Take = std::function<std::optional<std::string>(const std::string& name, const std::string& address)>;
// Returns while the window is still open, so `feed` is read here and not kept, and `take` is moved
// into the callback that OK runs.
void askFeed(GtkWindow* parent, const char* title, const ListedFeed& feed, Take take) {
    GtkWidget* dialog = gtk_dialog_new_with_buttons(title, parent, kModalDialog, "_Cancel", GTK_RESPONSE_CANCEL, "_OK",
                                                    GTK_RESPONSE_OK, nullptr);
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
    GtkWidget* problem = refusalLine();
    gtk_grid_attach(GTK_GRID(grid), nameLabel, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), name, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), addressLabel, 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), address, 1, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), problem, 1, 2, 1, 1);
    gtk_widget_set_hexpand(address, TRUE);
    // Copies the widget pointers, because the locals are gone by the time OK is pressed; the
    // entries live as long as the dialog does.
    askUntilTaken(dialog, grid, problem, [=, take = std::move(take)]() -> std::optional<Refusal> {
        const std::string nameText = gtk_entry_get_text(GTK_ENTRY(name));
        const std::string addressText = gtk_entry_get_text(GTK_ENTRY(address));
        std::optional<std::string> why = take(nameText, addressText);
        if (!why) return std::nullopt;
        // The name's fault when the name alone is refused, else the address's.
        return Refusal{*why, feedNameProblem(nameText) ? name : address};
    });
}
}  // namespace

FeedsPage::FeedsPage(GtkWindow* owner, SettingsSession& edited)
    : SourceListPage({{"Name", kName, false}, {"Address", kAddress}, {"Check", kCheck}}, kColumns, "Feeds", kCheck),
      window(owner),
      session(edited) {
    EntryList& list = entries();
    list.removeRow = [this](std::size_t row) { session.removeFeed(row); };
    list.moveRow = [this](std::size_t row, int by) { return session.moveFeed(row, by); };
    addButton("_Add\u2026", false, [this] { add(); });
    addButton("_Edit\u2026", true, [this] { edit(); });
    list.activated = [this] { edit(); };
    pathLabel = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(pathLabel), 0);
    gtk_label_set_selectable(GTK_LABEL(pathLabel), TRUE);
    gtk_label_set_ellipsize(GTK_LABEL(pathLabel), PANGO_ELLIPSIZE_MIDDLE);
    gtk_style_context_add_class(gtk_widget_get_style_context(pathLabel), "dim-label");
    layOut(gtk_label_new("The feeds the RSS mode shows, in this order."), pathLabel,
           "Fetch every feed as the saver does and show what it found",
           [this] { checks().startFeeds(session.feeds()); });
}

// Writes the name and address and leaves the check column alone, so a caller changing a checked
// row has to clear the old answer itself. The -1 ends the list of columns.
void FeedsPage::setRow(GtkTreeIter* row, const ListedFeed& feed) {
    gtk_list_store_set(rows(), row, kName, feed.name.c_str(), kAddress, feed.url.c_str(), -1);
}

void FeedsPage::show() {
    // Before the rows are cleared, so that no check goes on for rows that are gone.
    checks().cancel();
    const std::string& path = session.feedListPath();
    gtk_label_set_text(GTK_LABEL(pathLabel), ("Feed list: " + path).c_str());
    gtk_widget_set_tooltip_text(pathLabel, path.c_str());
    gtk_list_store_clear(rows());
    for (const ListedFeed& feed : session.feeds()) {
        GtkTreeIter row = appendRow();
        setRow(&row, feed);
    }
}

void FeedsPage::add() {
    askFeed(window, "Add a feed", {}, [this](const std::string& name, const std::string& address) {
        if (std::optional<std::string> why = session.addFeed(name, address)) return why;
        GtkTreeIter row = appendRow();
        // Reads the feed back from the session instead of using the typed text, so the row shows
        // what was stored. This relies on addFeed putting the new feed last, where back() finds
        // it.
        setRow(&row, session.feeds().back());
        entries().select(&row);
        return std::optional<std::string>();
    });
}

void FeedsPage::edit() {
    std::optional<std::size_t> index = entries().selectedRow();
    if (!index || *index >= session.feeds().size()) return;
    // The window is modal: the row stays where it is while it is open.
    const std::size_t row = *index;
    askFeed(window, "Edit the feed", session.feeds()[row], [this, row](const std::string& name, const std::string& address) {
        // A copy, not a reference: editFeed changes this element, and the comparison below needs
        // the old value.
        const ListedFeed before = session.feeds()[row];
        if (std::optional<std::string> why = session.editFeed(row, name, address)) return why;
        GtkTreeIter shown;
        // OK without a change leaves the row and its check answer as they were. A changed feed
        // loses its answer, which was about the old name or address.
        if (session.feeds()[row] != before &&
            gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(rows()), &shown, nullptr, static_cast<int>(row))) {
            checks().forget(&shown);
            setRow(&shown, session.feeds()[row]);
        }
        return std::optional<std::string>();
    });
}
