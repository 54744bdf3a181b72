/*
 * Each request's index is also its slot in results, so answers arriving out of order still land in
 * list order as poll() collects them.
 */
#include "content/feed_batch.h"

#include <memory>

void FeedBatch::start(std::vector<FeedRequest> requests) {
    abandon();
    requests_ = std::move(requests);
    results.assign(requests_.size(), std::nullopt);
    answered = 0;
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        const FeedRequest& r = requests_[i];
        // The job copies url and kind, so loading never reads requests_, which abandon() clears.
        group.submit(r.url, [this, i, url = r.url, kind = r.kind](const io::CancelToken& cancel) -> io::Apply {
            auto feed = std::make_shared<LoadedFeed>(loadFeed(url, kind, &cancel));
            // Runs on the window thread, only while this batch is still waiting for it.
            return [this, i, feed] {
                results[i] = std::move(*feed);
                ++answered;
            };
        });
    }
}

bool FeedBatch::poll() {
    group.poll();
    return done();
}

bool FeedBatch::addTo(FeedStore& store) const {
    bool any = false;
    // addFeed stands left of ||, so one success doesn't short-circuit the sources after it.
    for (std::size_t i = 0; i < requests_.size(); ++i) any = addFeed(store, requests_[i].name, result(i)) || any;
    return any;
}

void FeedBatch::abandon() {
    group.abandon();
    requests_.clear();
    results.clear();
    answered = 0;
}
