// settings_window.h: the settings window: General, Feeds and Photos pages
// over the feed list the saver reads and the remembered settings.
//
// OK writes the feed list (when its entries changed) and then the settings
// that changed; if the feed list cannot be written the window stays open
// with the reason and nothing is written. A feed list changed by someone
// else since it was read is not overwritten: the window offers to read it
// again. Cancel, Escape and closing the window write nothing.
#pragma once

#include "content/feed_list_editing.h"
#include "core/saver_settings.h"
#include "settings/feeds_page.h"
#include "settings/general_page.h"
#include "settings/photos_page.h"

#include <gtk/gtk.h>

#include <memory>

class SettingsWindow {
public:
    SettingsWindow();
    // Shows the window until OK has written or the user gives up (a failed
    // write keeps it open with the reason).
    void run();

private:
    void open();
    void save();
    void writeFeedList();
    void storeSettings();
    void openFile();
    void close();
    void addNote(GtkMessageType type, const std::string& text);

    GtkWidget* dialog;
    GtkWidget* notes;
    GtkWidget* notebook;
    std::unique_ptr<GeneralPage> general;
    std::unique_ptr<FeedsPage> feeds;
    std::unique_ptr<PhotosPage> photos;
    FeedListEditing editing;
    SaverSettings loaded;
};
