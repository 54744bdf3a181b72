// feeds_page.h: the Feeds page: the RSS mode's feeds (name and address) with
// their check answers; Add, Edit, Remove, Move up, Move down and Check. Each
// edit goes to the settings session; a name or address the feed list cannot
// hold is refused in the feed's own window, with the session's reason.
#pragma once

#include "settings/source_list_page.h"
#include "shell/settings_session.h"

#include <gtk/gtk.h>

class FeedsPage : public SourceListPage {
public:
    FeedsPage(GtkWindow* window, SettingsSession& session);
    // The session's feeds, as they are now.
    void show();

private:
    void add();
    void edit();
    void setRow(GtkTreeIter* row, const ListedFeed& feed);

    GtkWindow* window;
    SettingsSession& session;
    GtkWidget* pathLabel;
};
