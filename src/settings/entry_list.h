// entry_list.h: a page's list (the feeds, the photo sources) and the buttons
// beside it. Remove, Move up and Move down act on the selected row, first on
// the page's model (through `removeRow` and `moveRow`), then on the rows
// shown; every button that needs a row is sensitive only when one is
// selected (and the moves only where the row can move). The page adds its
// own buttons.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

struct ListColumn {
    const char* title;
    int storeColumn;  // a string column of the store
    bool wide = true;  // takes a share of the room left; a long text is cut in its middle
};

class EntryList {
public:
    // Takes a reference to the store. `name` is the list's accessible name;
    // the whole text of `tooltipColumn` shows over a row.
    EntryList(GtkListStore* store, std::initializer_list<ListColumn> columns, const char* name, int tooltipColumn);
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    GtkWidget* widget() const { return box; }
    GtkListStore* rows() const { return store; }
    GtkTreeView* view() const { return tree; }
    // A button in the column, before Remove and the moves.
    void addButton(GtkWidget* button, bool needsRow);
    std::optional<GtkTreeIter> selected() const;
    // The selected row's index.
    std::optional<std::size_t> selectedRow() const;
    void select(GtkTreeIter* row);
    // The model's edits behind Remove and the moves (by -1 or +1; false when refused).
    std::function<void(std::size_t row)> removeRow;
    std::function<bool(std::size_t row, int by)> moveRow;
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
