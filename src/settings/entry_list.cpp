/*
 * Puts a tree view over a shared list store and keeps a column of buttons in step with its
 * selection. Remove and the moves read the selected row, tell the page through its callback while
 * the store still has the old order, and then change the store to match. Selection changes lead to
 * updateButtons(), which decides what can be pressed; code that alters positions or buttons
 * without changing the selection calls it directly.
 */
#include "settings/entry_list.h"

EntryList::EntryList(GtkListStore* rows, std::initializer_list<ListColumn> columns, const char* name, int tooltipColumn)
    : store(GTK_LIST_STORE(g_object_ref(rows))) {
    tree = GTK_TREE_VIEW(gtk_tree_view_new_with_model(GTK_TREE_MODEL(store)));
    for (const ListColumn& column : columns) {
        GtkCellRenderer* text = gtk_cell_renderer_text_new();
        // Ellipsized text asks for hardly any width of its own, so the 12 characters keep a wide
        // column from shrinking to nothing.
        if (column.wide) g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_MIDDLE, "width-chars", 12, nullptr);
        GtkTreeViewColumn* shown =
            gtk_tree_view_column_new_with_attributes(column.title, text, "text", column.storeColumn, nullptr);
        gtk_tree_view_column_set_resizable(shown, TRUE);
        gtk_tree_view_column_set_expand(shown, column.wide);
        gtk_tree_view_append_column(tree, shown);
    }
    gtk_tree_view_set_tooltip_column(tree, tooltipColumn);
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(tree)), name);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), 180);
    gtk_container_add(GTK_CONTAINER(scrolled), GTK_WIDGET(tree));
    gtk_widget_set_hexpand(scrolled, TRUE);
    gtk_widget_set_vexpand(scrolled, TRUE);

    buttons = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 6));
    removeButton = gtk_button_new_with_mnemonic("Re_move");
    upButton = gtk_button_new_with_mnemonic("Move _up");
    downButton = gtk_button_new_with_mnemonic("Move do_wn");
    for (GtkWidget* button : {removeButton, upButton, downButton}) gtk_box_pack_start(buttons, button, FALSE, FALSE, 0);
    ownButtons = 3;
    // The handlers receive `this` as a bare pointer, so the object must stay alive for as long as
    // its widgets can emit signals.
    g_signal_connect(removeButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
        auto* list = static_cast<EntryList*>(self);
        std::optional<GtkTreeIter> row = list->selected();
        std::optional<std::size_t> index = list->selectedRow();
        if (!row || !index) return;
        if (list->removeRow) list->removeRow(*index);
        // Both neighbours are looked up while the row still exists, as neither could be reached
        // from it afterwards. List store iterators survive the removal of other rows, so
        // `previous` stays usable.
        GtkTreeIter next = *row;
        const bool hasNext = gtk_tree_model_iter_next(GTK_TREE_MODEL(list->store), &next);
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(list->store), &*row);
        const bool hasPrevious = gtk_tree_path_prev(path);
        GtkTreeIter previous;
        if (hasPrevious) gtk_tree_model_get_iter(GTK_TREE_MODEL(list->store), &previous, path);
        gtk_tree_path_free(path);
        // Removal moves the iterator on to the following row, or invalidates it at the end, so
        // hasNext has to be settled beforehand. Of rows 0, 1 and 2, removing 1 selects the old 2,
        // and removing 2 selects 1.
        gtk_list_store_remove(list->store, &*row);
        // The neighbour takes the selection, so that Remove can go on from the keyboard.
        if (hasNext) list->select(&*row);  // the iterator now names the next row
        else if (hasPrevious) list->select(&previous);
    }), this);
    g_signal_connect(upButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<EntryList*>(self)->move(true); }), this);
    g_signal_connect(downButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<EntryList*>(self)->move(false); }), this);
    g_signal_connect(gtk_tree_view_get_selection(tree), "changed", G_CALLBACK(onSelection), this);
    g_signal_connect(tree, "row-activated", G_CALLBACK(+[](GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer self) {
        auto* list = static_cast<EntryList*>(self);
        if (list->activated) list->activated();
    }), this);
    rowButtons = {removeButton};

    box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(buttons), FALSE, FALSE, 0);
    // No selection signal has come yet, so the buttons' first state is set here.
    updateButtons();
}

void EntryList::addButton(GtkWidget* button, bool needsRow) {
    gtk_box_pack_start(buttons, button, FALSE, FALSE, 0);
    // Before Remove and the moves: the page's own buttons come first.
    GList* children = gtk_container_get_children(GTK_CONTAINER(buttons));
    const int count = static_cast<int>(g_list_length(children));
    g_list_free(children);
    // The count includes the new button, packed last. The first one added makes 4 children and
    // goes to 4 - 1 - 3 = 0, the second to 5 - 1 - 3 = 1, so the page's buttons keep the order
    // they were added in.
    gtk_box_reorder_child(buttons, button, count - 1 - ownButtons);
    if (needsRow) rowButtons.push_back(button);
    updateButtons();
}

std::optional<std::size_t> EntryList::selectedRow() const {
    std::optional<GtkTreeIter> row = selected();
    if (!row) return std::nullopt;
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), &*row);
    // The list is flat, so the path's first index is the row's position. The array belongs to the
    // path and must be read before the path is freed.
    const std::size_t index = static_cast<std::size_t>(gtk_tree_path_get_indices(path)[0]);
    gtk_tree_path_free(path);
    return index;
}

std::optional<GtkTreeIter> EntryList::selected() const {
    GtkTreeIter row;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(tree), nullptr, &row)) return std::nullopt;
    return row;
}

void EntryList::select(GtkTreeIter* row) {
    gtk_tree_selection_select_iter(gtk_tree_view_get_selection(tree), row);
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), row);
    // The cursor moves along with the selection, so that the arrow keys go on from this row.
    gtk_tree_view_set_cursor(tree, path, nullptr, FALSE);
    gtk_tree_view_scroll_to_cell(tree, path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
}

void EntryList::onSelection(GtkTreeSelection*, gpointer self) { static_cast<EntryList*>(self)->updateButtons(); }

// A step forward fails on the last row and a step back fails on row 0, which is how the ends are
// found. A sole row is both, so neither move is sensitive; without a selection no row button is.
void EntryList::updateButtons() {
    std::optional<GtkTreeIter> row = selected();
    for (GtkWidget* button : rowButtons) gtk_widget_set_sensitive(button, row.has_value());
    bool first = false, last = false;
    if (row) {
        GtkTreeIter next = *row;
        last = !gtk_tree_model_iter_next(GTK_TREE_MODEL(store), &next);
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), &*row);
        first = !gtk_tree_path_prev(path);
        gtk_tree_path_free(path);
    }
    gtk_widget_set_sensitive(upButton, row && !first);
    gtk_widget_set_sensitive(downButton, row && !last);
}

void EntryList::move(bool up) {
    std::optional<GtkTreeIter> row = selected();
    std::optional<std::size_t> index = selectedRow();
    if (!row || !index) return;
    GtkTreeIter other = *row;
    if (up) {
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), &*row);
        const bool found = gtk_tree_path_prev(path) && gtk_tree_model_get_iter(GTK_TREE_MODEL(store), &other, path);
        gtk_tree_path_free(path);
        if (!found) return;
    } else if (!gtk_tree_model_iter_next(GTK_TREE_MODEL(store), &other)) {
        return;
    }
    // The ends have returned above, so moveRow is not asked to go past them, and a refusal leaves
    // the shown order as it was. Moving row 2 up calls moveRow(2, -1), then swaps it with row 1.
    if (moveRow && !moveRow(*index, up ? -1 : 1)) return;
    gtk_list_store_swap(store, &*row, &other);
    // The iterator follows its row through the swap, so the moved row stays selected and is
    // scrolled into view. The selection may not count as changed, hence the direct call to
    // updateButtons() after it.
    select(&*row);
    updateButtons();
}
