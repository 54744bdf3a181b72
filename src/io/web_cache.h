// web_cache.h: downloads through a disk cache shared by every saver process
// of the user, in $XDG_CACHE_HOME/tarvo (platform::cacheDir()).
//
// Documents (feeds, the photo feed) are saved with their ETag, Last-Modified
// and the wall-clock time they were fetched. A copy at most 900 seconds old
// is used without asking the network; an older one is revalidated with a
// conditional request (a 304 keeps it). When the network fails, a copy no
// older than seven days stands in, and the caller is told so.
// Pictures are saved by address, up to 200 MiB in all, the least recently
// used dropped first, and used whenever present.
//
// Entries are written to a temporary file and renamed into place, so another
// process sees the old entry or the new one, never half of one. A truncated,
// corrupt or foreign entry is ignored (and replaced by the next download). A
// cache folder that cannot be made or written means no disk cache: documents
// are then kept in this process's memory, and nothing fails.
// Runs on loader threads; never on the window thread.
#pragma once

#include "io/http.h"
#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>

namespace io {

enum class CacheKind { Document, Picture };

enum class Origin {
    Network,     // downloaded now (or confirmed unchanged by a 304)
    SavedFresh,  // a saved copy young enough to need no request
    SavedStale,  // an older saved copy, because the network failed
};

// Where a document came from, as every reader of it reports it.
struct DocumentOrigin {
    Origin kind = Origin::Network;
    std::int64_t savedAt = 0;  // SavedFresh, SavedStale: when the copy was fetched (wall clock)
    std::string networkError;  // SavedStale: why the network failed
};

struct CachedFetch {
    bool ok = false;
    bool cancelled = false;
    std::string bytes;
    std::string error;  // !ok: why nothing came
    DocumentOrigin origin;
};

constexpr std::int64_t kFreshSeconds = 900;
constexpr std::int64_t kStaleSeconds = 7 * 24 * 3600;
constexpr std::uint64_t kPictureCacheBytes = 200ull << 20;

CachedFetch fetchThroughCache(const std::string& url, CacheKind kind, const HttpLimits& limits,
                              const CancelToken* cancel = nullptr);

namespace testing {
// A saved entry's body, read as the cache reads it (fuzzing).
std::optional<std::string> readCacheEntry(const std::string& path, const std::string& url);
// The pictures' budget in bytes; 0 puts the default back.
void setPictureCacheBudget(std::uint64_t bytes);
// Forgets the documents kept in memory when the disk cache is unusable.
void clearMemoryCache();
}  // namespace testing

}  // namespace io
