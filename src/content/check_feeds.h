// check_feeds.h: `tarvo --check-feeds`, how a user debugs a feed list.
#pragma once

#include <cstdio>

// Fetches every RSS entry and every photo tag as the modes would and prints a
// line for each. 0 when at least one source loaded, 1 otherwise.
int checkFeeds(std::FILE* out);
