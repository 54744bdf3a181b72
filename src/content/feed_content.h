// feed_content.h: the feed machinery's entry points for the shell and the modes.
#pragma once

// Empties the document cache and compiles the markup pattern. Always true.
bool InitContent();
