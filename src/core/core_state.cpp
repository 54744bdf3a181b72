// The state the shell keeps and the layer and the modes read: the keys down and the display.
#include "core/display_info.h"
#include "core/key_table.h"

KeyTable keyTable;
DisplayInfo displayInfo;
