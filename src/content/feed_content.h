// feed_content.h: the feed machinery's entry points for the shell and the modes.
#pragma once

// Compiles the markup pattern. Always true. (Documents are kept in the disk
// cache, which outlives the process: nothing to empty.)
bool InitContent();
