// photos_page.h: the Photos page: the photo mode's sources (folders, picture
// feeds and tags) with their kind and check answers; Add folder… (the
// desktop's folder chooser), Add feed or tag…, Remove, Move up, Move down and
// Check. Each edit goes to the settings session, which may refuse it.
#pragma once

#include "settings/source_list_page.h"
#include "shell/settings_session.h"

#include <gtk/gtk.h>

class PhotosPage : public SourceListPage {
public:
    PhotosPage(GtkWindow* window, SettingsSession& session);
    // The session's photo sources, as they are now.
    void show();

private:
    void addFolder();
    void addFeedOrTag();
    void appendLast();

    GtkWindow* window;
    SettingsSession& session;
};
