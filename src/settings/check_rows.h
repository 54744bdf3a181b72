// check_rows.h: Check on a page: each row's answer written into its check
// column as it comes. The fetches run on the loader; a timer on the window's
// thread polls them, so the window never waits. A row moved keeps its answer
// coming to it; a row removed or edited gets none. Cancelled when the page
// starts another check and when the window closes, at once.
#pragma once

#include "content/source_check.h"

#include <gtk/gtk.h>

#include <vector>

class CheckRows {
public:
    CheckRows(GtkListStore* store, int checkColumn);
    ~CheckRows();
    CheckRows(const CheckRows&) = delete;
    CheckRows& operator=(const CheckRows&) = delete;

    // The store's rows, in its order, as the items given.
    void startFeeds(const std::vector<ListedFeed>& feeds);
    void startPhotos(const std::vector<ListedPhoto>& photos);
    // The row's entry changed: an answer on its way is for the old one.
    void forget(GtkTreeIter* row);
    void cancel();

private:
    void begin();
    static gboolean tick(gpointer self);
    void stopTimer();

    GtkListStore* store;
    int column;
    SourceCheck check;
    std::vector<GtkTreeRowReference*> rows;
    guint timer = 0;
};
