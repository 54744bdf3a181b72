// feeds_page.h: the Feeds page: the RSS mode's feeds (name and address) with
// their check answers; Add, Edit, Remove, Move up, Move down and Check. A
// name or address the feed list cannot hold is refused in the feed's own
// window, with the reason, before it reaches the list.
#pragma once

#include "content/feed_list_document.h"
#include "settings/check_rows.h"
#include "settings/entry_list.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <vector>

class FeedsPage {
public:
    explicit FeedsPage(GtkWindow* window);
    GtkWidget* widget() const { return page; }
    void show(const std::string& path, const std::vector<FeedItem>& feeds);
    std::vector<FeedItem> feeds() const;
    void cancelCheck() { check.cancel(); }

private:
    void add();
    void edit();

    GtkWindow* window;
    GtkListStore* store;
    EntryList list;
    CheckRows check;
    GtkWidget* page;
    GtkWidget* pathLabel;
};
