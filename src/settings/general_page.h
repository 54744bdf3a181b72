// general_page.h: the General page: the mode to start in, the text size,
// the clock mode's digit rings, the RSS mode's text panel, the RSS and photo
// modes' background colours, the frame rate on battery, and Restore
// defaults. Under XScreenSaver the hack's own mode option, when set,
// overrides "Start in": the page says so.
#pragma once

#include "core/saver_settings.h"

#include <gtk/gtk.h>

#include <optional>

class GeneralPage {
public:
    // `xscreensaverMode`: the mode XScreenSaver's settings start Tarvo in, if any.
    explicit GeneralPage(std::optional<int> xscreensaverMode);
    GtkWidget* widget() const { return page; }
    void show(const SaverSettings& settings);
    // What the page shows, over `base` (the values it has no control for).
    SaverSettings chosen(SaverSettings base) const;

private:
    GtkWidget* page;
    GtkWidget* modes[3];
    GtkWidget* textSize;
    GtkWidget* rings;
    GtkWidget* panel;
    GtkWidget* rssColour;
    GtkWidget* photoColour;
    GtkWidget* battery;
};
