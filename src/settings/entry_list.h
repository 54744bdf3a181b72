// entry_list.h: a page's list (the feeds, the photo sources) and the buttons
// beside it. Remove, Move up and Move down act on the selected row; every
// button that needs a row is sensitive only when one is selected (and the
// moves only where the row can move). The page adds its own buttons.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <initializer_list>
#include <optional>

struct ListColumn {
    const char* title;
    int storeColumn;  // a string column of the store
};

class EntryList {
public:
    // Takes a reference to the store. `name` is the list's accessible name.
    EntryList(GtkListStore* store, std::initializer_list<ListColumn> columns, const char* name);
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    GtkWidget* widget() const { return box; }
    GtkListStore* rows() const { return store; }
    GtkTreeView* view() const { return tree; }
    // A button in the column, before Remove and the moves.
    void addButton(GtkWidget* button, bool needsRow);
    std::optional<GtkTreeIter> selected() const;
    void select(GtkTreeIter* row);
    // Called on a double click or Enter on a row.
    std::function<void()> activated;

private:
    static void onSelection(GtkTreeSelection*, gpointer self);
    void updateButtons();
    void move(bool up);

    GtkListStore* store;
    GtkTreeView* tree;
    GtkWidget* box;
    GtkBox* buttons;
    GtkWidget *removeButton, *upButton, *downButton;
    std::vector<GtkWidget*> rowButtons;
    int ownButtons = 0;
};
