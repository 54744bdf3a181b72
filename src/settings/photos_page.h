// photos_page.h: the Photos page: the photo mode's sources (folders, picture
// feeds and tags) with their kind and check answers; Add folder… (the
// desktop's folder chooser), Add feed or tag…, Remove, Move up, Move down and
// Check.
#pragma once

#include "content/feed_list_document.h"
#include "settings/check_rows.h"
#include "settings/entry_list.h"

#include <gtk/gtk.h>

#include <vector>

class PhotosPage {
public:
    explicit PhotosPage(GtkWindow* window);
    GtkWidget* widget() const { return page; }
    void show(const std::vector<PhotoItem>& photos);
    std::vector<PhotoItem> photos() const;
    void cancelCheck() { check.cancel(); }

private:
    void addFolder();
    void addFeedOrTag();
    void append(const std::string& entry);

    GtkWindow* window;
    GtkListStore* store;
    EntryList list;
    CheckRows check;
    GtkWidget* page;
};
