// source_check.h: the settings windows' Check: every feed and photo source
// fetched as `tarvo --check-feeds` does, each row's answer as it comes.
//
// start() hands the fetches to the loader's threads and returns at once;
// poll(), on the window's thread (a timer), gives the rows that answered
// since, so the window never waits on the network. cancel() (and the
// destructor) stops every transfer at once and waits for none.
#pragma once

#include "content/feed_list_document.h"
#include "platform/loader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CheckAnswer {
    std::size_t row = 0;
    bool ok = false;
    std::string text;  // "OK, 12 items, first: …", "OK, 1 234 pictures", "failed (…)"
};

class SourceCheck {
public:
    SourceCheck();
    ~SourceCheck();
    SourceCheck(const SourceCheck&) = delete;
    SourceCheck& operator=(const SourceCheck&) = delete;

    // Rows are the list's: feed i answers as row i.
    void startFeeds(const std::vector<ListedFeed>& feeds);
    void startPhotos(const std::vector<ListedPhoto>& photos);
    // The rows answered since the last poll.
    std::vector<CheckAnswer> poll();
    bool busy() const;
    void cancel();

private:
    struct State;
    std::unique_ptr<State> state;
};

// A row's text while its answer has not come.
extern const char* const kCheckingText;

struct LoadedFeed;
enum class FeedKind;
// The answer to one fetched source, as --check-feeds prints it after the
// source's name: "OK, 12 items, first: \"…\"", "OK, 1 234 pictures, first: …",
// "failed (HTTP 404)"; a saved copy used says when it was fetched.
std::string fetchAnswer(const LoadedFeed& feed, FeedKind kind);
// The answer for a folder: "OK, 1 234 pictures", "failed (no pictures)",
// "failed (no such folder: …)".
std::string folderAnswer(bool missing, std::uint64_t pictures, const std::string& path);
