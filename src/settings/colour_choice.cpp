/*
 * Builds a combo box over a two-column store, a filled swatch beside each colour's name. Rows are
 * appended in palette order, which is what makes the active index the palette entry.
 */
#include "settings/colour_choice.h"

#include "core/saver_settings.h"

#include <cmath>

namespace {
// Packs the channels as 0xRRGGBBAA, the form gdk_pixbuf_fill takes, fully opaque. Clamping keeps a
// channel from spilling into its neighbour: {1, 0.5, 0} gives 255, 128 and 0, so 0xFF8000FF.
guint32 rgba(const float colour[3]) {
    guint32 value = 0;
    for (int i = 0; i < 3; ++i)
        value = (value << 8) | static_cast<guint32>(std::lround(std::fmin(std::fmax(colour[i], 0.0f), 1.0f) * 255.0f));
    return (value << 8) | 0xFF;
}
}  // namespace

GtkWidget* makeColourChoice() {
    GtkListStore* store = gtk_list_store_new(2, GDK_TYPE_PIXBUF, G_TYPE_STRING);
    // As large as the desktop's small icons, twice as wide.
    int width = 16, height = 16;
    gtk_icon_size_lookup(GTK_ICON_SIZE_MENU, &width, &height);
    for (int i = 0; i < kPaletteSize; ++i) {
        GdkPixbuf* swatch = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width * 2, height);
        gdk_pixbuf_fill(swatch, rgba(kBackgroundPalette[i]));
        GtkTreeIter row;
        gtk_list_store_insert_with_values(store, &row, -1, 0, swatch, 1, kBackgroundColourNames[i], -1);
        // The store holds its own reference to the swatch, as the combo box below does to the
        // store.
        g_object_unref(swatch);
    }
    GtkWidget* combo = gtk_combo_box_new_with_model(GTK_TREE_MODEL(store));
    g_object_unref(store);
    GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), picture, FALSE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), picture, "pixbuf", 0);
    GtkCellRenderer* name = gtk_cell_renderer_text_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), name, TRUE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), name, "text", 1);
    return combo;
}
