// colour_choice.h: a choice of the eight background colours, each named and
// shown in a swatch of the colour the saver draws.
#pragma once

#include <gtk/gtk.h>

// A GtkComboBox whose active index is the palette entry.
GtkWidget* makeColourChoice();
