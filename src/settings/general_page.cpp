/*
 * Builds the General page as one grid, puts settings into its controls and reads them back. The
 * constructor adds the rows from the top, passing one row counter by reference from part to part,
 * and sets no values: show() does that, and chosen() returns a changed copy of the settings it is
 * given. Lists and radio buttons carry their value as a position, so their order has to match
 * between building, show() and chosen(). placeModes holds a mode for every monitor place,
 * including those with no control on the page.
 */
#include "settings/general_page.h"

#include "settings/colour_choice.h"

#include <algorithm>
#include <string>

namespace {
// Indexed by mode number: 0 is Clock, 1 RSS feeds, 2 Photos. The radio buttons in addStartRows
// follow the same order.
const char* const kModeNames[3] = {"Clock", "RSS feeds", "Photos"};
// A monitor's choices, from SaverSettings::kAsStartIn up to kOff.
const char* const kMonitorModeNames[] = {"As Start in", "Clock", "RSS feeds", "Photos", "Off"};

// With a target, the underscore in `text` marks the access key that moves the focus there. Without
// one the label is plain and an underscore would be shown as typed.
GtkWidget* caption(const char* text, GtkWidget* target) {
    GtkWidget* label = target ? gtk_label_new_with_mnemonic(text) : gtk_label_new(text);
    if (target) gtk_label_set_mnemonic_widget(GTK_LABEL(label), target);
    gtk_widget_set_halign(label, GTK_ALIGN_END);
    return label;
}

// A set mode is used as an index, so it has to be 0 to 2. Mode 0 counts as set and names the
// Clock.
std::string xscreensaverNote(std::optional<int> mode) {
    if (mode)
        return std::string("XScreenSaver starts Tarvo in ") + kModeNames[*mode] +
               ": the mode chosen in XScreenSaver's settings overrides Start in there. Choose \u201cRemembered mode\u201d "
               "there for Start in to count.";
    return "Under XScreenSaver, a mode chosen in XScreenSaver's settings for Tarvo overrides Start in.";
}

GtkWidget* dimNote(const char* text) {
    GtkWidget* note = gtk_label_new(text);
    gtk_label_set_line_wrap(GTK_LABEL(note), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(note), 60);
    gtk_label_set_xalign(GTK_LABEL(note), 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(note), "dim-label");
    return note;
}

// The monitors connected now, from the left (then from the top) as the saver
// counts them, at most as many as it tells apart: the place each one's mode
// is stored for.
std::vector<GdkRectangle> connectedMonitors() {
    std::vector<GdkRectangle> monitors;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return monitors;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        // In the monitors' own pixels, as the saver sees them, whatever the desktop's scale.
        const int scale = gdk_monitor_get_scale_factor(monitor);
        // GDK gives the geometry in scaled units: at scale 2, a 1920 by 1080 area at x 1920
        // becomes 3840 by 2160 at x 3840.
        monitors.push_back({area.x * scale, area.y * scale, area.width * scale, area.height * scale});
    }
    // Corners (1920, 0), (0, 1080) and (0, 0) come out as (0, 0), (0, 1080), (1920, 0). Monitors
    // with the same corner, such as mirrored ones, keep GDK's order.
    std::stable_sort(monitors.begin(), monitors.end(), [](const GdkRectangle& a, const GdkRectangle& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    // Cut after sorting, so the ones dropped are the last in that order. show() and chosen() index
    // the array of kMonitors modes by monitor, so a longer list would run past its end.
    if (monitors.size() > SaverSettings::kMonitors) monitors.resize(SaverSettings::kMonitors);
    return monitors;
}

// A row of the grid: its caption, then what it names, `width` columns wide.
void attachRow(GtkWidget* grid, int& row, GtkWidget* label, GtkWidget* field, int width = 2) {
    gtk_grid_attach(GTK_GRID(grid), label, 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), field, 1, row++, width, 1);
}

void attachNote(GtkWidget* grid, int& row, const char* text) {
    gtk_grid_attach(GTK_GRID(grid), dimNote(text), 1, row++, 2, 1);
}
}  // namespace

GeneralPage::GeneralPage(std::optional<int> xscreensaverMode) {
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 8);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    int row = 0;
    addStartRows(grid, row, xscreensaverMode);
    addMonitorRows(grid, row);
    addLookRows(grid, row);
    addRestore(grid, row);
    page = grid;
}

void GeneralPage::addStartRows(GtkWidget* grid, int& row, std::optional<int> xscreensaverMode) {
    GtkWidget* modeBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    const char* const modeLabels[3] = {"Cloc_k", "_RSS feeds", "Photo_s"};
    GSList* group = nullptr;
    for (int i = 0; i < 3; ++i) {
        modes[i] = gtk_radio_button_new_with_mnemonic(group, modeLabels[i]);
        // The group has to be fetched again after each button, since adding a button changes the
        // head of GTK's list. The null group at the start makes the first button begin a new one.
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(modes[i]));
        gtk_box_pack_start(GTK_BOX(modeBox), modes[i], FALSE, FALSE, 0);
    }
    attachRow(grid, row, caption("Start in:", nullptr), modeBox);
    attachNote(grid, row, xscreensaverNote(xscreensaverMode).c_str());
}

// Same or each its own, then (with more than one monitor) each one's mode.
void GeneralPage::addMonitorRows(GtkWidget* grid, int& row) {
    GtkWidget* showsBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    everyTheSame = gtk_radio_button_new_with_mnemonic(nullptr, "_Every monitor shows the same");
    eachItsOwn = gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(everyTheSame), "Each monitor shows its o_wn");
    gtk_box_pack_start(GTK_BOX(showsBox), everyTheSame, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(showsBox), eachItsOwn, FALSE, FALSE, 0);
    attachRow(grid, row, caption("Several monitors:", nullptr), showsBox);
    // One monitor has nothing to choose apart.
    if (const std::vector<GdkRectangle> monitors = connectedMonitors(); monitors.size() > 1) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            GtkWidget* combo = gtk_combo_box_text_new();
            // Filled in the order of the mode values, so item 0 stands for kAsStartIn; show() and
            // chosen() convert by that offset.
            for (const char* name : kMonitorModeNames) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), name);
            const GdkRectangle& area = monitors[i];
            gtk_widget_set_tooltip_text(combo, (std::to_string(area.width) + "\u00d7" + std::to_string(area.height) +
                                                " at " + std::to_string(area.x) + ", " + std::to_string(area.y))
                                                   .c_str());
            // No mnemonic: Alt with a digit would stop at nine.
            GtkWidget* label = caption(("Monitor " + std::to_string(i + 1) + " (from the left):").c_str(), combo);
            attachRow(grid, row, label, combo, 1);
            monitorModes.push_back(combo);
            monitorCaptions.push_back(label);
        }
    }
    // One connection covers both radio buttons, as turning either on toggles the other. The
    // handler keeps a bare pointer to this page, so the page has to stay at the same address while
    // the button lives.
    g_signal_connect(eachItsOwn, "toggled", G_CALLBACK(+[](GtkToggleButton*, gpointer self) {
        static_cast<GeneralPage*>(self)->showMonitorsSensitive();
    }), this);
    attachNote(grid, row,
               "Under XScreenSaver each screen's hack is its own show, and XScreenSaver chooses what each one shows.");
}

// The text size, the modes' own choices, the background colours and the rate on battery.
void GeneralPage::addLookRows(GtkWidget* grid, int& row) {
    textSize = gtk_spin_button_new_with_range(kMinTextPercent, kMaxTextPercent, 5);
    gtk_spin_button_set_digits(GTK_SPIN_BUTTON(textSize), 0);
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(textSize), TRUE);
    GtkWidget* sizeBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_start(GTK_BOX(sizeBox), textSize, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(sizeBox), gtk_label_new("%"), FALSE, FALSE, 0);
    attachRow(grid, row, caption("Text si_ze:", textSize), sizeBox);

    rings = gtk_check_button_new_with_mnemonic("Digit r_ings around the clock");
    attachRow(grid, row, caption("Clock mode:", nullptr), rings);
    panel = gtk_check_button_new_with_mnemonic("Te_xt panel behind the articles");
    attachRow(grid, row, caption("RSS feeds mode:", nullptr), panel);

    rssColour = makeColourChoice();
    attachRow(grid, row, caption("RSS _background:", rssColour), rssColour, 1);
    photoColour = makeColourChoice();
    attachRow(grid, row, caption("Photo backgro_und:", photoColour), photoColour, 1);

    battery = gtk_combo_box_text_new();
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(battery), "Half rate (every other frame)");
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(battery), "Full rate");
    attachRow(grid, row, caption("On batter_y:", battery), battery, 1);
}

void GeneralPage::addRestore(GtkWidget* grid, int& row) {
    GtkWidget* restore = gtk_button_new_with_mnemonic("Restore _defaults");
    gtk_widget_set_halign(restore, GTK_ALIGN_END);
    gtk_widget_set_valign(restore, GTK_ALIGN_END);
    gtk_widget_set_vexpand(restore, TRUE);
    gtk_widget_set_tooltip_text(restore, "Show the values a new installation starts with; OK keeps them");
    g_signal_connect(restore, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
        // Goes through show(), so the modes of places without a control are reset too. Nothing is
        // stored here; the defaults reach the settings when chosen() is read.
        static_cast<GeneralPage*>(self)->show(SaverSettings::defaults());
    }), this);
    gtk_grid_attach(GTK_GRID(grid), restore, 1, row++, 2, 1);
}

void GeneralPage::show(const SaverSettings& settings) {
    // A mode outside 0 to 2, say 7, falls back to 0, the Clock, instead of indexing past the
    // buttons.
    const int mode = settings.mode >= 0 && settings.mode < 3 ? settings.mode : 0;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(modes[mode]), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(settings.eachMonitorItsOwn ? eachItsOwn : everyTheSame), TRUE);
    placeModes = settings.monitorModes;
    for (std::size_t i = 0; i < monitorModes.size(); ++i) {
        const std::int32_t m = placeModes[i];
        const bool known = m >= SaverSettings::kAsStartIn && m <= SaverSettings::kOff;
        // The item is the distance from kAsStartIn: that value itself gives 0, "As Start in", and
        // the next gives 1, "Clock". A value outside the range is shown as item 0 too.
        gtk_combo_box_set_active(GTK_COMBO_BOX(monitorModes[i]), known ? m - SaverSettings::kAsStartIn : 0);
    }
    // Called directly because "toggled" is sent only on a change: when the page is first shown
    // with every monitor the same, that button is already on and no signal comes.
    showMonitorsSensitive();
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(textSize), settings.textPercent);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(rings), settings.digitRings);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(panel), settings.textPanel);
    gtk_combo_box_set_active(GTK_COMBO_BOX(rssColour), settings.rssColour);
    gtk_combo_box_set_active(GTK_COMBO_BOX(photoColour), settings.photoColour);
    gtk_combo_box_set_active(GTK_COMBO_BOX(battery), settings.batteryFullRate ? 1 : 0);
}

SaverSettings GeneralPage::chosen(SaverSettings base) const {
    for (int i = 0; i < 3; ++i)
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(modes[i]))) base.mode = i;
    // Takes in a number that was typed but not yet confirmed by Enter or by leaving the field;
    // without it the old value would be read.
    gtk_spin_button_update(GTK_SPIN_BUTTON(textSize));
    base.textPercent = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(textSize));
    base.digitRings = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(rings));
    base.textPanel = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(panel));
    // GTK answers -1 when no item is selected, and the colour in `base` then stays.
    if (int colour = gtk_combo_box_get_active(GTK_COMBO_BOX(rssColour)); colour >= 0) base.rssColour = colour;
    if (int colour = gtk_combo_box_get_active(GTK_COMBO_BOX(photoColour)); colour >= 0) base.photoColour = colour;
    base.batteryFullRate = gtk_combo_box_get_active(GTK_COMBO_BOX(battery)) == 1;
    base.eachMonitorItsOwn = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(eachItsOwn));
    // First every place as last shown, then the ones with a combo over it. With two monitors
    // connected, places 0 and 1 come from the combos and the others keep their modes.
    base.monitorModes = placeModes;
    for (std::size_t i = 0; i < monitorModes.size(); ++i)
        if (int chosen = gtk_combo_box_get_active(GTK_COMBO_BOX(monitorModes[i])); chosen >= 0)
            base.monitorModes[i] = chosen + SaverSettings::kAsStartIn;
    return base;
}

// A monitor's mode counts only while each shows its own.
void GeneralPage::showMonitorsSensitive() {
    // Greyed combos keep their items and chosen() still reads them, so switching to the same show
    // everywhere and back loses no choice.
    const bool each = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(eachItsOwn));
    for (GtkWidget* combo : monitorModes) gtk_widget_set_sensitive(combo, each);
    for (GtkWidget* label : monitorCaptions) gtk_widget_set_sensitive(label, each);
}
