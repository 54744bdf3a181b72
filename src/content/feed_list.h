// feed_list.h: what the feed modes show, from the file "tarvo_feeds.txt" in
// the current folder, or the built-in lists.
//
// Section "[RSS:feeds]" holds lines "name;url" and ends at the next line that
// begins with "["; section "[FLICKR_RSS:populartags]" holds tags separated by
// ";" and runs to the end of the file. Lines starting with "//" are comments.
// Leading spaces, tabs, control bytes and bytes of 0x80 and above are stripped
// from every line. Each reader reads the file afresh and never writes it.
#pragma once

#include <string>
#include <vector>

struct FeedEntry {
    std::string name;  // never empty
    std::string url;   // may be empty
};

extern const char* const feedListFileName;
extern const std::vector<FeedEntry> defaultFeedEntries;
extern const std::vector<std::string> defaultPopularTags;

// Strips the leading bytes of a line; false for a line to ignore (empty or a comment).
bool prepareLine(std::string& line);
// Never empty: the defaults when the file or the section yields nothing.
std::vector<FeedEntry> readFeedEntries();
std::vector<std::string> readPopularTags();
