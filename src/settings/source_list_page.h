// source_list_page.h: what the Feeds and Photos pages are alike in: a list
// of the session's entries with its buttons beside it (EntryList), a Check
// column that Check fills (CheckRows), and the page around them: a line that
// says what the list is over it, and Check under it. Each page adds its own
// buttons, says what Check checks and fills the rows.
#pragma once

#include "settings/check_rows.h"
#include "settings/entry_list.h"

#include <gtk/gtk.h>

#include <functional>
#include <initializer_list>

class SourceListPage {
public:
    SourceListPage(const SourceListPage&) = delete;
    SourceListPage& operator=(const SourceListPage&) = delete;

    GtkWidget* widget() const { return page; }
    void cancelCheck() { check.cancel(); }

protected:
    // `columns` of a store of `columnCount` string columns, `checkColumn`
    // among them; `name` is the list's accessible name.
    SourceListPage(std::initializer_list<ListColumn> columns, int columnCount, const char* name, int checkColumn);
    ~SourceListPage() = default;

    GtkListStore* rows() const { return store; }
    EntryList& entries() { return list; }
    CheckRows& checks() { return check; }

    // A button beside the list, before Remove and the moves, that calls `pressed`.
    void addButton(const char* mnemonic, bool needsRow, std::function<void()> pressed);
    // Puts the page together: `about` over the list; under it `besideCheck`
    // (when there is one), then Check, which calls `pressed`.
    void layOut(GtkWidget* about, GtkWidget* besideCheck, const char* checkTooltip, std::function<void()> pressed);
    // A new last row, its check empty, for the page to fill.
    GtkTreeIter appendRow();

private:
    GtkListStore* store;
    int checkColumn;
    EntryList list;
    CheckRows check;
    GtkWidget* page = nullptr;
};
