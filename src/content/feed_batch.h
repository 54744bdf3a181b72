// feed_batch.h: a feed mode's whole list of sources, requested at once and
// handed back in the list's order.
//
// start() asks for every source on the loader at the same time; poll(), on
// the window thread, collects the answers as they come and is true once every
// source has answered or failed. The answers stay in list order whatever order
// the servers answered in, so the caller adds them exactly as fetching them
// one after another would. abandon() (or destroying the batch) stops every
// transfer still running, and no answer of it is ever seen.
#pragma once

#include "content/feed_parse.h"
#include "io/loader.h"

#include <optional>
#include <string>
#include <vector>

struct FeedRequest {
    std::string name;  // the source's name in the store: the feed list's name, or the tag
    std::string url;
    FeedKind kind = FeedKind::Articles;
};

class FeedBatch {
public:
    void start(std::vector<FeedRequest> requests);
    // True when every source has answered (also for an empty list).
    bool poll();
    bool done() const { return answered == requests_.size(); }
    void abandon();

    // Once done(): every answer added to `store`, in list order, as fetching
    // them one after another would; true when any source loaded.
    bool addTo(FeedStore& store) const;

    // In list order; valid once done().
    const LoadedFeed& result(std::size_t i) const { return *results[i]; }

private:
    io::LoadGroup group;
    std::vector<FeedRequest> requests_;
    std::vector<std::optional<LoadedFeed>> results;
    std::size_t answered = 0;
};
