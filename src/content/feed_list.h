// feed_list.h: what the feed modes show, from the feed list file, or the
// built-in lists.
//
// The feed list in use is the file given with --feeds; without it,
// "tarvo_feeds.txt" in the current folder when that exists, else the one in
// the configuration folder ($XDG_CONFIG_HOME/tarvo) when that exists, else
// none. Only the first MiB of the file is read; a file that cannot be read
// (missing, a folder, no permission) reads as empty.
//
// Section "[RSS:feeds]" holds lines "name;url" and ends at the next line that
// begins with "["; section "[FLICKR_RSS:populartags]" holds the photo mode's
// sources (tags, folders, picture feeds: content/photo_sources.h) separated
// by ";" and runs to the end of the file. Lines starting with "//" are comments.
// Leading spaces, tabs and control bytes are stripped from every line (bytes
// of 0x80 and above are letters of UTF-8 and stay). Each reader reads the
// file afresh and never writes it; the settings windows write it
// (content/feed_list_document.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct FeedEntry {
    std::string name;  // never empty
    std::string url;   // may be empty
};

extern const char* const feedListFileName;

// The feed list in use, as above; empty when there is none.
std::string feedListPath();
// --feeds FILE; std::nullopt goes back to looking for one.
void setFeedListPath(std::optional<std::string> path);
// $XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt
std::string configFeedListPath();
// A commented example of a feed list, for `tarvo /c` to start from: the
// user's pictures folder is its one active line.
std::string exampleFeedList();
extern const std::vector<FeedEntry> defaultFeedEntries;
extern const std::vector<std::string> defaultPopularTags;

// Strips the leading bytes of a line; false for a line to ignore (empty or a comment).
bool prepareLine(std::string& line);
// Never empty: the defaults when the file or the section yields nothing.
std::vector<FeedEntry> readFeedEntries();
std::vector<std::string> readPopularTags();
