// photos_page.h: the Photos page: the photo mode's sources (folders, picture
// feeds and tags) with their kind and check answers; Add folder… (the
// desktop's folder chooser), Add feed or tag…, Remove, Move up, Move down and
// Check. Each edit goes to the settings session, which may refuse it.
#pragma once

#include "settings/check_rows.h"
#include "settings/entry_list.h"
#include "shell/settings_session.h"

#include <gtk/gtk.h>

class PhotosPage {
public:
    PhotosPage(GtkWindow* window, SettingsSession& session);
    GtkWidget* widget() const { return page; }
    // The session's photo sources, as they are now.
    void show();
    void cancelCheck() { check.cancel(); }

private:
    void addFolder();
    void addFeedOrTag();
    void appendLast();

    GtkWindow* window;
    SettingsSession& session;
    GtkListStore* store;
    EntryList list;
    CheckRows check;
    GtkWidget* page;
};
