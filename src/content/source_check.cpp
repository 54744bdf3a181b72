/*
 * Checks feeds and photo sources in the background and words the result of each as one line of
 * text. startFeeds and startPhotos submit one job per row to the load group. A job does the slow
 * work, builds its text and returns a small function that adds the answer to the shared list.
 * poll() lets the group deliver what has finished, then hands that list over and leaves it empty.
 * Answers come in the order they finish, so each carries its row number.
 */
#include "content/source_check.h"

#include "content/feed_parse.h"
#include "content/photo_sources.h"
#include "io/picture_walk.h"
#include "platform/clock.h"

#include <cstdio>
#include <mutex>

const char* const kCheckingText = "checking\u2026";

namespace {
// "saved copy of 2026-12-15 09:12", in local time.
std::string savedCopy(std::int64_t when) {
    const platform::LocalTime t = platform::localTimeAt(when);
    char text[64];
    std::snprintf(text, sizeof text, "saved copy of %04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

std::string plural(std::uint64_t count, const char* one, const char* many) {
    return groupedCount(count) + " " + (count == 1 ? one : many);
}
}  // namespace

std::string fetchAnswer(const LoadedFeed& feed, FeedKind kind) {
    if (!feed.ok) return "failed (" + feed.error + ")";
    std::string where;
    const io::DocumentOrigin& from = feed.origin;
    // A document that was not read from a saved copy leaves this text empty, and the answer then
    // says nothing of its origin.
    if (from.kind == io::Origin::SavedFresh) where = " (" + savedCopy(from.savedAt) + ")";
    else if (from.kind == io::Origin::SavedStale)
        where = " (" + savedCopy(from.savedAt) + ", network: " + from.networkError + ")";
    std::string first;
    // at() throws on a missing key, so the title is looked up only once it is known to exist;
    // without one the answer ends in empty quotes.
    if (!feed.items.empty() && feed.items.front().count(ItemField::Title)) first = feed.items.front().at(ItemField::Title);
    const std::uint64_t count = feed.items.size();
    // Articles were always counted plainly ("1234 items"); pictures in groups of thousands.
    const std::string counted = kind == FeedKind::Pictures ? plural(count, "picture", "pictures")
                                                           : std::to_string(count) + (count == 1 ? " item" : " items");
    return "OK, " + counted + where + ", first: \"" + first + "\"";
}

std::string folderAnswer(bool missing, std::uint64_t pictures, const std::string& path) {
    // Tested before the count, because a missing folder has no pictures either and would get the
    // less exact message.
    if (missing) return "failed (no such folder: " + path + ")";
    if (pictures == 0) return "failed (no pictures)";
    return "OK, " + plural(pictures, "picture", "pictures");
}

// What the jobs' answers are collected in; it lives on the heap, so the reference to the list that
// each job holds keeps its address until the SourceCheck is destroyed.
struct SourceCheck::State {
    io::LoadGroup group;
    std::vector<CheckAnswer> answered;
};

SourceCheck::SourceCheck() : state(std::make_unique<State>()) {}
SourceCheck::~SourceCheck() = default;  // the group's end cancels every transfer, waiting for none

namespace {
// Making this function does not touch the list; the answer is added only when the function is run.
// The text is moved into it, while the list is held by reference.
io::Apply answer(std::vector<CheckAnswer>& answered, std::size_t row, bool ok, std::string text) {
    return [&answered, row, ok, text = std::move(text)] { answered.push_back({row, ok, text}); };
}
}  // namespace

void SourceCheck::startFeeds(const std::vector<ListedFeed>& feeds) {
    for (std::size_t row = 0; row < feeds.size(); ++row) {
        // Copied, since the job may run after the caller's list of feeds has gone.
        const std::string url = feeds[row].url;
        std::vector<CheckAnswer>& answered = state->answered;
        state->group.submit(url, [url, row, &answered](const io::CancelToken& cancel) {
            const LoadedFeed feed = loadFeed(url, FeedKind::Articles, &cancel);
            return answer(answered, row, feed.ok, fetchAnswer(feed, FeedKind::Articles));
        });
    }
}

void SourceCheck::startPhotos(const std::vector<ListedPhoto>& photos) {
    for (std::size_t row = 0; row < photos.size(); ++row) {
        const PhotoSourceEntry source = photoSourceOf(photos[row].entry);
        std::vector<CheckAnswer>& answered = state->answered;
        if (source.kind == PhotoSourceKind::Folder) {
            state->group.submit({}, [source, row, &answered](const io::CancelToken& cancel) {
                io::PictureWalk walk(source.location);
                std::vector<std::string> batch;
                std::uint64_t pictures = 0;
                bool more = true;
                while (more && !cancel.cancelled()) {
                    // Emptied before each batch, so that only the count grows with the folder and
                    // not the list of names.
                    batch.clear();
                    more = walk.next(batch, 4096, &cancel);
                    pictures += batch.size();
                }
                // The same two conditions that folderAnswer words as failures, so the flag and the
                // text agree.
                const bool ok = !walk.rootMissing() && pictures > 0;
                return answer(answered, row, ok, folderAnswer(walk.rootMissing(), pictures, source.location));
            });
            continue;
        }
        const bool tag = source.kind == PhotoSourceKind::Tag;
        const std::string url = tag ? photoFeedUrl(source.location) : source.location;
        state->group.submit(url, [url, tag, row, &answered](const io::CancelToken& cancel) {
            // The kind also decides the wording: fetchAnswer counts "pictures" for a feed's
            // address and "items" for a tag.
            const FeedKind kind = tag ? FeedKind::PhotoTag : FeedKind::Pictures;
            const LoadedFeed feed = loadFeed(url, kind, &cancel);
            return answer(answered, row, feed.ok, fetchAnswer(feed, kind));
        });
    }
}

std::vector<CheckAnswer> SourceCheck::poll() {
    // First, so that answers delivered by this call are in the list before it is taken.
    state->group.poll();
    std::vector<CheckAnswer> answers;
    // The swap leaves an empty list behind, so a row's answer is handed out once.
    answers.swap(state->answered);
    return answers;
}

bool SourceCheck::busy() const { return state->group.busy(); }

void SourceCheck::cancel() {
    state->group.abandon();
    // Answers delivered but not yet taken by poll() are dropped too, so they cannot turn up among
    // those of a later check.
    state->answered.clear();
}
