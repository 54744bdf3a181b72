// The shell's shared state, read by the layer and the modes.
#include "display_info.h"
#include "key_table.h"

KeyTable keyTable;
DisplayInfo displayInfo;
