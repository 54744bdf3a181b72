// settings_window.h: the settings window: General, Feeds and Photos pages
// over a settings session (the feed list the saver reads and the remembered
// values).
//
// OK saves the session (the feed list when its entries changed, then the
// values that changed) and closes; when the feed list cannot be saved the
// window stays open with the reason. A feed list changed by someone else
// since it was read is not overwritten: the window offers to read it again.
// Cancel, Escape and closing the window write nothing.
#pragma once

#include "settings/feeds_page.h"
#include "settings/general_page.h"
#include "settings/photos_page.h"
#include "shell/settings_session.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

class SettingsWindow {
public:
    SettingsWindow();
    // Shows the window until OK has saved or the user gives up.
    void run();

private:
    void open();
    void save();
    void write();
    void openFile();
    void close();
    void addNote(GtkMessageType type, const std::string& text);

    SettingsSession session;
    GtkWidget* dialog;
    GtkWidget* notes;
    GtkWidget* notebook;
    std::unique_ptr<GeneralPage> general;
    std::unique_ptr<FeedsPage> feeds;
    std::unique_ptr<PhotosPage> photos;
    std::optional<std::string> hackFeedList;  // the one XScreenSaver's settings chose
};
