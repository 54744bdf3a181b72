// general_page.h: the General page: the mode to start in, whether several
// monitors show the same or each its own (and, with more than one monitor
// connected, each one's mode), the text size, the clock mode's digit rings,
// the RSS mode's text panel, the RSS and photo modes' background colours,
// the frame rate on battery, and Restore defaults. Under XScreenSaver the
// hack's own mode option, when set, overrides "Start in", and the daemon
// runs one show a screen: the page says both.
#pragma once

#include "core/saver_settings.h"

#include <gtk/gtk.h>

#include <array>
#include <optional>
#include <vector>

class GeneralPage {
public:
    // `xscreensaverMode`: the mode XScreenSaver's settings start Tarvo in, if any.
    explicit GeneralPage(std::optional<int> xscreensaverMode);
    GtkWidget* widget() const { return page; }
    void show(const SaverSettings& settings);
    // What the page shows, over `base` (the values it has no control for).
    SaverSettings chosen(SaverSettings base) const;

private:
    // The page's parts, from the top, each adding its rows from `row` on.
    void addStartRows(GtkWidget* grid, int& row, std::optional<int> xscreensaverMode);
    void addMonitorRows(GtkWidget* grid, int& row);
    void addLookRows(GtkWidget* grid, int& row);
    void addRestore(GtkWidget* grid, int& row);
    void showMonitorsSensitive();

    GtkWidget* page;
    GtkWidget* modes[3];
    GtkWidget* eachItsOwn;
    GtkWidget* everyTheSame;
    // One a connected monitor from the left (none with one monitor), with its caption.
    std::vector<GtkWidget*> monitorModes;
    std::vector<GtkWidget*> monitorCaptions;
    // The modes of every place shown last: those past the monitors connected
    // keep theirs, or Restore defaults' values.
    std::array<std::int32_t, SaverSettings::kMonitors> placeModes{};
    GtkWidget* textSize;
    GtkWidget* rings;
    GtkWidget* panel;
    GtkWidget* rssColour;
    GtkWidget* photoColour;
    GtkWidget* battery;
};
