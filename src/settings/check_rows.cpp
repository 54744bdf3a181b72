/*
 * Ties each store row to a position in the list handed to a source check, and writes the answers
 * back by that position. Starting a check drops the previous one, takes a reference to each row,
 * marks the rows as being checked and sets a timer; only then does the new check start. Each tick
 * polls for answers and follows the references to wherever the rows stand now, until the check is
 * no longer busy.
 */
#include "settings/check_rows.h"

namespace {
// Often enough that an answer shows at once to the eye; rarely enough to cost nothing.
constexpr guint kPollMs = 50;
}  // namespace

CheckRows::CheckRows(GtkListStore* rowsStore, int checkColumn) : store(rowsStore), column(checkColumn) {}

CheckRows::~CheckRows() { cancel(); }

void CheckRows::begin() {
    cancel();
    GtkTreeModel* model = GTK_TREE_MODEL(store);
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
        GtkTreePath* path = gtk_tree_model_get_path(model, &row);
        rows.push_back(gtk_tree_row_reference_new(model, path));
        gtk_tree_path_free(path);
        gtk_list_store_set(store, &row, column, kCheckingText, -1);
    }
    timer = g_timeout_add(kPollMs, tick, this);
}

void CheckRows::startFeeds(const std::vector<ListedFeed>& feeds) {
    // begin() must come first, since it cancels whatever check is running. Answers name items by
    // position, so the feeds must be in the store's row order.
    begin();
    check.startFeeds(feeds);
}

void CheckRows::startPhotos(const std::vector<ListedPhoto>& photos) {
    begin();
    check.startPhotos(photos);
}

void CheckRows::forget(GtkTreeIter* row) {
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), row);
    for (GtkTreeRowReference*& reference : rows) {
        if (!reference) continue;
        GtkTreePath* at = gtk_tree_row_reference_get_path(reference);
        const bool same = at && gtk_tree_path_compare(at, path) == 0;
        if (at) gtk_tree_path_free(at);
        if (same) {
            // The slot is nulled, not erased, so that later positions hold: with rows 0, 1 and 2,
            // erasing 1 would leave the answer for 2 without a row.
            gtk_tree_row_reference_free(reference);
            reference = nullptr;
        }
    }
    gtk_tree_path_free(path);
    gtk_list_store_set(store, row, column, "", -1);
}

gboolean CheckRows::tick(gpointer self) {
    auto* rows = static_cast<CheckRows*>(self);
    // Done only after a poll that follows the end: the last answers come with it.
    const bool done = !rows->check.busy();
    for (const CheckAnswer& answer : rows->check.poll()) {
        if (answer.row >= rows->rows.size() || !rows->rows[answer.row]) continue;
        GtkTreePath* path = gtk_tree_row_reference_get_path(rows->rows[answer.row]);
        if (!path) continue;  // removed since
        GtkTreeIter row;
        if (gtk_tree_model_get_iter(GTK_TREE_MODEL(rows->store), &row, path))
            gtk_list_store_set(rows->store, &row, rows->column, answer.text.c_str(), -1);
        gtk_tree_path_free(path);
    }
    if (!done) return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE destroys the source, so the id is zeroed to keep stopTimer() from
    // removing it again.
    rows->timer = 0;
    return G_SOURCE_REMOVE;
}

void CheckRows::stopTimer() {
    if (timer) g_source_remove(timer);
    timer = 0;
}

void CheckRows::cancel() {
    check.cancel();
    stopTimer();
    for (GtkTreeRowReference* reference : rows)
        if (reference) gtk_tree_row_reference_free(reference);
    rows.clear();
}
